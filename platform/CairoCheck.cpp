#include "platform/CairoCheck.h"

#include "base/Translation.h"
#include "platform/PrinterError.h"

namespace talbreno::platform {
namespace {

// The causes a clerk can act on in plain words; any other as cairo says it.
std::string Cause(cairo_status_t status) {
  switch (status) {
    case CAIRO_STATUS_NO_MEMORY:
      return Tr("out of memory");
    case CAIRO_STATUS_WRITE_ERROR:
      return Tr("the document could not be written");
    default:
      return Tr("the drawing library reports: {1}", {cairo_status_to_string(status)});
  }
}

}  // namespace

void CheckCairo(cairo_status_t status, const char* failed,
                std::initializer_list<std::string> values) {
  if (status == CAIRO_STATUS_SUCCESS) return;
  throw PrinterError(Tr("{1}: {2}", {Tr(failed, values), Cause(status)}));
}

}  // namespace talbreno::platform

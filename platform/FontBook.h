#pragma once

#include <cairo.h>

#include "platform/CairoPtr.h"

#include <map>
#include <string>
#include <utility>

namespace talbreno::platform {

// Font faces by the name the layout asks for, resolved through fontconfig ("Courier New" is
// Liberation Mono on a Debian system). The book owns the faces it hands out.
class FontBook {
 public:
  FontBook() = default;
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;
  ~FontBook() = default;

  // The face for name in the regular or bold weight. The first time a name resolves to a
  // face that is not fixed-pitch it says so on the error stream, as columns will not line up.
  cairo_font_face_t* Face(const std::string& name, bool bold);

  // The family fontconfig chose for name, as recorded when the face was resolved.
  std::string ResolvedFamily(const std::string& name, bool bold);

 private:
  struct Entry {
    CairoPtr<cairo_font_face_t> face;
    std::string family;
  };
  Entry& Resolve(const std::string& name, bool bold);

  std::map<std::pair<std::string, bool>, Entry> faces_;
};

}  // namespace talbreno::platform

#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>

#include "platform/JobOutput.h"

namespace talbreno::platform {

// Where a page surface's pages are drawn. Sizes are in points; the context's user space is
// points from the top-left corner of the sheet.
class PageDevice {
 public:
  virtual ~PageDevice() = default;

  // Starts a page of the given size (the document, at its first page).
  virtual void BeginPage(double width, double height) = 0;
  // The drawing context of the page begun last.
  virtual cairo_t* Context() = 0;
  // Ends the current page; a PDF device emits it at once, so memory stays flat.
  virtual void EndPage() = 0;
  // Completes the document after its last EndPage and hands it over.
  virtual void Finish() = 0;
  // Drops a document that will not be completed.
  virtual void Abandon() noexcept = 0;
};

// A PDF document delivered through output (a file, or a job on a spooler).
std::unique_ptr<PageDevice> PdfDevice(std::unique_ptr<JobOutput> output);
// One PNG image a page, base-0001.png, base-0002.png... next to base, at dpi dots per inch.
std::unique_ptr<PageDevice> PngDevice(std::filesystem::path base, double dpi);

}  // namespace talbreno::platform

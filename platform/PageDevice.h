#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "layout/PrintSurface.h"
#include "platform/FontBook.h"
#include "platform/JobOutput.h"
#include "platform/PdfDocumentInfo.h"

namespace talbreno::platform {

// The glyphs of one font and size set on a page, in the order set. Positions are in twips
// from the top-left corner of the printable area, the glyph's origin on its baseline; codes
// holds the character each glyph stands for.
struct PageText {
  cairo_font_face_t* face = nullptr;
  const FontFile* file = nullptr;
  double size = 0;  // twips
  std::vector<cairo_glyph_t> glyphs;
  std::vector<char32_t> codes;
};

// Black rules of one width (twips): x1, y1, x2, y2 for each, in twips like the text.
struct PageRules {
  double width;
  std::vector<double> ends;
};

// What a page gathered, handed to the device when it ends.
struct PageContent {
  double margin;  // twips from the sheet's left and top edges to the printable area
  std::span<const PageText> text;
  std::span<const PageRules> rules;
  // A provisional page's mark, drawn in light grey beneath the rest so the page stays
  // readable; empty on a page sent for payment.
  std::span<const PageText> marks = {};
};

// Where a page surface's pages go. Sizes are in points.
class PageDevice {
 public:
  virtual ~PageDevice() = default;

  // Starts a page of the given size (the document, at its first page).
  virtual void BeginPage(double width, double height) = 0;
  // Draws the page's content and ends it; a PDF device writes it at once, so memory stays
  // flat.
  virtual void EndPage(const PageContent& content) = 0;
  // Completes the document after its last EndPage and hands it over.
  virtual void Finish() = 0;
  // Drops a document that will not be completed.
  virtual void Abandon() noexcept = 0;
  // Describes the current document (until it is finished or abandoned); devices whose
  // documents carry no description ignore it.
  virtual void Describe(const DocumentDescription& description) { (void)description; }
  // Hands the current document's seal to record before delivering it; devices whose
  // documents are not archival ignore it.
  virtual void SealWith(SealRecorder record) { (void)record; }
};

// A PDF document written by the program's own PDF writer (archival, the same bytes for the
// same pages), delivered through output (a file, or the standard output).
std::unique_ptr<PageDevice> PdfWriterDevice(std::unique_ptr<JobOutput> output,
                                            PdfDocumentInfo info);
// A PDF document drawn by cairo, for print queues, delivered through output.
std::unique_ptr<PageDevice> PdfDevice(std::unique_ptr<JobOutput> output);
// One PNG image a page, base-0001.png, base-0002.png... next to base, at dpi dots per inch.
std::unique_ptr<PageDevice> PngDevice(std::filesystem::path base, double dpi);

// Draws a page's content with cairo on context, whose user space is points from the sheet's
// top-left corner.
void DrawWithCairo(cairo_t* context, const PageContent& content);

}  // namespace talbreno::platform

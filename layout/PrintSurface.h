#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace talbreno {

// What a document says of itself, beside its pages (a PDF's metadata): nothing in it comes
// from the clock, so the same statements are described alike every time they print.
struct DocumentDescription {
  std::string title;                 // the statements' numbers
  std::string author;                // the département
  std::string subject;               // funds, activities, period
  std::string keywords;              // the statements' numbers
  std::optional<std::int64_t> date;  // seconds since 1970, UTC: the statements' own date
};

// What proves a delivered document: the SHA-256 of its bytes, and of each of its parts, so that
// a copy that differs can be told where (its pages' content, its fonts, its metadata, or the
// structure that holds them together). Digests are in lowercase hexadecimal.
struct DocumentSeal {
  std::string sha256;
  std::uint64_t bytes = 0;
  std::string standard;  // the archival standard it claims: "PDF/A-2u", "PDF/A-1b"
  std::string content;
  std::string fonts;
  std::string metadata;
  std::string structure;
  // Which part each object is, object 1 first: 'c' content, 'f' fonts, 'm' metadata,
  // 's' structure.
  std::string objectParts;
};

// Called with a completed document's seal just before the document is delivered; when it
// throws, the document is dropped and its EndDoc fails with that failure.
using SealRecorder = std::function<void(const DocumentSeal&)>;

// Whether Print leaves the cursor after the text or starts the next line.
enum class LineEnd { Stay, End };

// The current printer as the layout sees it. Positions are in twips (1440 per inch, 567 per
// centimetre) from the top-left corner of the printable area, Y growing downwards; font sizes
// are in points. Any operation may fail with an Error; the layout routine then stops there.
class PrintSurface {
 public:
  static constexpr std::int16_t kLandscape = 2;

  virtual ~PrintSurface() = default;

  virtual std::string DeviceName() const = 0;

  virtual std::int16_t Orientation() const = 0;
  virtual void SetOrientation(std::int16_t orientation) = 0;

  virtual std::string FontName() const = 0;
  virtual void SetFontName(const std::string& name) = 0;
  virtual float FontSize() const = 0;
  virtual void SetFontSize(float points) = 0;
  virtual bool FontBold() const = 0;
  virtual void SetFontBold(bool bold) = 0;

  virtual float CurrentX() const = 0;
  virtual void SetCurrentX(float x) = 0;
  virtual float CurrentY() const = 0;
  virtual void SetCurrentY(float y) = 0;
  // The height of a line of text in the current font: what Print with LineEnd::End moves Y
  // down by.
  virtual float TextHeight() const = 0;

  // Width of the rules, in device dots.
  virtual std::int16_t DrawWidth() const = 0;
  virtual void SetDrawWidth(std::int16_t dots) = 0;

  // A black segment, horizontal or vertical; the cursor is left at (x2, y2).
  virtual void Line(float x1, float y1, float x2, float y2) = 0;
  // Draws text with its top-left corner at the cursor and advances X by its width; with
  // LineEnd::End, X goes back to 0 and Y down by one line height of the current font.
  virtual void Print(const std::string& text, LineEnd end) = 0;
  // Ends the page; the next one starts with the cursor at (0, 0).
  virtual void NewPage() = 0;
  // Ends the print job.
  virtual void EndDoc() = 0;
  // Drops the print job begun since the last EndDoc: nothing of it reaches the printer or its
  // file, and the next drawing begins a new one. Nothing happens when no job was begun.
  virtual void KillDoc() = 0;
  // Marks every page printed from now on with mark, visibly, as a page that is not the one
  // sent for payment (a preview's); an empty mark ends the marking. A document with a mark
  // on its pages claims no archival standard. Surfaces with no pages to mark ignore it.
  virtual void MarkProvisional(const std::string& mark) { (void)mark; }
  // Describes the document being printed; said before its EndDoc, it holds for that document
  // only. Surfaces whose documents carry no description ignore it.
  virtual void Describe(const DocumentDescription& description) { (void)description; }
  // Has the document being printed sealed as its EndDoc completes it, and record given its
  // seal before it is delivered; said before its EndDoc, it holds for that document only.
  // Surfaces whose documents are not archival (text, images, print queues, a provisional
  // document) never call record.
  virtual void SealWith(SealRecorder record) { (void)record; }
};

}  // namespace talbreno

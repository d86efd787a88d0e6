/*
 * Writes a PDF of text pages straight to the file as it goes. offset_ counts every byte written,
 * so each object's starting offset can be recorded for the cross-reference table. The constructor
 * writes object 1 (the catalog) and object 3 (the font). Object 2 (the page tree) is written by
 * Finish, once the page count is known. Each EndPage deflates the page's text operators into a
 * stream object followed by its page object, both numbered by BeginObject from 4 on. Calls go Line
 * and EndPage, repeated, then Finish once; lines given after the last EndPage are not written.
 */
#include "bench/FloorPdf.h"

#include <libdeflate.h>

#include <stdexcept>

namespace bench {
namespace {

// Fixed object numbers; objectOffsets_ holds object n at index n - 1.
constexpr std::int64_t kCatalog = 1;
constexpr std::int64_t kPageTree = 2;
constexpr std::int64_t kFont = 3;

// A PDF string's special characters, escaped.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    // "a(b" is written as "a\(b".
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
}

}  // namespace

FloorPdf::FloorPdf(const std::string& path)
    : file_(std::fopen(path.c_str(), "wb")), compressor_(libdeflate_alloc_compressor(6)) {
  if (file_ == nullptr || compressor_ == nullptr) {
    throw std::runtime_error("cannot write " + path);
  }
  Write("%PDF-1.4\n");
  // Three slots are reserved for the fixed objects, so BeginObject's first number is 4; the page
  // tree's slot stays 0 until Finish.
  objectOffsets_.assign(3, 0);
  objectOffsets_[kCatalog - 1] = offset_;
  Write("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  objectOffsets_[kFont - 1] = offset_;
  Write("3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>\nendobj\n");
  // Opens each page's text: Courier as F1 at 8 points, a 10-point leading, starting at 30, 570 on
  // the 842 by 595 page.
  content_ = "BT /F1 8 Tf 10 TL 30 570 Td\n";
}

FloorPdf::~FloorPdf() {
  if (file_ != nullptr) std::fclose(file_);
  libdeflate_free_compressor(compressor_);
}

void FloorPdf::Line(std::string_view text) {
  content_ += '(';
  AppendEscaped(content_, text);
  // The ' operator moves to the next line before showing the string, so the first line sits at 570
  // - 10 = 560.
  content_ += ") '\n";
}

void FloorPdf::EndPage() {
  content_ += "ET\n";
  // Sized to the library's bound for this input, so compression has enough room; only the returned
  // size is used.
  deflated_.resize(libdeflate_zlib_compress_bound(compressor_, content_.size()));
  const std::size_t size = libdeflate_zlib_compress(compressor_, content_.data(), content_.size(),
                                                    deflated_.data(), deflated_.size());
  const std::int64_t stream = BeginObject();
  Write(std::to_string(stream) + " 0 obj\n<< /Length " + std::to_string(size) +
        " /Filter /FlateDecode >>\nstream\n");
  // Only the size compressed bytes are written, not the whole buffer.
  Write(std::string_view(deflated_.data(), size));
  Write("\nendstream\nendobj\n");
  const std::int64_t page = BeginObject();
  Write(std::to_string(page) +
        " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Resources << /Font << "
        "/F1 3 0 R >> >> /Contents " +
        std::to_string(stream) + " 0 R >>\nendobj\n");
  pages_.push_back(page);
  // Restarts the content for the next page.
  content_ = "BT /F1 8 Tf 10 TL 30 570 Td\n";
}

std::int64_t FloorPdf::Finish() {
  objectOffsets_[kPageTree - 1] = offset_;
  std::string tree =
      "2 0 obj\n<< /Type /Pages /Count " + std::to_string(pages_.size()) + " /Kids [";
  for (const std::int64_t page : pages_) tree += std::to_string(page) + " 0 R ";
  Write(tree + "] >>\nendobj\n");
  // The table's offset, recorded before writing it, is what startxref points to.
  const std::int64_t table = offset_;
  // The count includes object 0, the free head: two pages make objects 1 to 7, so the count is 8.
  std::string xref = "xref\n0 " + std::to_string(objectOffsets_.size() + 1) + "\n";
  xref += "0000000000 65535 f \n";
  char entry[24];
  for (const std::int64_t offset : objectOffsets_) {
    // Each entry is exactly 20 bytes, which entry holds with its terminator.
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
    xref += entry;
  }
  Write(xref + "trailer\n<< /Size " + std::to_string(objectOffsets_.size() + 1) +
        " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
  // A failing fclose also reports buffered writes that failed; file_ is cleared so the destructor
  // does not close it again.
  if (std::fclose(file_) != 0) throw std::runtime_error("cannot finish the PDF");
  file_ = nullptr;
  return static_cast<std::int64_t>(pages_.size());
}

// Numbers follow the table: the first call after the constructor returns 4.
std::int64_t FloorPdf::BeginObject() {
  objectOffsets_.push_back(offset_);
  return static_cast<std::int64_t>(objectOffsets_.size());
}

void FloorPdf::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw std::runtime_error("cannot write the PDF");
  }
  offset_ += static_cast<std::int64_t>(bytes.size());
}

}  // namespace bench

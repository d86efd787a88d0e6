#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

// The least a PDF of text pages can cost: each page's lines in one deflated content stream,
// in the standard Courier (nothing embedded, nothing measured), objects written as they come
// and the page tree at the end. The monthly run's floor prints with it; nothing else does.
namespace bench {

class FloorPdf {
 public:
  explicit FloorPdf(const std::string& path);
  ~FloorPdf();
  FloorPdf(const FloorPdf&) = delete;
  FloorPdf& operator=(const FloorPdf&) = delete;

  // A line of the page being made.
  void Line(std::string_view text);
  // Ends the page being made, which then holds the lines given since the last one.
  void EndPage();
  // Writes the page tree, the cross-reference table and the trailer, then closes the file.
  // Returns the number of pages.
  std::int64_t Finish();

 private:
  std::int64_t BeginObject();
  void Write(std::string_view bytes);

  std::FILE* file_;
  std::int64_t offset_ = 0;
  std::vector<std::int64_t> objectOffsets_;  // object n at index n - 1
  std::vector<std::int64_t> pages_;          // the page objects' numbers
  std::string content_;                      // the page being made
  std::vector<char> deflated_;
  libdeflate_compressor* compressor_;
};

}  // namespace bench

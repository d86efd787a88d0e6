#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JobOutput.h"

struct libdeflate_compressor;
struct evp_md_ctx_st;

namespace talbreno::platform {

// Appends value to out as PDF's fixed-point text with at most three decimals, the trailing
// zeros dropped ("12.5", "-0.25", "600"). Written by hand because the C library's formatting
// follows the locale (a French locale writes a comma) and is slow for millions of numbers.
void AppendNumber(std::string& out, double value);

// The numbered objects of one PDF document, written in order to a job output: it keeps each
// object's offset for the cross-reference table and a SHA-256 of every byte written, from
// which the trailer's /ID is derived, so the same document always gets the same identifier.
class PdfObjects {
 public:
  explicit PdfObjects(JobOutput& output);
  PdfObjects(const PdfObjects&) = delete;
  PdfObjects& operator=(const PdfObjects&) = delete;
  ~PdfObjects();

  // Writes the header for the PDF version ("1.4", "1.7") and a comment of binary bytes.
  void Begin(std::string_view version);
  // A new object number, for a reference written before the object itself.
  int Reserve() { return ++count_; }
  // Writes object number with the dictionary or value body.
  void Object(int number, std::string_view body);
  // Writes object number as a stream with the dictionary entries extra (no << >>); the data
  // is deflated (level 6 for fonts written once, 1 for pages) unless compress is false.
  void Stream(int number, std::string_view extra, std::string_view data, bool compress = true,
              int level = 1);
  // Writes the cross-reference table and the trailer naming the catalog and the info.
  void Finish(int catalog, int info);

 private:
  void Write(std::string_view bytes);
  const std::string& Deflate(std::string_view data, int level);

  JobOutput& output_;
  std::uint64_t offset_ = 0;
  int count_ = 0;
  std::vector<std::uint64_t> offsets_;  // by object number; 0 for none
  evp_md_ctx_st* digest_;
  std::array<libdeflate_compressor*, 13> compressors_{};  // by level, made when first used
  std::string compressed_;
  std::string scratch_;
};

}  // namespace talbreno::platform

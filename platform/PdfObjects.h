#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layout/PrintSurface.h"
#include "platform/JobOutput.h"
#include "platform/Sha256.h"

struct libdeflate_compressor;

namespace talbreno::platform {

// Appends value to out as PDF's fixed-point text with at most three decimals, the trailing
// zeros dropped ("12.5", "-0.25", "600"). Written by hand because the C library's formatting
// follows the locale (a French locale writes a comma) and is slow for millions of numbers.
void AppendNumber(std::string& out, double value);

// Which part of a document an object belongs to, for its seal: a copy that differs from the
// document delivered is told by the parts that differ.
enum class PdfPart { kContent, kFonts, kMetadata, kStructure };

// The letter a part has in a seal's object map.
char PartLetter(PdfPart part);

// The numbered objects of one PDF document, written in order to a job output: it keeps each
// object's offset for the cross-reference table and a SHA-256 of every byte written, from
// which the trailer's /ID is derived, so the same document always gets the same identifier.
// It also digests the whole document and each of its parts (the bytes of the part's objects
// in the order written; the header, cross-reference table and trailer are the structure's)
// for the document's seal.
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
  // The objects written from now on belong to part (the structure's until said otherwise).
  void SetPart(PdfPart part) { part_ = part; }
  // Writes the cross-reference table and the trailer naming the catalog and the info.
  void Finish(int catalog, int info);
  // The seal of the document, once Finish has written it; standard is the archival standard
  // it claims.
  DocumentSeal Seal(std::string standard);

 private:
  void Write(std::string_view bytes);
  // Notes that object number starts here, in the current part.
  void Start(int number);
  const std::string& Deflate(std::string_view data, int level);

  JobOutput& output_;
  std::uint64_t offset_ = 0;
  int count_ = 0;
  std::vector<std::uint64_t> offsets_;  // by object number; 0 for none
  std::string objectParts_;             // by object number from 1, a part's letter
  PdfPart part_ = PdfPart::kStructure;
  Sha256 beforeTrailer_;  // the /ID's
  Sha256 whole_;
  std::array<Sha256, 4> parts_;                           // by PdfPart
  std::array<libdeflate_compressor*, 13> compressors_{};  // by level, made when first used
  std::string compressed_;
  std::string scratch_;
};

}  // namespace talbreno::platform

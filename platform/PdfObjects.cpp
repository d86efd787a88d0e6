/*
 * Writes PDF objects to a JobOutput, tracking each object's byte offset for the cross-reference
 * table. Every byte is hashed into a whole-file digest, a before-trailer digest and the digest of
 * the current part. Object and Stream record offset and part letter through Start. Finish writes
 * the xref table and the trailer, whose ID comes from the before-trailer digest. Seal then gathers
 * the digests and the letter map that SealOfCopy uses to regroup a copy that is read back.
 */
#include "platform/PdfObjects.h"

#include <libdeflate.h>

#include <cmath>
#include <stdexcept>

#include "platform/PrinterError.h"

namespace talbreno::platform {
namespace {

// The digits of value written backwards from end; where they start. A page writes a number
// for every glyph's place, so they are written once into place and appended whole.
char* UnsignedBefore(char* end, std::uint64_t value) {
  // A do loop writes at least one digit, so 0 gives "0".
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* const start = UnsignedBefore(end, value);
  out.append(start, static_cast<std::size_t>(end - start));
}

std::string Padded(std::uint64_t value, int width) {
  std::string digits;
  AppendUnsigned(digits, value);
  // Left-pads with zeros: 1234 at width 10 gives 0000001234, the fixed-width offset an xref entry
  // takes.
  return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

}  // namespace

void AppendNumber(std::string& out, double value) {
  // Rounds to thousandths and drops trailing zeros. -12.3456 rounds to -12346 thousandths and
  // prints -12.346; 2.25 prints 2.25; 3.0 prints 3; -0.0004 rounds to 0 and prints 0 with no sign.
  const std::int64_t thousandths = std::llround(value * 1000);
  const std::uint64_t magnitude = thousandths < 0 ? 0 - static_cast<std::uint64_t>(thousandths)
                                                  : static_cast<std::uint64_t>(thousandths);
  // Sign, whole part, point and fraction: at most 1 + 20 + 1 + 3 characters.
  char text[32];
  // The whole part is written backwards from point and the fraction forwards, so the 24 bytes
  // before point hold up to 20 digits and a sign.
  char* const point = text + 24;
  char* start = UnsignedBefore(point, magnitude / 1000);
  if (thousandths < 0) *--start = '-';
  char* end = point;
  const std::uint64_t fraction = magnitude % 1000;
  if (fraction != 0) {
    // Divided by constants only, which the compiler turns into multiplications: a page
    // writes two numbers for every glyph's place.
    *end++ = '.';
    *end++ = static_cast<char>('0' + fraction / 100);
    // A middle zero is still written when a last digit follows: a fraction of 205 gives .205, and
    // one of 250 gives .25.
    if (fraction % 100 != 0) *end++ = static_cast<char>('0' + fraction / 10 % 10);
    if (fraction % 10 != 0) *end++ = static_cast<char>('0' + fraction % 10);
  }
  out.append(start, static_cast<std::size_t>(end - start));
}

char PartLetter(PdfPart part) {
  switch (part) {
    case PdfPart::kContent:
      return 'c';
    case PdfPart::kFonts:
      return 'f';
    case PdfPart::kMetadata:
      return 'm';
    case PdfPart::kStructure:
      break;
  }
  return 's';
}

PdfObjects::PdfObjects(JobOutput& output) : output_(output) {}

PdfObjects::~PdfObjects() {
  for (libdeflate_compressor* compressor : compressors_) {
    if (compressor != nullptr) libdeflate_free_compressor(compressor);
  }
}

void PdfObjects::Write(std::string_view bytes) {
  // Each byte feeds the before-trailer, whole and current-part digests, and offset_ advances so
  // that Start knows where the next object begins.
  output_.Write(bytes);
  beforeTrailer_.Update(bytes);
  whole_.Update(bytes);
  parts_[static_cast<std::size_t>(part_)].Update(bytes);
  offset_ += bytes.size();
}

void PdfObjects::Start(int number) {
  const auto index = static_cast<std::size_t>(number);
  if (offsets_.size() <= index) offsets_.resize(index + 1, 0);
  offsets_[index] = offset_;
  // Letters are indexed from object 1, and numbers not yet started are filled with s. Starting
  // object 5 in content after objects 1 and 2 sets the letters for 3, 4 and 5 to s, s and c.
  if (objectParts_.size() < index) objectParts_.resize(index, PartLetter(PdfPart::kStructure));
  objectParts_[index - 1] = PartLetter(part_);
}

void PdfObjects::Begin(std::string_view version) {
  Write("%PDF-");
  Write(version);
  // Bytes above 127 in a comment tell file transfers that the document is binary.
  Write("\n%\xE2\xE3\xCF\xD3\n");
}

void PdfObjects::Object(int number, std::string_view body) {
  Start(number);
  scratch_.clear();
  AppendUnsigned(scratch_, static_cast<std::uint64_t>(number));
  scratch_ += " 0 obj\n";
  scratch_ += body;
  scratch_ += "\nendobj\n";
  Write(scratch_);
}

const std::string& PdfObjects::Deflate(std::string_view data, int level) {
  // One compressor is kept and reused per level; at() throws for a level outside the array.
  libdeflate_compressor*& compressor = compressors_.at(static_cast<std::size_t>(level));
  if (compressor == nullptr) compressor = libdeflate_alloc_compressor(level);
  if (compressor == nullptr) throw std::bad_alloc();
  compressed_.resize(libdeflate_zlib_compress_bound(compressor, data.size()));
  const std::size_t size = libdeflate_zlib_compress(compressor, data.data(), data.size(),
                                                    compressed_.data(), compressed_.size());
  if (size == 0) throw PrinterError("cannot compress a PDF stream");
  // compressed_ is reused, so the returned reference holds only until the next Deflate.
  compressed_.resize(size);
  return compressed_;
}

void PdfObjects::Stream(int number, std::string_view extra, std::string_view data, bool compress,
                        int level) {
  const std::string_view bytes = compress ? std::string_view(Deflate(data, level)) : data;
  std::string head = "<<";
  head += extra;
  if (compress) head += "/Filter/FlateDecode";
  head += "/Length ";
  AppendUnsigned(head, bytes.size());
  head += ">>\nstream\n";
  // Start runs after Deflate, which writes nothing, so the offset it records is still where the
  // object line begins.
  Start(number);
  std::string opening;
  AppendUnsigned(opening, static_cast<std::uint64_t>(number));
  opening += " 0 obj\n";
  Write(opening + head);
  Write(bytes);
  // PDF/A wants an end of line before endstream.
  Write("\nendstream\nendobj\n");
}

void PdfObjects::Finish(int catalog, int info) {
  const std::uint64_t table = offset_;
  std::string xref = "xref\n0 ";
  AppendUnsigned(xref, static_cast<std::uint64_t>(count_) + 1);
  xref += "\n0000000000 65535 f \n";
  offsets_.resize(static_cast<std::size_t>(count_) + 1, 0);
  for (int number = 1; number <= count_; ++number) {
    // Every number up to count_ must have been written, since a zero offset cannot be listed as an
    // in-use entry.
    if (offsets_[number] == 0) throw std::logic_error("a reserved PDF object was never written");
    xref += Padded(offsets_[number], 10) + " 00000 n \n";
  }
  // The xref and the trailer go to the structure digest, whatever part was current before.
  part_ = PdfPart::kStructure;
  Write(xref);
  // The identifier is the digest of everything before the trailer: the same document, the
  // same /ID; any changed byte, another one.
  const Sha256::Digest sum = beforeTrailer_.Finish();
  std::string id = "<";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The ID is the first 16 bytes of the digest as 32 hex digits, repeated for both entries.
  for (std::size_t i = 0; i < 16; ++i) {
    id += kHex[sum[i] >> 4];
    id += kHex[sum[i] & 15];
  }
  id += ">";
  std::string trailer = "trailer\n<</Size ";
  AppendUnsigned(trailer, static_cast<std::uint64_t>(count_) + 1);
  trailer += "/Root " + std::to_string(catalog) + " 0 R/Info " + std::to_string(info) + " 0 R/ID[" +
             id + id + "]>>\nstartxref\n";
  AppendUnsigned(trailer, table);
  trailer += "\n%%EOF\n";
  Write(trailer);
}

// Called after Finish, the whole digest and the byte count cover the trailer as well.
DocumentSeal PdfObjects::Seal(std::string standard) {
  DocumentSeal seal;
  seal.sha256 = Hex(whole_.Finish());
  seal.bytes = offset_;
  seal.standard = std::move(standard);
  seal.content = Hex(parts_[static_cast<std::size_t>(PdfPart::kContent)].Finish());
  seal.fonts = Hex(parts_[static_cast<std::size_t>(PdfPart::kFonts)].Finish());
  seal.metadata = Hex(parts_[static_cast<std::size_t>(PdfPart::kMetadata)].Finish());
  seal.structure = Hex(parts_[static_cast<std::size_t>(PdfPart::kStructure)].Finish());
  seal.objectParts = objectParts_;
  return seal;
}

}  // namespace talbreno::platform

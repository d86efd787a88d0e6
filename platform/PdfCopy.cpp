/*
 * Reads a PDF copy back without relying on its cross-reference table. It finds object starts by
 * scanning line beginnings for "N 0 obj", then hashes each run of bytes from one start to the next
 * into the digest chosen by the delivered object map's letter. The bytes before the first object,
 * and those from the xref table on, go to the structure digest.
 */
#include "platform/PdfCopy.h"

#include <array>
#include <cctype>

#include "platform/Sha256.h"

namespace talbreno::platform {
namespace {

struct ObjectStart {
  std::size_t offset;
  std::size_t number;
};

// "N 0 obj\n" at offset, giving N; 0 when there is none.
std::size_t ObjectNumberAt(std::string_view bytes, std::size_t offset) {
  std::size_t at = offset;
  std::size_t number = 0;
  // At most ten digits are read, so a long digit run cannot overflow number. Only generation 0
  // followed by a newline counts, and object 0 doubles as the no-object result.
  while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) != 0 &&
         at - offset < 10) {
    number = number * 10 + static_cast<std::size_t>(bytes[at] - '0');
    ++at;
  }
  if (at == offset || bytes.substr(at, 7) != " 0 obj\n") return 0;
  return number;
}

bool LineStart(std::string_view bytes, std::size_t offset) {
  return offset == 0 || bytes[offset - 1] == '\n';
}

std::vector<ObjectStart> ObjectStarts(std::string_view bytes) {
  std::vector<ObjectStart> starts;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (const std::size_t number = ObjectNumberAt(bytes, at); number != 0) {
      starts.push_back({at, number});
    }
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return starts;
}

// Where the cross-reference table starts after the last object, or the end of the bytes.
std::size_t TailStart(std::string_view bytes, std::size_t lastObject) {
  // The search starts at the last object, so an xref inside an earlier object is not taken; an
  // xref that is not at a line start is skipped.
  for (std::size_t at = bytes.find("xref\n", lastObject); at != std::string_view::npos;
       at = bytes.find("xref\n", at + 1)) {
    if (LineStart(bytes, at)) return at;
  }
  return bytes.size();
}

char PartOf(std::string_view objectParts, std::size_t number) {
  return number >= 1 && number <= objectParts.size() ? objectParts[number - 1] : 's';
}

}  // namespace

DocumentSeal SealOfCopy(std::string_view bytes, std::string_view objectParts) {
  static constexpr std::string_view kLetters = "cfms";
  std::array<Sha256, 4> parts;
  Sha256& structure = parts[3];
  const auto partFor = [&](std::size_t number) -> Sha256& {
    const std::size_t index = kLetters.find(PartOf(objectParts, number));
    // A number outside the map, or a letter other than c, f, m or s, falls back to structure. With
    // map csf, object 1 goes to content, 2 to structure, 3 to fonts and 4 to structure.
    return parts[index == std::string_view::npos ? 3 : index];
  };
  const std::vector<ObjectStart> starts = ObjectStarts(bytes);
  const std::size_t tail = TailStart(bytes, starts.empty() ? 0 : starts.back().offset);
  structure.Update(bytes.substr(0, starts.empty() ? tail : starts.front().offset));
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // Each object runs up to the next start, and the last one up to the tail, so every byte
    // between the first object and the tail is hashed exactly once.
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].offset : tail;
    partFor(starts[i].number).Update(bytes.substr(starts[i].offset, end - starts[i].offset));
  }
  structure.Update(bytes.substr(tail));
  DocumentSeal seal;
  seal.sha256 = Sha256Hex(bytes);
  seal.bytes = bytes.size();
  seal.content = Hex(parts[0].Finish());
  seal.fonts = Hex(parts[1].Finish());
  seal.metadata = Hex(parts[2].Finish());
  seal.structure = Hex(structure.Finish());
  seal.objectParts = std::string(objectParts);
  return seal;
}

std::size_t ObjectCount(std::string_view bytes) {
  return ObjectStarts(bytes).size();
}

std::vector<std::string> KeywordsOf(std::string_view bytes) {
  static constexpr std::string_view kKey = "/Keywords(";
  const std::size_t start = bytes.find(kKey);
  if (start == std::string_view::npos) return {};
  std::vector<std::string> words(1);
  // Only the first "/Keywords(" literal is read, up to its first unescaped closing parenthesis. A
  // hex-string value gives no keywords.
  for (std::size_t at = start + kKey.size(); at < bytes.size() && bytes[at] != ')'; ++at) {
    const char c = bytes[at] == '\\' && at + 1 < bytes.size() ? bytes[++at] : bytes[at];
    if (c == ' ') {
      // A run of spaces splits only once: (12  34 ) gives 12 and 34. The empty last word is
      // dropped below, as is the only word of ().
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

}  // namespace talbreno::platform

/*
 * Builds the two descriptions a PDF carries of itself from one PdfDocumentInfo. InfoDictionary
 * writes the Info dictionary with each value passed through PdfTextString, and XmpPacket writes
 * the same values as XMP. Both include each field under the same emptiness test, so the two stay
 * in step. Dates come from the same seconds, formatted in UTC in the notation each format needs.
 */
#include "platform/PdfArchive.h"

#include <ctime>

#include "platform/Utf8.h"

namespace talbreno::platform {
namespace {

constexpr std::string_view kProducer = "Talbreno";

std::tm UtcTime(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  return parts;
}

std::string Formatted(std::int64_t seconds, const char* format) {
  const std::tm parts = UtcTime(seconds);
  char text[40];
  // strftime returns 0 when the text would not fit in 40 bytes, which gives an empty string. With
  // a four-digit year the formats here give 23 and 25 characters: 0 seconds gives
  // D:19700101000000+00'00' and 1970-01-01T00:00:00+00:00.
  const std::size_t length = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, length);
}

// "<" and "&" in XMP text; the rest of the text is UTF-8 as XML reads it.
std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '<') {
      escaped += "&lt;";
    } else if (c == '&') {
      escaped += "&amp;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string AltText(std::string_view element, std::string_view text) {
  return "<" + std::string(element) + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         XmlEscaped(text) + "</rdf:li></rdf:Alt></" + std::string(element) + ">\n";
}

std::string Element(std::string_view element, std::string_view text) {
  return "<" + std::string(element) + ">" + XmlEscaped(text) + "</" + std::string(element) + ">\n";
}

}  // namespace

std::string_view PdfVersion(PdfArchival archival) {
  // A2u and None both give 1.7; only A1b is held to 1.4.
  return archival == PdfArchival::A1b ? "1.4" : "1.7";
}

std::string ArchivalName(PdfArchival archival) {
  switch (archival) {
    case PdfArchival::A2u:
      return "PDF/A-2u";
    case PdfArchival::A1b:
      return "PDF/A-1b";
    case PdfArchival::None:
      break;
  }
  return "";
}

std::string PdfTextString(std::string_view utf8) {
  bool plain = true;
  // A literal is used only when every byte is printable ASCII from 0x20 to 0x7E. A UTF-8 byte
  // fails this test whether char is signed or not, and an empty string counts as plain and gives
  // ().
  for (char c : utf8) plain = plain && c >= 0x20 && c < 0x7F;
  if (plain) {
    std::string literal = "(";
    for (char c : utf8) {
      // Parentheses and backslash are escaped so the literal ends where it should: Fund (A)
      // becomes (Fund \(A\)).
      if (c == '(' || c == ')' || c == '\\') literal += '\\';
      literal += c;
    }
    return literal + ")";
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex = "<FEFF";
  std::u32string codes;
  DecodeUtf8(std::string(utf8), codes);
  const auto unit = [&hex](unsigned value) {
    for (int shift = 12; shift >= 0; shift -= 4) hex += kHex[(value >> shift) & 15];
  };
  for (char32_t code : codes) {
    if (code < 0x10000) {
      unit(code);
    } else {
      // A code above FFFF becomes a surrogate pair. U+1F600 minus 0x10000 is 0xF600; its top ten
      // bits, 0x3D, give D83D, and its low ten bits, 0x200, give DE00.
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return hex + ">";
}

std::string InfoDictionary(const PdfDocumentInfo& info) {
  std::string body =
      "<</Producer" + PdfTextString(kProducer) + "/Creator" + PdfTextString(kProducer);
  if (!info.title.empty()) body += "/Title" + PdfTextString(info.title);
  if (!info.author.empty()) body += "/Author" + PdfTextString(info.author);
  if (!info.subject.empty()) body += "/Subject" + PdfTextString(info.subject);
  if (!info.keywords.empty()) body += "/Keywords" + PdfTextString(info.keywords);
  if (info.date) {
    // One date serves as both CreationDate and ModDate, so nothing here reads the clock.
    const std::string date = "(" + Formatted(*info.date, "D:%Y%m%d%H%M%S+00'00'") + ")";
    body += "/CreationDate" + date + "/ModDate" + date;
  }
  return body + ">>";
}

std::string XmpPacket(const PdfDocumentInfo& info) {
  // A1b claims part 1 with conformance B, and A2u claims part 2 with conformance U. None writes no
  // pdfaid claim at all.
  const bool first = info.archival == PdfArchival::A1b;
  std::string xmp =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
      "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
  if (info.archival != PdfArchival::None) {
    xmp += Element("pdfaid:part", first ? "1" : "2");
    xmp += Element("pdfaid:conformance", first ? "B" : "U");
  }
  xmp += Element("pdf:Producer", kProducer);
  xmp += Element("xmp:CreatorTool", kProducer);
  if (!info.title.empty()) xmp += AltText("dc:title", info.title);
  if (!info.author.empty()) {
    xmp += "<dc:creator><rdf:Seq><rdf:li>" + XmlEscaped(info.author) +
           "</rdf:li></rdf:Seq></dc:creator>\n";
  }
  if (!info.subject.empty()) xmp += AltText("dc:description", info.subject);
  if (!info.keywords.empty()) xmp += Element("pdf:Keywords", info.keywords);
  if (info.date) {
    const std::string date = Formatted(*info.date, "%Y-%m-%dT%H:%M:%S+00:00");
    xmp += Element("xmp:CreateDate", date) + Element("xmp:ModifyDate", date);
  }
  return xmp + "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"r\"?>\n";
}

}  // namespace talbreno::platform

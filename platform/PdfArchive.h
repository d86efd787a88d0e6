#pragma once

#include <string>
#include <string_view>

#include "platform/PdfDocumentInfo.h"

namespace talbreno::platform {

// The pieces of a PDF document's archival description, kept in step: the Info dictionary and
// the XMP metadata say the same title, author, subject, keywords, producer and dates, as
// PDF/A requires.

// The PDF version the archival level allows ("1.4" for PDF/A-1, "1.7" for PDF/A-2).
std::string_view PdfVersion(PdfArchival archival);
// The standard's name as people say it ("PDF/A-2u"); empty for none.
std::string ArchivalName(PdfArchival archival);
// text as a PDF text string: a literal in PDFDocEncoding's ASCII part, else UTF-16BE in hex.
std::string PdfTextString(std::string_view utf8);
// The body of the Info dictionary.
std::string InfoDictionary(const PdfDocumentInfo& info);
// The XMP packet of the document's Metadata stream, UTF-8.
std::string XmpPacket(const PdfDocumentInfo& info);
// The sRGB profile the output intent names, compiled into the program.
std::string_view SrgbProfile();

}  // namespace talbreno::platform

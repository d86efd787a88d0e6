#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace talbreno::platform {

// Which archival standard a PDF document claims. PDF/A-2u is the default; PDF/A-1b is for an
// archive that accepts only the first part (the writer's pages use nothing PDF/A-1 forbids:
// no transparency group, no colour but black).
// None is a provisional document's (a preview): it must never pass for an archived one.
enum class PdfArchival { A2u, A1b, None };

// What the document says of itself: its Info dictionary and its XMP metadata. Nothing here
// comes from the clock, so the same pages with the same description give the same bytes.
struct PdfDocumentInfo {
  std::string title;     // the statements' numbers, or the run
  std::string author;    // the département
  std::string subject;   // fund, activity, period
  std::string keywords;  // the statements' numbers
  // The document's date, in seconds since 1970 (UTC); none, no date is written.
  std::optional<std::int64_t> date;
  PdfArchival archival = PdfArchival::A2u;
};

// The description from the environment: SOURCE_DATE_EPOCH for the date, and
// TALBRENO_PDFA=1b for PDF/A-1b. Fails on a SOURCE_DATE_EPOCH that is not a number of seconds
// or a TALBRENO_PDFA that names no supported level.
PdfDocumentInfo PdfDocumentInfoFromEnvironment();

}  // namespace talbreno::platform

/*
 * Lists the platform's printers and opens a print surface for the current one. The constructor
 * fixes the order and picks the current printer once; SetCurrent and Current both go through Open,
 * which first makes the job output (a spooled job, a file or the standard output) and then the
 * surface: a text surface for a dot-matrix name, otherwise a queue or PDF page surface. The open
 * surface is kept in surface_ and replaced whenever a printer is made current.
 */
#include "platform/PrinterCollection.h"

#include "layout/Layout.h"

#include "base/Text.h"
#include "base/Translation.h"
#include "platform/PageSurface.h"
#include "platform/PrinterError.h"
#include "platform/TextSurface.h"

namespace talbreno::platform {

bool IsDotMatrix(const std::string& deviceName) {
  return layout::IsDotMatrixName(deviceName);
}

PrinterCollection::PrinterCollection(Spooler& spooler, PrinterSettings settings)
    : spooler_(spooler), settings_(std::move(settings)) {
  bool haveDefault = false;
  const std::vector<Destination> queues = spooler_.Destinations();
  // The spooler is asked why only when it listed no queues.
  if (queues.empty()) spoolerUnreachable_ = spooler_.Unreachable();
  for (const Destination& queue : queues) {
    // Should several queues be flagged default, only the first is taken.
    if (queue.isDefault && !haveDefault) {
      current_ = entries_.size();
      haveDefault = true;
    }
    entries_.push_back({queue.name, Kind::Queue});
  }
  // With no default queue, current_ is the index the "PDF" entry is about to get.
  if (!haveDefault) current_ = entries_.size();
  entries_.push_back({"PDF", Kind::PdfFile});
  entries_.push_back({"MATRIC", Kind::TextFile});
}

PrinterCollection::~PrinterCollection() = default;

std::vector<std::string> PrinterCollection::Names() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

void PrinterCollection::SetCurrent(std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
    throw Error(kErrInvalidArgument,
                Tr("there is no printer {1}: the printers are numbered 0 to {2}",
                   {std::to_string(index), std::to_string(entries_.size() - 1)}));
  }
  // The surface is opened before anything is changed, so if Open throws, both the previous surface
  // and the current index stay.
  auto surface = Open(entries_[index]);
  surface_ = std::move(surface);
  current_ = static_cast<std::size_t>(index);
}

PrintSurface& PrinterCollection::Current() {
  // Opened lazily on first use, for the printer the constructor chose when SetCurrent was never
  // called.
  if (!surface_) surface_ = Open(entries_[current_]);
  return *surface_;
}

std::optional<std::filesystem::path> PrinterCollection::FileOf(std::size_t index) const {
  if (index >= entries_.size()) return std::nullopt;
  switch (entries_[index].kind) {
    case Kind::PdfFile:
      return settings_.pdfFile;
    case Kind::TextFile:
      return settings_.textFile;
    case Kind::Queue:
      break;
  }
  return std::nullopt;
}

void PrinterCollection::SetFiles(std::filesystem::path pdfFile, std::filesystem::path textFile) {
  settings_.pdfFile = std::move(pdfFile);
  settings_.textFile = std::move(textFile);
}

std::int16_t PrinterCollection::PdfFilePrinter() const {
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    if (entries_[index].kind == Kind::PdfFile) return static_cast<std::int16_t>(index);
  }
  // Never reached by a collection this constructor built, as it always adds the "PDF" entry.
  return -1;
}

std::unique_ptr<PrintSurface> PrinterCollection::Open(const Entry& entry) const {
  const bool matrix = IsDotMatrix(entry.name);
  std::unique_ptr<JobOutput> output;
  if (entry.kind == Kind::Queue) {
    output = SpooledOutput(spooler_, entry.name, settings_.jobTitle, matrix);
  } else {
    // For a file printer the name, not the kind, picks the file: "MATRIC" matches the dot-matrix
    // test and writes the text file, "PDF" writes the PDF file.
    const std::filesystem::path& file = matrix ? settings_.textFile : settings_.pdfFile;
    output = file == kStandardOutput ? StandardOutput() : FileOutput(file);
  }
  if (matrix) {
    // A raw queue is sent text in the configured code page; the text file uses the file format.
    TextFormat format = entry.kind == Kind::Queue ? TextFormat::Printer(settings_.matrixCodePage)
                                                  : TextFormat::File();
    return std::make_unique<TextSurface>(entry.name, std::move(output), std::move(format));
  }
  if (entry.kind == Kind::Queue) return QueuePageSurface(entry.name, std::move(output));
  return PdfPageSurface(entry.name, std::move(output), PdfDocumentInfoFromEnvironment());
}

}  // namespace talbreno::platform

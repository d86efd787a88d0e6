#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/PrintSurface.h"
#include "platform/Spooler.h"

namespace talbreno::platform {

// The file name that sends a file printer's document to the standard output.
inline const std::filesystem::path kStandardOutput = "-";

// Where the file printers write and what a raw dot-matrix queue is sent.
struct PrinterSettings {
  std::filesystem::path pdfFile = "talbreno.pdf";
  std::filesystem::path textFile = "talbreno.txt";
  std::string matrixCodePage = "CP850";
  std::string jobTitle = "Bordereaux";  // the name of spooled jobs
};

// True for a dot-matrix printer: its name, in any case, contains "MATRIC".
bool IsDotMatrix(const std::string& deviceName);

// The platform's printers in a stable order: the spooler's queues, then the "PDF" printer
// writing settings.pdfFile, then the "MATRIC" text printer writing settings.textFile (a file
// named kStandardOutput is the standard output). The current printer is the spooler's default
// queue, or "PDF" when there is none. Making a printer current opens a fresh surface for it: a
// dot-matrix printer gets the text surface, every other one the page surface. A file printer's
// output is made then, so the start of the run is when it looks whether its file exists.
class PrinterCollection {
 public:
  PrinterCollection(Spooler& spooler, PrinterSettings settings);
  ~PrinterCollection();

  std::vector<std::string> Names() const;
  // Fails with a clear error, keeping the current printer, for an index outside the list.
  void SetCurrent(std::int16_t index);
  std::size_t CurrentIndex() const { return current_; }
  PrintSurface& Current();

  // The files the "PDF" and "MATRIC" printers write from the next time one is made current.
  void SetFiles(std::filesystem::path pdfFile, std::filesystem::path textFile);
  // The file that printer index writes, or nothing for a spooler queue.
  std::optional<std::filesystem::path> FileOf(std::size_t index) const;
  // The collection's own "PDF" file printer, whatever the spooler's queues are called.
  std::int16_t PdfFilePrinter() const;
  // Why the spooler's queues are missing from the collection when it could not be reached
  // (the print server is down, say); nothing when it listed its queues.
  const std::optional<std::string>& SpoolerUnreachable() const { return spoolerUnreachable_; }

 private:
  enum class Kind { Queue, PdfFile, TextFile };
  struct Entry {
    std::string name;
    Kind kind;
  };
  std::unique_ptr<PrintSurface> Open(const Entry& entry) const;

  Spooler& spooler_;
  PrinterSettings settings_;
  std::vector<Entry> entries_;
  std::optional<std::string> spoolerUnreachable_;
  std::size_t current_ = 0;
  std::unique_ptr<PrintSurface> surface_;
};

}  // namespace talbreno::platform

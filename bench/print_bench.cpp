// Prints statement pages to PDF and to dot-matrix text, and compares with two references run
// in the same process: ReportLab drawing the same pages with the same font (the peer), and
// the same text written as a plain file (the floor). The PDF printer's own writer is timed
// against the same page surface drawing through cairo's PDF (the printer's former path),
// the median of several runs of each, alternated, at pages and at memory-pages. It also
// times cairo by itself on the same text, as the least any cairo PDF of these pages costs.
// Then prints many pages in a child process to show that memory stays flat.
//   print_bench [pages=1000] [memory-pages=10000] [runs=5]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "bench/Median.h"
#include "bench/print_bench_cairo.h"
#include "bench/print_bench_page.h"
#include "platform/PageSurface.h"
#include "platform/TextSurface.h"

namespace fs = std::filesystem;
using namespace talbreno;

namespace {

// Processor time (user and system) of work: the machine is shared, so wall time would
// measure the neighbours as much as the printing.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(const std::function<void()>& work) {
  const double start = CpuSeconds();
  work();
  return CpuSeconds() - start;
}

void PrintPages(PrintSurface& surface, int pages) {
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) surface.NewPage();
    talbreno::bench::DrawStatementPage(surface, page, false);
  }
  surface.EndDoc();
}

void PrintPdf(const fs::path& file, int pages) {
  PrintPages(*platform::PdfPageSurface("PDF", platform::FileOutput(file)), pages);
}

// The same page surface drawing through cairo's PDF, as the PDF printer did before it wrote
// its own and as CUPS page jobs still do.
void PrintCairoPdf(const fs::path& file, int pages) {
  PrintPages(*platform::QueuePageSurface("PDF", platform::FileOutput(file)), pages);
}

struct Comparison {
  double writer;  // median seconds of a document
  double cairo;
};

// The two PDF paths on the same pages, alternated run after run so that a neighbour's load
// falls on both alike.
Comparison CompareWithCairo(const fs::path& folder, int pages, int runs) {
  std::vector<double> writer, cairo;
  for (int run = 0; run < runs; ++run) {
    writer.push_back(Seconds([&] { PrintPdf(folder / "writer.pdf", pages); }));
    cairo.push_back(Seconds([&] { PrintCairoPdf(folder / "cairo.pdf", pages); }));
  }
  return {::bench::Median(writer), ::bench::Median(cairo)};
}

void ReportComparison(int pages, const Comparison& times) {
  std::printf(
      "PDF writer vs cairo   %6d pages: %.3f ms/page vs %.3f ms/page, %.2f of cairo's "
      "cost (goal <= 0.33)\n",
      pages, times.writer * 1000 / pages, times.cairo * 1000 / pages, times.writer / times.cairo);
}

void PrintText(const fs::path& file, int pages) {
  platform::TextSurface surface("MATRIC", platform::FileOutput(file), platform::TextFormat::File());
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) surface.NewPage();
    talbreno::bench::DrawStatementPage(surface, page, true);
  }
  surface.EndDoc();
}

void WritePlain(const fs::path& file, int pages) {
  std::ofstream out(file, std::ios::binary);
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) out << '\f';
    for (const std::string& line : talbreno::bench::StatementPageLines(page)) out << line << '\n';
  }
}

// ReportLab's own processor time for the same pages, as the script measures it (without
// Python's start-up); negative when the peer could not run.
double ReportLabSeconds(const fs::path& file, int pages) {
  const std::string command = "/usr/bin/python3 '" TALBRENO_BENCH_DIR
                              "/print_bench_reportlab.py' " +
                              std::to_string(pages) + " '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  double seconds = -1;
  if (pipe == nullptr || std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
  if (pipe != nullptr && pclose(pipe) != 0) seconds = -1;
  return seconds;
}

// Peak resident memory, in MiB, of a child that prints pages into file.
double PeakMiB(void (*print)(const fs::path&, int), const fs::path& file, int pages) {
  const pid_t child = fork();
  if (child == 0) {
    print(file, pages);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::stoi(argv[1]) : 1000;
  const int memoryPages = argc > 2 ? std::stoi(argv[2]) : 10000;
  const int runs = argc > 3 ? std::stoi(argv[3]) : 5;
  const fs::path folder =
      fs::temp_directory_path() / ("talbreno-print-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);

  // The peaks first, in children forked before the figures are prepared, so that the prepared
  // figures are not counted as the surface's memory.
  const double pdfPeak = PeakMiB(PrintPdf, folder / "memory.pdf", memoryPages);
  const double smallPeak = PeakMiB(PrintPdf, folder / "memory-small.pdf", memoryPages / 10);
  const double textPeak = PeakMiB(PrintText, folder / "memory.txt", memoryPages);
  talbreno::bench::PrepareStatementPages(pages);
  // Font discovery happens once per process, before the first page: not part of the pages.
  PrintPdf(folder / "warm-up.pdf", 1);
  const double pdf = Seconds([&] { PrintPdf(folder / "run.pdf", pages); });
  const double text = Seconds([&] { PrintText(folder / "run.txt", pages); });
  const double floor = Seconds([&] { WritePlain(folder / "plain.txt", pages); });
  const double cairoAlone =
      Seconds([&] { talbreno::bench::PrintWithCairoAlone(folder / "cairo-alone.pdf", pages); });
  const double peer = ReportLabSeconds(folder / "reportlab.pdf", pages);
  const Comparison small = CompareWithCairo(folder, pages, runs);
  const Comparison large = CompareWithCairo(folder, memoryPages, runs);

  std::printf("pages                 %d\n", pages);
  std::printf("PDF                   %8.3f s  %8.0f pages/s  %6.1f MiB\n", pdf, pages / pdf,
              fs::file_size(folder / "run.pdf") / 1048576.0);
  std::printf("text (dot-matrix)     %8.3f s  %8.0f pages/s\n", text, pages / text);
  std::printf("plain file (floor)    %8.3f s\n", floor);
  if (peer > 0) {
    std::printf("ReportLab (peer)      %8.3f s  %6.1f MiB\n", peer,
                fs::file_size(folder / "reportlab.pdf") / 1048576.0);
    std::printf("PDF vs peer           %8.2f times faster (goal >= 3)\n", peer / pdf);
  } else {
    std::printf("ReportLab (peer)      could not run (is python3-reportlab installed?)\n");
  }
  std::printf("PDF vs floor          %8.2f times the floor (goal <= 15)\n", pdf / floor);
  std::printf(
      "cairo alone           %8.3f s, %.2f times the floor: the same page's text drawn\n"
      "                      straight with cairo, the least a cairo PDF of it costs\n",
      cairoAlone, cairoAlone / floor);
  std::printf("text vs floor         %8.2f times the floor\n", text / floor);
  std::printf("medians of %d runs each, alternated:\n", runs);
  ReportComparison(pages, small);
  ReportComparison(memoryPages, large);

  std::printf("peak memory, PDF      %8.1f MiB at %d pages, %.1f MiB at %d (goal < 40)\n", pdfPeak,
              memoryPages, smallPeak, memoryPages / 10);
  std::printf("peak memory, text     %8.1f MiB at %d pages\n", textPeak, memoryPages);
  fs::remove_all(folder);
  return 0;
}

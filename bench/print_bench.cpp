// Prints statement pages to PDF and to dot-matrix text, and compares with two references run
// in the same process: ReportLab drawing the same pages with the same font (the peer), and
// the same text written as a plain file (the floor). It also times cairo by itself on the
// same text, as the least any cairo PDF of these pages costs. Then prints many pages in a
// child process to show that memory stays flat.
//   print_bench [pages=1000] [memory-pages=10000]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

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

void PrintPdf(const fs::path& file, int pages) {
  const auto surface = platform::PdfPageSurface("PDF", platform::FileOutput(file));
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) surface->NewPage();
    bench::DrawStatementPage(*surface, page, false);
  }
  surface->EndDoc();
}

void PrintText(const fs::path& file, int pages) {
  platform::TextSurface surface("MATRIC", platform::FileOutput(file), platform::TextFormat::File());
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) surface.NewPage();
    bench::DrawStatementPage(surface, page, true);
  }
  surface.EndDoc();
}

void WritePlain(const fs::path& file, int pages) {
  std::ofstream out(file, std::ios::binary);
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) out << '\f';
    for (const std::string& line : bench::StatementPageLines(page)) out << line << '\n';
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
  const fs::path folder =
      fs::temp_directory_path() / ("talbreno-print-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);

  // The peaks first, in children forked before the figures are prepared, so that the prepared
  // figures are not counted as the surface's memory.
  const double pdfPeak = PeakMiB(PrintPdf, folder / "memory.pdf", memoryPages);
  const double smallPeak = PeakMiB(PrintPdf, folder / "memory-small.pdf", memoryPages / 10);
  const double textPeak = PeakMiB(PrintText, folder / "memory.txt", memoryPages);
  bench::PrepareStatementPages(pages);
  // Font discovery happens once per process, before the first page: not part of the pages.
  PrintPdf(folder / "warm-up.pdf", 1);
  const double pdf = Seconds([&] { PrintPdf(folder / "run.pdf", pages); });
  const double text = Seconds([&] { PrintText(folder / "run.txt", pages); });
  const double floor = Seconds([&] { WritePlain(folder / "plain.txt", pages); });
  const double cairoAlone =
      Seconds([&] { bench::PrintWithCairoAlone(folder / "cairo-alone.pdf", pages); });
  const double peer = ReportLabSeconds(folder / "reportlab.pdf", pages);

  std::printf("pages                 %d\n", pages);
  std::printf("PDF (cairo)           %8.3f s  %8.0f pages/s  %6.1f MiB\n", pdf, pages / pdf,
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

  std::printf("peak memory, PDF      %8.1f MiB at %d pages, %.1f MiB at %d (goal < 40)\n", pdfPeak,
              memoryPages, smallPeak, memoryPages / 10);
  std::printf("peak memory, text     %8.1f MiB at %d pages\n", textPeak, memoryPages);
  fs::remove_all(folder);
  return 0;
}

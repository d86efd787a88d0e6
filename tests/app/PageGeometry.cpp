#include "tests/app/PageGeometry.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/platform/Scratch.h"

namespace talbreno::testing {
namespace {

// Rendered at 72 dots an inch, a pixel is a point. A text glyph is at most 12 pixels tall
// and no text draws a 150-point run along a row, so longer runs are rules.
constexpr int kDotsPerInch = 72;
constexpr int kHorizontalRun = 150;
constexpr int kVerticalRun = 20;
constexpr unsigned char kDark = 200;
// The part of a word's box a rule may touch: the font's box reaches above the accents and
// below the descenders.
constexpr double kBoxEdge = 1.5;

struct Image {
  int width = 0;
  int height = 0;
  std::string pixels;  // one byte a pixel, rows top to bottom
  bool Dark(int x, int y) const {
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]) < kDark;
  }
};

// A binary greyscale PGM as pdftoppm -gray writes it.
Image ReadPgm(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Image image;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  in.read(image.pixels.data(), static_cast<std::streamsize>(image.pixels.size()));
  return image;
}

// Runs of dark pixels at least minimum long along each row (or column) of the image.
std::vector<Rule> Runs(const Image& image, bool horizontal, int minimum) {
  std::vector<Rule> rules;
  const int lines = horizontal ? image.height : image.width;
  const int length = horizontal ? image.width : image.height;
  for (int line = 0; line < lines; ++line) {
    int start = -1;
    for (int i = 0; i <= length; ++i) {
      const bool dark = i < length && (horizontal ? image.Dark(i, line) : image.Dark(line, i));
      if (dark && start < 0) start = i;
      if (!dark && start >= 0) {
        if (i - start >= minimum) rules.push_back({horizontal, line + 0.5, 1.0 * start, 1.0 * i});
        start = -1;
      }
    }
  }
  return rules;
}

std::vector<std::vector<WordBox>> Words(const std::filesystem::path& pdf) {
  const std::string html = RunTool("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<std::vector<WordBox>> pages;
  std::size_t at = 0;
  while ((at = html.find("<page ", at)) != std::string::npos) {
    const std::size_t end = std::min(html.find("</page>", at), html.size());
    const std::string page = html.substr(at, end - at);
    pages.emplace_back();
    for (auto it = std::sregex_iterator(page.begin(), page.end(), word);
         it != std::sregex_iterator(); ++it) {
      pages.back().push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                              std::stod((*it)[4]), (*it)[5].str()});
    }
    at = end;
  }
  return pages;
}

}  // namespace

std::vector<PageView> ReadPages(const std::filesystem::path& pdf,
                                const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  RunTool("pdftoppm -gray -r " + std::to_string(kDotsPerInch) + " '" + pdf.string() + "' '" +
          (folder / "page").string() + "'");
  std::vector<std::filesystem::path> images;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".pgm") images.push_back(entry.path());
  }
  std::sort(images.begin(), images.end());  // page-001, page-002...: one width of number
  std::vector<PageView> pages;
  for (auto& words : Words(pdf)) pages.push_back({std::move(words), {}});
  for (std::size_t p = 0; p < images.size() && p < pages.size(); ++p) {
    const Image image = ReadPgm(images[p]);
    pages[p].rules = Runs(image, true, kHorizontalRun);
    const std::vector<Rule> vertical = Runs(image, false, kVerticalRun);
    pages[p].rules.insert(pages[p].rules.end(), vertical.begin(), vertical.end());
  }
  return pages;
}

bool Crosses(const Rule& rule, const WordBox& word) {
  const double top = word.yMin + kBoxEdge;
  const double bottom = word.yMax - kBoxEdge;
  if (rule.horizontal) {
    return rule.at > top && rule.at < bottom && rule.from < word.xMax && rule.to > word.xMin;
  }
  return rule.at > word.xMin + 0.5 && rule.at < word.xMax - 0.5 && rule.from < bottom &&
         rule.to > top;
}

}  // namespace talbreno::testing

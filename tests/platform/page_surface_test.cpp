/*
 * Checks the page surfaces that lay out text in twips on A4 sheets: the PDF surface, the PNG
 * surface, and the recording surface that keeps pages as drawings. Each test prints through the
 * same PrintSurface calls a report makes. The result is then inspected with the pdftotext, pdfinfo
 * and pdffonts command-line tools, or by reading PNG headers and drawn pixels. The tests fix the
 * character pitch, the line height, word columns with accented text, the handling of control
 * characters and bad input, and that a document appears on disk only once EndDoc completes it.
 */
#include "platform/PageSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>

#include "platform/PrinterCollection.h"
#include "platform/PrinterError.h"
#include "platform/RecordedPages.h"
#include "tests/platform/Scratch.h"

namespace talbreno::testing {
namespace {

using platform::FileOutput;
using platform::PageSurface;

// Every PDF surface in these tests is named "PDF" and writes through a FileOutput to file.
std::unique_ptr<PageSurface> PdfSurface(const std::filesystem::path& file) {
  return platform::PdfPageSurface("PDF", FileOutput(file));
}

// The left edge, in points, of every word pdftotext finds, keyed by the word.
std::multimap<std::string, double> WordPositions(const std::filesystem::path& pdf) {
  // stderr is merged into the output, but the pattern keeps only the word elements.
  const std::string html = RunTool("pdftotext -bbox '" + pdf.string() + "' - 2>&1");
  static const std::regex word(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  std::multimap<std::string, double> positions;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    // A multimap is used because a word may occur more than once; callers check the count before
    // using a position.
    positions.emplace((*it)[2].str(), std::stod((*it)[1].str()));
  }
  return positions;
}

class PdfSurfaceTest : public ::testing::Test {
 protected:
  // Two landscape pages in Courier New 10: a bold title, a 132-column line, a rule.
  void PrintTwoPages() {
    const auto surface = PdfSurface(pdf);
    surface->SetOrientation(PageSurface::kLandscape);
    surface->SetFontName("Courier New");
    surface->SetFontSize(10);
    surface->Print("Total", LineEnd::Stay);
    // After the five characters of "Total", CurrentX is in twips. Dividing by 5, and by 20 twips
    // per point, gives one character's width in points; for example, 600 twips gives 6 points.
    charWidth = surface->CurrentX() / 5 / 20;
    surface->Print(" ", LineEnd::End);
    surface->SetFontBold(true);
    surface->Print(std::string(49, ' ') + "Département", LineEnd::End);
    surface->SetFontBold(false);
    surface->Print(std::string(120, ' ') + "Page : 1" + std::string(3, ' ') + "end", LineEnd::End);
    surface->SetDrawWidth(3);
    surface->Line(0, surface->CurrentY(), 16443, surface->CurrentY());
    surface->NewPage();
    surface->Print(" N° Matricule", LineEnd::End);
    // This is checked before EndDoc: until then, the document exists only in its work file.
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "the file appears only once complete";
    surface->EndDoc();
  }

  Scratch scratch;
  std::filesystem::path pdf = scratch / "run.pdf";
  double charWidth = 0;  // points
};

TEST_F(PdfSurfaceTest, WritesLandscapeA4PagesWithTheFontEmbedded) {
  PrintTwoPages();
  const std::string info = RunTool("pdfinfo '" + pdf.string() + "'");
  // Checks pdfinfo's page count, and its page size line for a landscape A4 page in points.
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("841.89 x 595.276 pts (A4)"), std::string::npos) << info;
  const std::string fonts = RunTool("pdffonts '" + pdf.string() + "'");
  // Courier New resolves to Liberation Mono. The regular and bold faces must each show "yes" on
  // their line of pdffonts' table.
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(LiberationMono\s.*\byes\b)"))) << fonts;
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(LiberationMono-Bold\s.*\byes\b)"))) << fonts;
}

TEST_F(PdfSurfaceTest, PlacesWordsInTheirColumnsWithAccentsIntact) {
  PrintTwoPages();
  EXPECT_NEAR(charWidth, 6.0, 0.01) << "Courier New 10 is 6 points a character";
  // kMargin is in twips; divided by 20, it gives the left edge of the printable area in points.
  const double left = PageSurface::kMargin / 20.0;
  const auto words = WordPositions(pdf);
  const std::map<std::string, int> columns = {{"Total", 0}, {"Département", 49}, {"Page", 120},
                                              {"end", 131}, {"N°", 1},           {"Matricule", 4}};
  for (const auto& [text, column] : columns) {
    ASSERT_EQ(words.count(text), 1u) << text;
    // For example, "Page" must start 120 × 6 = 720 points right of the margin, within 0.1 point.
    EXPECT_NEAR(words.find(text)->second, left + column * charWidth, 0.1) << text;
  }
}

// The font has no glyph for a control character, and the document's text would carry it to
// whoever copies from the PDF: each is drawn as "?", one column like any character.
TEST(PageSurfaceTest, DrawsAStandInForEachControlCharacterOfTheText) {
  Scratch scratch;
  const auto surface = PdfSurface(scratch / "a.pdf");
  surface->SetFontName("Courier New");
  surface->Print("Total", LineEnd::Stay);
  // width is one character in twips, measured from "Total".
  const float width = surface->CurrentX() / 5;
  // This is thirteen characters. ESC, form feed, BEL, backspace, NUL, DEL and the two-byte UTF-8
  // U+0085 are controls, and the other six are printable. NUL is appended on its own because the
  // literal would end the C string there.
  surface->Print(std::string("A\x1b@B\fC\a\bD") + '\0' + "E\x7f\xC2\x85", LineEnd::Stay);
  // The cursor moves 5 columns for "Total" and then 13 more, one for each character, controls
  // included.
  EXPECT_NEAR(surface->CurrentX(), 5 * width + 13 * width, 0.01);
  surface->EndDoc();
  // Each control comes back as "?", and pdftotext ends the page with a form feed.
  EXPECT_EQ(RunTool("pdftotext -layout '" + (scratch / "a.pdf").string() + "' -"),
            "TotalA?@B?C??D?E??\n\f");
}

TEST(PageSurfaceTest, ALineIsTheLayouts039CentimetresInProportionToTheFont) {
  Scratch scratch;
  const auto surface = PdfSurface(scratch / "a.pdf");
  surface->Print(" ", LineEnd::End);
  // One line of the default font is 0.39 cm at about 567 twips per centimetre, roughly 221 twips.
  EXPECT_NEAR(surface->CurrentY(), 0.39 * 567, 0.01) << "the line the layout counts";
  EXPECT_EQ(surface->TextHeight(), surface->CurrentY());
  surface->SetFontSize(12);
  surface->Print("x", LineEnd::End);
  // A 12-point line adds 1.2 times the first line, so the line height scales with the font size.
  EXPECT_NEAR(surface->CurrentY(), 0.39 * 567 * (1 + 1.2), 0.01);
}

TEST(PageSurfaceTest, DropsAnUnfinishedDocumentAndWritesNothingForAnEmptyOne) {
  Scratch scratch;
  {
    // When the surface is destroyed without EndDoc, the half-printed document is dropped.
    const auto surface = PdfSurface(scratch / "dropped.pdf");
    surface->Print("half a run", LineEnd::End);
  }
  // A surface ended without printing anything writes no file.
  const auto empty = PdfSurface(scratch / "empty->pdf");
  empty->EndDoc();
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Folder()));
}

TEST(PageSurfaceTest, KillDocDropsTheDocumentAndTheNextOneStartsClean) {
  Scratch scratch;
  const auto surface = PdfSurface(scratch / "run.pdf");
  surface->Print("dropped", LineEnd::End);
  surface->NewPage();
  surface->Print("dropped too", LineEnd::End);
  // KillDoc drops both pages and leaves the folder empty; the same surface then prints a fresh
  // document.
  surface->KillDoc();
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Folder()));
  surface->Print("kept", LineEnd::End);
  surface->EndDoc();
  const std::string text = RunTool("pdftotext '" + (scratch / "run.pdf").string() + "' -");
  EXPECT_NE(text.find("kept"), std::string::npos) << text;
  EXPECT_EQ(text.find("dropped"), std::string::npos) << text;
}

TEST(PageSurfaceTest, RefusesBadInputWithoutSpoilingTheDocument) {
  Scratch scratch;
  const auto surface = PdfSurface(scratch / "a.pdf");
  // Returns the thrown error's number, or 0 when the call succeeds.
  const auto number = [](auto&& call) {
    try {
      call();
    } catch (const Error& error) {
      return error.Number();
    }
    return 0u;
  };
  // "\xC3(" is not valid UTF-8, because the lead byte is followed by a byte that is not a
  // continuation byte.
  EXPECT_EQ(number([&] { surface->Print("bad \xC3(", LineEnd::End); }), kErrInvalidArgument);
  // A zero draw width, orientation 3 and a negative font size are each refused in the same way.
  EXPECT_EQ(number([&] { surface->SetDrawWidth(0); }), kErrInvalidArgument);
  EXPECT_EQ(number([&] { surface->SetOrientation(3); }), kErrInvalidArgument);
  EXPECT_EQ(number([&] { surface->SetFontSize(-1); }), kErrInvalidArgument);
  // After the refusals, the document still prints and ends normally.
  surface->Print("still fine", LineEnd::End);
  surface->EndDoc();
  EXPECT_NE(RunTool("pdftotext '" + (scratch / "a.pdf").string() + "' -").find("still fine"),
            std::string::npos);
}

TEST(PageSurfaceTest, FailsClearlyWhenTheFileCannotBeWritten) {
  const auto surface = PdfSurface("/nonexistent-folder/run.pdf");
  try {
    // The failure comes from the first Print rather than from EndDoc, and its message names the
    // file.
    surface->Print("x", LineEnd::End);
    FAIL() << "printing into a missing folder succeeded";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), platform::kErrPrinter);
    EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/run.pdf"), std::string::npos)
        << error.what();
  }
}

TEST(PageSurfaceTest, WarnsOnceWhenTheFontIsNotFixedPitch) {
  Scratch scratch;
  const auto surface = PdfSurface(scratch / "a.pdf");
  ::testing::internal::CaptureStderr();
  surface->SetFontName("Liberation Sans");
  surface->Print("proportional", LineEnd::End);
  // Switching to bold in the same font must not warn again, and Courier New, being fixed-pitch,
  // must not warn at all.
  surface->SetFontBold(true);
  surface->Print("again", LineEnd::End);
  surface->SetFontName("Courier New");
  surface->Print("fixed", LineEnd::End);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "talbreno: font \"Liberation Sans\" resolves to \"Liberation Sans\", which is not "
            "fixed-pitch: text columns will not line up\n");
}

TEST(PageSurfaceTest, DrawsPngPagesOfTheSameLayout) {
  Scratch scratch;
  // Writes one PNG per page at 72 dpi, named from the base path with a four-digit page number.
  auto surface = platform::PngPageSurface("Preview", scratch / "page", 72);
  surface->SetOrientation(PrintSurface::kLandscape);
  surface->Print("one", LineEnd::End);
  surface->NewPage();
  surface->SetDrawWidth(3);
  // The second page holds only a rule and must still become page-0002.png.
  surface->Line(0, 0, 16443, 0);
  surface->EndDoc();
  for (const char* name : {"page-0001.png", "page-0002.png"}) {
    const std::string png = ReadAll(scratch / name);
    ASSERT_GE(png.size(), 24u) << name;
    // Reads the four bytes at at as a big-endian unsigned number, the byte order PNG uses.
    const auto number = [&](std::size_t at) {
      unsigned value = 0;
      for (std::size_t i = at; i < at + 4; ++i)
        value = value << 8 | static_cast<unsigned char>(png[i]);
      return value;
    };
    // Bytes 1 to 3 of the PNG signature spell "PNG". The IHDR chunk's width and height sit at
    // offsets 16 and 20.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // 297 mm at 72 dpi is 841.89 points, which rounds to 842.
    EXPECT_EQ(number(16), 842u) << "width at 72 dpi";
    EXPECT_EQ(number(20), 595u) << "height";
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "page-0003.png"));
}

// The green of pixel (x, y): 255 on white paper, lower under ink.
int Green(const platform::PageImage& image, int x, int y) {
  std::uint32_t pixel = 0;
  // Each pixel is four bytes and each row is stride bytes. The four bytes are read as one native
  // 32-bit word, whose bits 8 to 15 hold green.
  std::memcpy(&pixel, &image.pixels[static_cast<std::size_t>(y) * image.stride + x * 4], 4);
  return static_cast<int>(pixel >> 8 & 0xFF);
}

// The darkest pixel of the rectangle, 255 when it is blank.
int Darkest(const platform::PageImage& image, int left, int top, int right, int bottom) {
  int darkest = 255;
  // Scans the half-open rectangle: left and top are included, right and bottom excluded.
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) darkest = std::min(darkest, Green(image, x, y));
  }
  return darkest;
}

// A preview keeps the pages as drawings and draws each on demand: the rule of the second
// page lies where the page surface put it, at every resolution, and nowhere else.
TEST(PageSurfaceTest, RecordsPagesAndDrawsThemAtTheResolutionAsked) {
  // The surface records into pages, which can later draw any recorded page at any resolution.
  auto pages = std::make_shared<platform::RecordedPages>();
  auto surface = platform::RecordingPageSurface("Preview", pages);
  surface->SetOrientation(PrintSurface::kLandscape);
  surface->Print("one", LineEnd::End);
  surface->NewPage();
  surface->SetDrawWidth(12);
  surface->Line(0, 2000, 16443, 2000);
  surface->EndDoc();
  ASSERT_EQ(pages->PageCount(), 2u);

  for (double dpi : {72.0, 144.0}) {
    const double scale = dpi / 72;
    // Draw takes a zero-based page index, so 1 is the page with the rule.
    const platform::PageImage rule = pages->Draw(1, dpi);
    EXPECT_EQ(rule.width, std::lround(842 * scale)) << dpi;
    EXPECT_EQ(rule.height, std::lround(595.28 * scale)) << dpi;
    // 2000 twips under the printable area's top, which is the margin's 227 under the sheet's.
    const int y = static_cast<int>((2000 + PageSurface::kMargin) / 20 * scale);
    // There must be ink within 2 rows of y across the second quarter of the width, and pure white
    // everywhere more than 4 rows above or below it.
    EXPECT_LT(Darkest(rule, rule.width / 4, y - 2, rule.width / 2, y + 2), 128) << dpi;
    EXPECT_EQ(Darkest(rule, 0, 0, rule.width, y - 4), 255) << dpi;
    EXPECT_EQ(Darkest(rule, 0, y + 4, rule.width, rule.height), 255) << dpi;
  }
  const platform::PageImage text = pages->Draw(0, 72);
  EXPECT_LT(Darkest(text, 0, 0, text.width / 4, text.height / 8), 128) << "the word is drawn";
  // Only pages 0 and 1 were recorded, so asking for page 2 throws.
  EXPECT_THROW(pages->Draw(2, 72), Error);
}

}  // namespace
}  // namespace talbreno::testing

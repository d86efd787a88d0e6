/*
 * Runs one set of cursor, line and font expectations over three print surfaces: the recording
 * surface, the PDF page surface and the dot-matrix text surface. Each parameter builds a fresh
 * surface through its SurfaceMaker, and the real surfaces write to per-test files. A separate test
 * checks how the recording surface renders text into character columns.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/PageSurface.h"
#include "platform/TextSurface.h"
#include "tests/support/RecordingSurface.h"

namespace talbreno::testing {
namespace {

// What the layout relies on from any print surface, run over every surface there is.
struct SurfaceMaker {
  // Used as the parameter's name in test names and failure messages.
  const char* name;
  // Called once for each test, so no test sees another test's surface.
  std::function<std::unique_ptr<PrintSurface>()> make;
};

// Lets gtest print the parameter by name instead of dumping its bytes.
void PrintTo(const SurfaceMaker& maker, std::ostream* out) {
  *out << maker.name;
}

class SurfaceConformance : public ::testing::TestWithParam<SurfaceMaker> {
 protected:
  // Built from the current parameter as each test fixture is created.
  std::unique_ptr<PrintSurface> surface = GetParam().make();
};

// "déf" must advance X by the same amount as "abc", within one twip, because é counts as one
// character. Ending a line puts X back at 0 and moves Y down.
TEST_P(SurfaceConformance, PrintAdvancesOnTheLineOrEndsIt) {
  surface->SetCurrentX(567);
  surface->SetCurrentY(1134);
  surface->Print("abc", LineEnd::Stay);
  EXPECT_GT(surface->CurrentX(), 567);
  EXPECT_EQ(surface->CurrentY(), 1134);
  const float afterOne = surface->CurrentX();
  surface->Print("déf", LineEnd::Stay);
  EXPECT_NEAR(surface->CurrentX() - afterOne, afterOne - 567, 1.0) << "é is one character";
  surface->Print(" ", LineEnd::End);
  EXPECT_EQ(surface->CurrentX(), 0);
  EXPECT_GT(surface->CurrentY(), 1134);
}

// The cursor stays at the line's end point (100, 3000), and a new page puts it back at (0, 0).
TEST_P(SurfaceConformance, LineLeavesTheCursorAtItsEndAndPagesStartAtTheOrigin) {
  surface->SetDrawWidth(3);
  surface->Line(100, 200, 100, 3000);
  EXPECT_EQ(surface->CurrentX(), 100);
  EXPECT_EQ(surface->CurrentY(), 3000);
  surface->NewPage();
  EXPECT_EQ(surface->CurrentX(), 0);
  EXPECT_EQ(surface->CurrentY(), 0);
  surface->EndDoc();
}

// Each "Total" is five columns wide, so after two of them and the five-letter "Agées" X must be
// three times the first width.
TEST_P(SurfaceConformance, BoldAndAccentedTextKeepTheColumns) {
  surface->SetFontName("Courier New");
  surface->SetFontSize(10);
  surface->Print("Total", LineEnd::Stay);
  const float regular = surface->CurrentX();
  surface->SetFontBold(true);
  surface->Print("Total", LineEnd::Stay);
  EXPECT_NEAR(surface->CurrentX() - regular, regular, 0.5) << "bold is as wide";
  surface->SetFontBold(false);
  surface->Print("Agées", LineEnd::Stay);
  EXPECT_NEAR(surface->CurrentX(), 3 * regular, 0.5) << "an accented letter is one column";
  surface->EndDoc();
}

// Settings read back exactly as they were set, before anything is printed.
TEST_P(SurfaceConformance, KeepsTheFontAndPageSettings) {
  surface->SetFontName("Courier New");
  surface->SetFontSize(10);
  surface->SetFontBold(true);
  surface->SetOrientation(PrintSurface::kLandscape);
  EXPECT_EQ(surface->FontSize(), 10);
  EXPECT_TRUE(surface->FontBold());
  EXPECT_EQ(surface->Orientation(), PrintSurface::kLandscape);
}

// Where the real surfaces write: a file per test and process in the temporary folder, so
// that two test runs side by side (the plain and the sanitizer build) never share one.
std::filesystem::path OutputFile(const char* extension) {
  // Parameterized test names contain '/', which would otherwise make a subfolder instead of a file
  // name.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name) c = c == '/' ? '_' : c;
  return std::filesystem::path(::testing::TempDir()) /
         ("conformance-" + std::to_string(getpid()) + "-" + name + extension);
}

// The names "Recording", "Page" and "DotMatrix" become the test name suffixes through the last
// argument.
INSTANTIATE_TEST_SUITE_P(
    AllSurfaces, SurfaceConformance,
    ::testing::Values(SurfaceMaker{"Recording",
                                   [] { return std::make_unique<RecordingSurface>("PDF"); }},
                      SurfaceMaker{"Page",
                                   [] {
                                     return platform::PdfPageSurface(
                                         "PDF", platform::FileOutput(OutputFile(".pdf")));
                                   }},
                      SurfaceMaker{"DotMatrix",
                                   [] {
                                     return std::make_unique<platform::TextSurface>(
                                         "MATRIC", platform::FileOutput(OutputFile(".txt")),
                                         platform::TextFormat::File());
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// SetCurrentX(5 * kCharWidth) moves to the sixth column, so "é" follows five spaces. Text printed
// with Stay joins the next Print on the same line, and four Print calls are recorded.
TEST(RecordingSurfaceTest, RendersTextIntoCharacterColumns) {
  RecordingSurface surface("MATRIC");
  surface.Print("N° 1", LineEnd::Stay);
  surface.Print(":x", LineEnd::End);
  surface.SetCurrentX(5 * RecordingSurface::kCharWidth);
  surface.Print("é", LineEnd::End);
  surface.NewPage();
  surface.Print("p2", LineEnd::End);
  EXPECT_EQ(surface.PageText(0), (std::vector<std::string>{"N° 1:x", "     é"}));
  EXPECT_EQ(surface.PageText(1), (std::vector<std::string>{"p2"}));
  EXPECT_EQ(surface.CallsOf("Print").size(), 4u);
}

}  // namespace
}  // namespace talbreno::testing

/*
 * Tests that TextSurface lays printed text into a grid of character cells, kCellWidth wide and
 * kLineHeight tall, and writes the grid only at EndDoc. Positions round to the nearest cell and
 * line, later text overwrites earlier cells, and an unfinished or killed document leaves no file.
 * TextFormat::File writes UTF-8 with LF line ends and form feeds between pages.
 * TextFormat::Printer writes the named single-byte code page with CR LF and a form feed after
 * every page, and refuses characters the page lacks. Every surface in the fixture writes the same
 * run.txt in a scratch folder.
 */
#include "platform/TextSurface.h"

#include <gtest/gtest.h>

#include "platform/PrinterError.h"
#include "tests/platform/Scratch.h"

namespace talbreno::testing {
namespace {

using platform::FileOutput;
using platform::TextFormat;
using platform::TextSurface;

constexpr float kCell = TextSurface::kCellWidth;
constexpr float kLine = TextSurface::kLineHeight;

class TextSurfaceTest : public ::testing::Test {
 protected:
  TextSurface Surface(TextFormat format = TextFormat::File()) {
    // Each call makes a new surface on the same file. A later EndDoc replaces what an earlier one
    // wrote, which the loop over formats relies on.
    return TextSurface("MATRIC", FileOutput(file), std::move(format));
  }

  Scratch scratch;
  std::filesystem::path file = scratch / "run.txt";
};

TEST_F(TextSurfaceTest, RendersAPageIntoCharacterCells) {
  TextSurface surface = Surface();
  surface.Print(" ", LineEnd::End);
  surface.Print("Caisse", LineEnd::Stay);
  // Stay left X just after "Caisse", so this text continues on the same line from cell 6.
  surface.Print(std::string(3, ' ') + "Page : 1", LineEnd::End);
  surface.Print(std::string(7, '-'), LineEnd::End);
  surface.Print(":AB:CDE:", LineEnd::End);
  surface.SetCurrentY(1 * kLine + 40);     // back up, to the nearest line: the second
  surface.SetCurrentX(2 * kCell + 56.7f);  // the nearest cell: the third
  surface.Print("XY", LineEnd::End);
  surface.SetCurrentY(6 * kLine);
  surface.Print("Département N°", LineEnd::End);
  surface.EndDoc();
  EXPECT_EQ(ReadAll(file),
            " \n"
            "CaXYse   Page : 1\n"
            "-------\n"
            ":AB:CDE:\n"
            "\n"
            "\n"
            "Département N°\n");
}

TEST_F(TextSurfaceTest, SeparatesPagesWithFormFeeds) {
  TextSurface surface = Surface();
  surface.Print("one", LineEnd::End);
  surface.NewPage();
  EXPECT_EQ(surface.CurrentX(), 0);
  EXPECT_EQ(surface.CurrentY(), 0);
  surface.NewPage();
  surface.Print("three", LineEnd::Stay);
  surface.EndDoc();
  // The Stay print still gets its line end when the page is written. File format puts one form
  // feed between pages and none after the last, so the empty middle page shows as two adjacent
  // form feeds.
  EXPECT_EQ(ReadAll(file), "one\n\f\fthree\n");
}

TEST_F(TextSurfaceTest, EndsEveryProvisionalPageWithTheMark) {
  TextSurface surface = Surface(TextFormat::Printer("CP850"));
  // The mark is added as its own line at the end of every page, converted to the page's code page
  // like the text.
  surface.MarkProvisional("PROVISOIRE - non facturé");
  surface.Print("one", LineEnd::End);
  surface.NewPage();
  surface.Print("two", LineEnd::End);
  surface.EndDoc();
  EXPECT_EQ(ReadAll(file),
            "one\r\nPROVISOIRE - non factur\x82\r\n\f"
            "two\r\nPROVISOIRE - non factur\x82\r\n\f");
  // An empty mark turns the marking off.
  surface.MarkProvisional("");
  surface.SetCurrentY(0);
  surface.Print("three", LineEnd::End);
  surface.EndDoc();
  // A second EndDoc on the same surface replaces the file and carries no mark.
  EXPECT_EQ(ReadAll(file), "three\r\n\f");
  // The mark is checked against the code page when it is set, so the euro sign fails here before
  // any page is written.
  EXPECT_THROW(surface.MarkProvisional("5 €"), Error) << "refused when set, not at a page";
}

TEST_F(TextSurfaceTest, WritesThePrintersCodePageForARawQueue) {
  TextSurface surface = Surface(TextFormat::Printer("CP850"));
  surface.Print("é N°", LineEnd::End);
  surface.NewPage();
  surface.Print("à", LineEnd::End);
  surface.EndDoc();
  EXPECT_EQ(ReadAll(file), "\x82 N\xF8\r\n\f\x85\r\n\f");
}

TEST_F(TextSurfaceTest, RefusesACharacterTheCodePageLacks) {
  TextSurface surface = Surface(TextFormat::Printer("CP850"));
  try {
    surface.Print("5 €", LineEnd::End);
    FAIL() << "the euro sign has no place in CP850";
  } catch (const Error& error) {
    // A character outside the code page is a printer error, and its message names the character,
    // its code point and the page.
    EXPECT_EQ(error.Number(), platform::kErrPrinter);
    EXPECT_STREQ(error.what(), "the character \"€\" (U+20AC) has no place in code page CP850");
  }
  // The whole text is checked before any cell is filled, so a refused Print leaves the position
  // where it was.
  EXPECT_EQ(surface.CurrentX(), 0) << "nothing printed";
  EXPECT_THROW(platform::CodePage("NO-SUCH-PAGE"), Error);
  // Only known single-byte code pages are accepted.
  EXPECT_THROW(platform::CodePage("UTF-8"), Error) << "not single-byte";
}

// A control character of the text drawn would drive the printer (ESC @ resets it, FF ejects
// the sheet): each prints as "?", one column like the character, while the surface's own line
// ends and form feeds stay, in the file and in a raw queue's code page alike.
TEST_F(TextSurfaceTest, PrintsAStandInForEachControlCharacterOfTheText) {
  // Sixteen characters: A, ESC, @, B, FF, C, BEL, BS, D, NUL, E, DEL, U+0085 and U+009F (two UTF-8
  // bytes each), a colon and é. ESC, FF, BEL, BS, NUL, DEL and the two C1 controls each become
  // "?".
  const std::string text = std::string("A\x1b@B\fC\a\bD") + '\0' + "E\x7f\xC2\x85\xC2\x9F:é";
  const std::pair<TextFormat, std::string> cases[] = {
      {TextFormat::File(), "A?@B?C??D?E???:é\n\fX\n"},
      {TextFormat::Printer("CP850"), "A?@B?C??D?E???:\x82\r\n\fX\r\n\f"},
  };
  for (const auto& [format, expected] : cases) {
    TextSurface surface = Surface(format);
    surface.Print(text, LineEnd::Stay);
    // X counts characters, not bytes: é and the C1 controls take one cell each although they are
    // two bytes in UTF-8.
    EXPECT_EQ(surface.CurrentX(), 16 * kCell) << "one column each";
    // An empty End print closes the line that the Stay print left open.
    surface.Print("", LineEnd::End);
    surface.NewPage();
    surface.Print("X", LineEnd::End);
    surface.EndDoc();
    EXPECT_EQ(ReadAll(file), expected);
  }
}

TEST_F(TextSurfaceTest, DropsAnUnfinishedDocumentAndRefusesPositionsOffThePage) {
  {
    TextSurface surface = Surface();
    surface.Print("half", LineEnd::End);
    // Line index kMaxLines is off the page. Setting it is accepted; the Print there throws.
    surface.SetCurrentY(TextSurface::kMaxLines * kLine);
    EXPECT_THROW(surface.Print("far below", LineEnd::End), Error);
  }
  // The surface was destroyed without EndDoc, so neither the named file nor any work file remains.
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Folder()));
}

// A run whose document lacks a statement drops it: nothing under the file's name, no work
// file, and the surface's next document is whole and holds nothing of the dropped one.
TEST_F(TextSurfaceTest, KillDocDropsTheDocumentAndTheNextOneStartsClean) {
  TextSurface surface = Surface();
  surface.Print("dropped", LineEnd::End);
  surface.NewPage();
  surface.Print("dropped too", LineEnd::End);
  // KillDoc throws away both pages at once.
  surface.KillDoc();
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Folder()));
  surface.Print("kept", LineEnd::End);
  surface.EndDoc();
  // Only the text printed after KillDoc is written.
  EXPECT_EQ(ReadAll(file), "kept\n");
}

}  // namespace
}  // namespace talbreno::testing

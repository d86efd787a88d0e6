#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/Checks.h"
#include "app/ConsoleUtility.h"
#include "app/ExitCode.h"
#include "app/ItemJson.h"
#include "app/Printers.h"
#include "run/Checks.h"

namespace talbreno::testing {
namespace {

using app::BadInput;
using ::testing::HasSubstr;

// The message of the BadInput that check throws, or "" when it passes.
template <class Check>
std::string Refusal(Check&& check) {
  try {
    check();
    return "";
  } catch (const run::Refused& refused) {
    return app::Worded(refused.refusal());
  } catch (const BadInput& bad) {
    return bad.what();
  }
}

TEST(ChecksTest, PeriodsAreSixDigitsWithAMonth) {
  for (const char* good : {"200206", "199901", "200012"}) {
    EXPECT_EQ(Refusal([&] { run::CheckPeriod(good); }), "") << good;
  }
  for (const char* bad : {"200200", "200213", "20026", "2002061", "2002-6", "", "20O206"}) {
    EXPECT_THAT(Refusal([&] { run::CheckPeriod(bad); }), HasSubstr("is not YYYYMM")) << bad;
  }
}

TEST(ChecksTest, CodesAreOneWordWithoutQuotesOrMarks) {
  EXPECT_EQ(Refusal([] { run::CheckCode(run::Code::kEntity, "55"); }), "");
  EXPECT_EQ(Refusal([] { run::CheckCode(run::Code::kFund, "CRAMNÉ"); }), "") << "accents are text";
  EXPECT_EQ(Refusal([] { run::CheckCode(run::Code::kEntity, ""); }), "entity is empty");
  EXPECT_EQ(Refusal([] { run::CheckCode(run::Code::kEntity, "5 5"); }),
            "entity \"5 5\" holds a blank");
  EXPECT_EQ(Refusal([] { run::CheckCode(run::Code::kActivity, "A\"M"); }),
            "activity \"A\"M\" holds a double quote");
  for (const char* marked : {"A\xFC", "A\xFD", "\xFE"}) {
    EXPECT_THAT(Refusal([&] { run::CheckCode(run::Code::kFund, marked); }),
                HasSubstr("holds a multi-value mark byte"));
  }
  EXPECT_EQ(Refusal([] { run::CheckFunds({}); }),
            "no fund given: name one to four with --fund CODE");
  EXPECT_EQ(Refusal([] { run::CheckFunds({"A", "B", "C", "D"}); }), "");
}

TEST(PrintersTest, ResolvesANameFirstThenAnIndex) {
  const std::vector<std::string> names = {"Page", "7", "PDF", "MATRIC"};
  EXPECT_EQ(app::ResolvePrinter(names, "PDF"), 2);
  EXPECT_EQ(app::ResolvePrinter(names, "MATRIC"), 3);
  EXPECT_EQ(app::ResolvePrinter(names, "0"), 0);
  EXPECT_EQ(app::ResolvePrinter(names, "7"), 1) << "a queue named 7 wins over index 7";
  EXPECT_EQ(app::ResolvePrinter(names, "3"), 3);
  for (const char* unknown : {"pdf", "4", "-1", "", "1x", "Page "}) {
    EXPECT_EQ(Refusal([&] { app::ResolvePrinter(names, unknown); }),
              std::string("unknown printer \"") + unknown +
                  "\": the printers are 0 Page, 1 7, 2 PDF, 3 MATRIC");
  }
  EXPECT_THAT(Refusal([] {
                app::ResolvePrinter({"PDF", "PDF", "MATRIC"}, "PDF");
              }),
              HasSubstr("is given to several printers; choose by index"));
}

class ConsoleUtilityTest : public ::testing::Test {
 protected:
  std::string Choose(bool interactive, std::optional<std::int16_t> chosen = std::nullopt) {
    console.interactive = interactive;
    app::ConsoleUtility utility({"Page", "MATRIC_RAW", "PDF", "MATRIC"}, 0, chosen, console);
    return utility.ChoosePrinter("");
  }

  std::istringstream in;
  std::ostringstream out, err;
  app::Console console{in, out, err};
};

TEST_F(ConsoleUtilityTest, TheGivenPrinterIsChosenWithoutAsking) {
  EXPECT_EQ(Choose(true, 2), "2");
  EXPECT_EQ(err.str(), "");
}

TEST_F(ConsoleUtilityTest, WithoutATerminalNoneIsChosenAndItSaysSo) {
  in.str("1\n");
  EXPECT_EQ(Choose(false), "-1");
  EXPECT_THAT(err.str(), HasSubstr("no printer chosen"));
}

TEST_F(ConsoleUtilityTest, TheMenuAsksUntilAnAnswerNamesAPrinterByNumberOrName) {
  struct Case {
    const char* answers;
    const char* chosen;
  };
  const Case cases[] = {{"9\nPDFX\n 3 \n", "3"}, {"PDF\n", "2"}, {"\n", "0"}};
  for (const Case& c : cases) {
    in.clear();
    in.str(c.answers);
    err.str("");
    EXPECT_EQ(Choose(true), c.chosen) << c.answers;
  }
  in.clear();
  in.str("9\nPDFX\n 3 \n");
  err.str("");
  Choose(true);
  EXPECT_THAT(err.str(), HasSubstr("  0  Page (page, default)\n  1  MATRIC_RAW (dot-matrix)\n"));
  EXPECT_THAT(err.str(), HasSubstr("(Enter: Page, q: none)"));
  EXPECT_THAT(err.str(), HasSubstr("unknown printer \"9\": the printers are"));
  EXPECT_THAT(err.str(), HasSubstr("unknown printer \"PDFX\""));
}

TEST_F(ConsoleUtilityTest, QOrTheEndOfInputCancels) {
  for (const char* answers : {"q\n1\n", ""}) {
    in.clear();
    in.str(answers);
    EXPECT_EQ(Choose(true), "-1") << answers;
  }
}

// A printer the run cannot take (a file printer whose file is there already) is refused at
// the menu, which asks again.
TEST_F(ConsoleUtilityTest, APrinterTheRunRefusesIsAskedAgain) {
  console.interactive = true;
  in.str("PDF\nMATRIC\n");
  app::ConsoleUtility utility({"Page", "MATRIC_RAW", "PDF", "MATRIC"}, 0, std::nullopt, console,
                              [](std::size_t index) {
                                if (index == 2) throw app::BadInput("output juin.pdf exists");
                              });
  EXPECT_EQ(utility.ChoosePrinter(""), "3");
  EXPECT_THAT(err.str(), HasSubstr("output juin.pdf exists\n"));
}

TEST_F(ConsoleUtilityTest, DayNumbersAreTheDatabases) {
  app::ConsoleUtility utility({"PDF"}, 0, std::nullopt, console);
  EXPECT_EQ(utility.DateToNumber("01/01/2002"), "12420");
  EXPECT_EQ(utility.DateToNumber("31/12/1967"), "0");
  EXPECT_ANY_THROW(utility.DateToNumber("31/02/2002"));
}

TEST(ItemJsonTest, ItemsGoOutAndComeBackWhole) {
  struct Case {
    std::string text;
    std::string json;
    // false: a control character, which the export writes and the import refuses
    bool imports = true;
  };
  const Case cases[] = {
      {"", R"({"file":"F","key":"K","attributes":[]})"},
      {"un", R"({"file":"F","key":"K","attributes":["un"]})"},
      {"a\xFE\xFE"
       "c",
       R"({"file":"F","key":"K","attributes":["a","","c"]})"},
      {"a\xFD"
       "b\xFE"
       "c",
       R"({"file":"F","key":"K","attributes":[["a","b"],"c"]})"},
      {"a\xFD", R"({"file":"F","key":"K","attributes":[["a",""]]})"},
      {"x\xFCy", R"({"file":"F","key":"K","attributes":[[["x","y"]]]})"},
      {"x\xFCy\xFDz", R"({"file":"F","key":"K","attributes":[[["x","y"],"z"]]})"},
      {"Zoé \"N°\"", R"({"file":"F","key":"K","attributes":["Zoé \"N°\""]})"},
      {"tab\there\x01\x7F\\", R"({"file":"F","key":"K","attributes":["tab\there\u0001\\"]})",
       false},
      {"\xF0\x9F\x98\x80\b\f\n\r\x1F", R"({"file":"F","key":"K","attributes":["😀\b\f\n\r\u001f"]})",
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::ItemToJson({"F", "K", c.text}).dump(), c.json);
    std::string written;
    EXPECT_TRUE(app::WriteItemJson(written, "F", "K", c.text));
    EXPECT_EQ(written, c.json) << "the export's own writer";
    if (!c.imports) {
      EXPECT_THROW(app::ItemFromJson(c.json), BadInput) << c.json;
      continue;
    }
    const app::JsonItem back = app::ItemFromJson(c.json);
    EXPECT_EQ(back.file, "F");
    EXPECT_EQ(back.key, "K");
    EXPECT_EQ(back.text, c.text) << c.json;
  }
}

// Text that is not UTF-8 is refused by the export's writer exactly where the JSON library
// refuses it, and leaves nothing half written.
TEST(ItemJsonTest, TextThatIsNotUtf8IsRefusedWhole) {
  const char* const texts[] = {"\xC3(",
                               "\xC0\xAF",
                               "\xED\xA0\x80",
                               "\xF4\x90\x80\x80",
                               "ok\xFE"
                               "bad\xFF",
                               "\xE2\x82"};
  for (const char* text : texts) {
    EXPECT_THROW(app::ItemToJson({"F", "K", text}).dump(), nlohmann::json::type_error) << text;
    std::string written = "before";
    EXPECT_FALSE(app::WriteItemJson(written, "F", "K", text));
    EXPECT_EQ(written, "before");
  }
  std::string written;
  EXPECT_FALSE(app::WriteItemJson(written, "F", "K\xFF", ""));
  EXPECT_TRUE(written.empty());
}

TEST(ItemJsonTest, ALineThatIsNotAnItemSaysWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not JSON"},
      {R"({"file":"F","key":"K","attributes":[1e999]})", "not JSON: "},
      {"[]", "not a JSON object"},
      {R"({"key":"K","attributes":[]})", "no \"file\" member"},
      {R"({"file":"F","attributes":[]})", "no \"key\" member"},
      {R"({"file":"F","key":"K"})", "no \"attributes\" member"},
      {R"({"file":"F","key":"","attributes":[]})", "\"key\" is empty"},
      {R"({"file":1,"key":"K","attributes":[]})", "\"file\" is not a text"},
      {R"({"file":"F","key":"K","attributes":"a"})", "\"attributes\" is not an array"},
      {R"({"file":"F","key":"K","attributes":[1]})",
       "attribute 1 is neither a text nor an array of values"},
      {R"({"file":"F","key":"K","attributes":["a",[null]]})",
       "attribute 2 value 1 is neither a text nor an array of texts"},
      {R"({"file":"F","key":"K","attributes":[[["a",2]]]})",
       "attribute 1 value 1 holds a subvalue that is not a text"},
      {R"({"file":"F","key":"K","attributes":[],"atributes":[]})", "unknown member \"atributes\""},
  };
  for (const auto& [line, message] : cases) {
    EXPECT_THAT(Refusal([&] { app::ItemFromJson(line); }), HasSubstr(message)) << line;
  }
}

}  // namespace
}  // namespace talbreno::testing

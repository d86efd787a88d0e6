#include <gtest/gtest.h>

#include <stdexcept>

#include "orbalink/Orbalink.h"
#include "tests/orbalink/Helpers.h"
#include "tests/support/BothStores.h"

namespace orbalink {
namespace {

using namespace orbalink::testing;
using Arguments = std::vector<std::string>;

std::string ProgramRequest(const std::string& line) {
  talbreno::DynamicArray request;
  request.SetValue(1, "P");
  request.SetValue(2, line);
  return request.Value();
}

class ExecuteTest : public talbreno::testing::BothStoresTest {
 protected:
  void SetUp() override {
    BothStoresTest::SetUp();
    if (IsSkipped()) return;
    store_ = place().Open();
    store_->CreateFile("TEMPO");
    store_->RegisterProgram(
        "ECHO", [this](Store&, const Arguments& arguments, std::vector<std::string>& messages) {
          received_ = arguments;
          messages = {"done", "twice"};
        });
    // Writes one item per argument, then fails when an argument says so.
    store_->RegisterProgram(
        "WRITER", [](Store& store, const Arguments& arguments, std::vector<std::string>&) {
          auto tempo = store.OpenFile("TEMPO");
          for (const std::string& argument : arguments) {
            if (argument == "FAIL") throw std::runtime_error("asked to fail");
            if (argument == "INNER") {
              std::int32_t status = 0;
              try {
                store.Execute(ProgramRequest("WRITER NESTED FAIL"), "", status);
              } catch (const talbreno::DbError&) {
              }
              continue;
            }
            tempo->Write(argument, "written");
          }
        });
  }

  std::shared_ptr<talbreno::DynamicArray> Run(const std::string& request) {
    std::int32_t status = 0;
    return store_->Execute(request, "", status);
  }

  bool Exists(const std::string& key) {
    return ErrorOf([&] { store_->OpenFile("TEMPO")->Read(key); }) == 0;
  }

  std::shared_ptr<Store> store_;
  Arguments received_;
};
TALBRENO_ON_BOTH_STORES(ExecuteTest);

TEST_P(ExecuteTest, ArgumentPositionsKeepEmptyFields) {
  struct Case {
    std::string line;
    Arguments arguments;
  };
  const Case cases[] = {
      {"ECHO USER1 E1 200612 C1 C2  ", {"USER1", "E1", "200612", "C1", "C2", "", ""}},
      {"ECHO USER1  200612 C1 C2 C3 C4", {"USER1", "", "200612", "C1", "C2", "C3", "C4"}},
      {"ECHO", {}},
      {"ECHO ", {""}},
  };
  for (const Case& c : cases) {
    auto answer = Run(ProgramRequest(c.line));
    EXPECT_EQ(received_, c.arguments) << '"' << c.line << '"';
    EXPECT_EQ(answer->Value(1), "0");
    EXPECT_EQ(answer->Value(2, 2), "twice");
  }
}

TEST_P(ExecuteTest, DateFormatSwitchesTheSessionToDayMonthYear) {
  EXPECT_EQ(store_->SessionDateFormat(), DateFormat::kMonthDayYear);
  EXPECT_EQ(Run("DATE.FORMAT")->Value(1), "0");
  EXPECT_EQ(store_->SessionDateFormat(), DateFormat::kDayMonthYear);
}

TEST_P(ExecuteTest, UnknownProgramsAndRequestsAreClearErrors) {
  std::string message;
  std::int32_t status = 0;
  EXPECT_EQ(ErrorOf([&] { store_->Execute(ProgramRequest("NOPE A B"), "", status); }, &message),
            talbreno::kErrUnknownProgram);
  EXPECT_NE(message.find("no server program named \"NOPE\""), std::string::npos) << message;
  EXPECT_EQ(static_cast<std::uint32_t>(status), talbreno::kErrUnknownProgram);
  EXPECT_EQ(ErrorOf([&] { Run(ProgramRequest(" ECHO")); }), talbreno::kErrUnknownProgram);
  EXPECT_EQ(ErrorOf([&] { Run("LIST TEMPO"); }, &message), talbreno::kErrNotSupported);
  EXPECT_NE(message.find("LIST TEMPO"), std::string::npos) << message;
  EXPECT_EQ(ErrorOf([&] { Run("DATE.FORMAT "); }), talbreno::kErrNotSupported);
  EXPECT_EQ(ErrorOf([&] { store_->RegisterProgram("ECHO", {}); }), talbreno::kErrBadName);
  EXPECT_EQ(ErrorOf([&] { store_->RegisterProgram("TWO WORDS", {}); }), talbreno::kErrBadName);
}

TEST_P(ExecuteTest, AFailingProgramLeavesNothingWritten) {
  std::string message;
  EXPECT_EQ(ErrorOf([&] { Run(ProgramRequest("WRITER K1 K2 FAIL")); }, &message),
            talbreno::kErrProgramFailed);
  EXPECT_NE(message.find("WRITER failed"), std::string::npos) << message;
  EXPECT_NE(message.find("asked to fail"), std::string::npos) << message;
  EXPECT_FALSE(Exists("K1"));
  EXPECT_FALSE(Exists("K2"));

  Run(ProgramRequest("WRITER K1 INNER K2"));
  EXPECT_TRUE(Exists("K1"));
  EXPECT_TRUE(Exists("K2"));
  EXPECT_FALSE(Exists("NESTED")) << "a nested program that failed is undone alone";
}

TEST(DayNumberTest, AnchorsAndImpossibleDates) {
  const std::pair<const char*, const char*> days[] = {
      {"31/12/1967", "0"},     {"01/01/1968", "1"},     {"30/12/1967", "-1"},
      {"01/01/2002", "12420"}, {"29/02/2000", "11748"}, {"28/02/2001", "12113"},
  };
  for (const auto& [date, number] : days) EXPECT_EQ(DateToDayNumber(date), number) << date;
  for (const char* bad : {"29/02/2001", "31/04/2002", "00/01/2002", "01/13/2002", "1/1/2002",
                          "01-01-2002", "", "aa/bb/cccc", "01/01/2002 ", "-1/01/2002"}) {
    std::string message;
    EXPECT_EQ(ErrorOf([&] { DateToDayNumber(bad); }, &message), talbreno::kErrInvalidArgument)
        << bad;
    EXPECT_NE(message.find(std::string("\"") + bad + "\""), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace orbalink

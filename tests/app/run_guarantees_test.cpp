#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "base/Text.h"
#include "data/WorkItems.h"
#include "orbalink/Orbalink.h"
#include "platform/SystemUserName.h"
#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"

// What a run guarantees whatever happens beside it: one run of a login at a time, a busy
// database reported as a failure, reprints of exactly the run's statements.
namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;

// A talbreno process started in the background, its streams kept in files.
class Background {
 public:
  Background(const std::filesystem::path& folder, const std::vector<std::string>& args,
             const std::string& name)
      : out_(folder / (name + ".out")), err_(folder / (name + ".err")) {
    pid_ = fork();
    if (pid_ != 0) return;
    if (chdir(folder.c_str()) != 0) _exit(127);
    Redirect(0, "/dev/null", O_RDONLY);
    Redirect(1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    Redirect(2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<char*> argv{const_cast<char*>(TALBRENO_COMMAND)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(TALBRENO_COMMAND, argv.data());
    _exit(127);
  }

  CommandResult Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out_), ReadAll(err_)};
  }

  std::string ErrorsSoFar() const { return ReadAll(err_); }

 private:
  static void Redirect(int fd, const char* path, int flags) {
    const int opened = open(path, flags, 0644);
    if (opened < 0 || dup2(opened, fd) < 0) _exit(127);
    close(opened);
  }

  std::filesystem::path out_;
  std::filesystem::path err_;
  pid_t pid_ = -1;
};

class RunGuaranteesTest : public DemoFixture {
 protected:
  RunGuaranteesTest() { UseDemo(); }

  std::filesystem::path Database() const { return scratch / "run.db"; }

  static std::vector<std::string> Print(const std::string& output,
                                        const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"print",    "--db",      "run.db", "--period", "200206",
                                  "--entity", "55",        "--fund", "CRAMNE",   "--fund",
                                  "MSA55",    "--printer", "PDF",    "--output", output};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // The keys a selection sentence over file answers, in its order.
  std::vector<std::string> Keys(const std::string& file, const std::string& sentence) {
    const auto store = orbalink::Open(Database().string());
    DynamicArray query;
    query.SetValue(1, sentence);
    query.SetValue(2, file);
    query.SetValue(3, "0");
    std::int32_t status = 0;
    const auto answer = store->Select(query.Value(), "", status);
    std::vector<std::string> keys;
    for (long row = 1; row <= answer->DCount(); ++row) keys.push_back(answer->Value(row, 1));
    return keys;
  }

  std::set<std::string> Unbilled() {
    const auto keys = Keys("FACTURORG", "SSELECT FACTURORG AVEC 10 = \"\"");
    return {keys.begin(), keys.end()};
  }

  static std::string User() { return text::UCase(platform::SystemUserName()); }
};

TEST_F(RunGuaranteesTest, ASecondRunOfTheLoginWaitsThenRefusesAndBillsNothing) {
  const std::set<std::string> before = Unbilled();
  {
    const auto held =
        orbalink::Open(Database().string())->LockLogin(User(), std::chrono::seconds(0), {});
    const CommandResult result = RunTalbreno(scratch.Folder(), Print("out.pdf", {"--wait", "1"}));
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_THAT(result.err, HasSubstr("is in progress; waiting up to 1 s for it to end\n"));
    EXPECT_TRUE(
        result.err.ends_with("is still in progress after 1 s; try again once it has "
                             "ended\n"))
        << result.err;
    EXPECT_EQ(Unbilled(), before);
    EXPECT_FALSE(std::filesystem::exists(scratch / "out.pdf"));
  }
  const CommandResult after = RunTalbreno(scratch.Folder(), Print("out.pdf"));
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

// Two identical runs let go at the same moment: one bills and prints everything, the other
// finds nothing, and the document of the first is whole whatever the second did.
TEST_F(RunGuaranteesTest, TwoRunsAtOnceBillEveryInvoiceOnceAndOnPaper) {
  const std::set<std::string> before = Unbilled();
  // Held while both start, so that both are waiting when it is let go.
  auto held = orbalink::Open(Database().string())->LockLogin(User(), std::chrono::seconds(0), {});
  Background first(scratch.Folder(), Print("out.pdf", {"--wait", "60"}), "first");
  Background second(scratch.Folder(), Print("out.pdf", {"--wait", "60"}), "second");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((first.ErrorsSoFar().find("waiting") == std::string::npos ||
          second.ErrorsSoFar().find("waiting") == std::string::npos) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  held.reset();
  const std::vector<CommandResult> results{first.Wait(), second.Wait()};
  std::multiset<int> codes;
  for (const CommandResult& result : results) codes.insert(result.exitCode);
  EXPECT_EQ(codes, (std::multiset<int>{0, 1})) << results[0].err << results[1].err;

  const std::string text = RunTool("pdftotext -layout '" + (scratch / "out.pdf").string() + "' -");
  const std::set<std::string> after = Unbilled();
  std::size_t billed = 0;
  for (const std::string& key : before) {
    if (after.count(key) > 0) continue;
    ++billed;
    EXPECT_THAT(text, HasSubstr(key + " ")) << "billed but not on paper";
  }
  EXPECT_GT(billed, 0u);
  EXPECT_EQ(RunTalbreno(scratch.Folder(), Print("again.pdf")).exitCode, 1);
}

// Another process in the middle of a write: the run waits its bounded time, then fails and
// says why, instead of reporting that there is nothing to print.
TEST_F(RunGuaranteesTest, ABusyDatabaseIsAFailureNotNothingToPrint) {
  const std::set<std::string> before = Unbilled();
  const auto other = orbalink::Open(Database().string());
  CommandResult result;
  other->InTransaction([&] {
    other->OpenFile("TEMPO")->Write("OTHER", "busy");
    result = RunTalbreno(scratch.Folder(), Print("out.pdf"));
  });
  EXPECT_EQ(result.exitCode, 3) << result.err;
  const std::string last = result.err.substr(result.err.rfind("talbreno:"));
  EXPECT_THAT(last, HasSubstr("locked")) << result.err;
  EXPECT_THAT(result.err, ::testing::Not(HasSubstr("Aucun bordereau")));
  EXPECT_EQ(Unbilled(), before);
  EXPECT_FALSE(std::filesystem::exists(scratch / "out.pdf"));
}

// Without an activity a reprint gives back the whole run, every activity, in the order of
// the first printing: the same document. With one, that activity's statements only.
TEST_F(RunGuaranteesTest, AReprintWithoutActivityGivesBackTheWholeRun) {
  const auto run = [&](const std::string& command, const std::string& output,
                       const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = Print(output, more);
    args[0] = command;
    args[args.size() - more.size() - 3] = "MATRIC";
    return RunTalbreno(scratch.Folder(), args);
  };
  const CommandResult first = run("print", "first.txt");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const CommandResult again = run("reprint", "again.txt");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out.substr(0, again.out.find(" to ")),
            first.out.substr(0, first.out.find(" to ")));
  EXPECT_EQ(ReadAll(scratch / "again.txt"), ReadAll(scratch / "first.txt"));

  const CommandResult am = run("reprint", "am.txt", {"--activity", "AM"});
  ASSERT_EQ(am.exitCode, 0) << am.err;
  const std::string text = ReadAll(scratch / "am.txt");
  EXPECT_THAT(text, HasSubstr("AIDE MÉNAGÈRE"));
  EXPECT_THAT(text, ::testing::Not(HasSubstr("AUXILIAIRE DE VIE")));
  EXPECT_LT(text.size(), ReadAll(scratch / "first.txt").size());
}

// A run killed while printing leaves its work list in TEMPO. A reprint for other funds, entity
// or period prints none of it; one for that run prints it again.
TEST_F(RunGuaranteesTest, AReprintNeverPrintsAnotherRunsLeftoverList) {
  const CommandResult first = RunTalbreno(scratch.Folder(), Print("first.pdf"));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  DynamicArray list;
  for (const std::string& key :
       Keys("ARCHIVEBORDCAISSE", "SSELECT ARCHIVEBORDCAISSE AVEC 0 = \"55]\"")) {
    list.SetValue(1, list.DCount(1) + 1, key);
  }
  orbalink::Open(Database().string())
      ->OpenFile("TEMPO")
      ->Write(talbreno::workitems::StatementListKey(User()), list.Value());
  const CommandResult other = RunTalbreno(
      scratch.Folder(), {"reprint", "--db", "run.db", "--period", "200112", "--entity", "55",
                         "--fund", "ORGANIC", "--printer", "PDF", "--output", "other.pdf"});
  EXPECT_EQ(other.exitCode, 1) << other.err;
  EXPECT_FALSE(std::filesystem::exists(scratch / "other.pdf"));

  std::vector<std::string> same = Print("same.pdf");
  same[0] = "reprint";
  const CommandResult again = RunTalbreno(scratch.Folder(), same);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out.substr(0, again.out.find('(')), first.out.substr(0, first.out.find('(')));
}

}  // namespace
}  // namespace talbreno::testing

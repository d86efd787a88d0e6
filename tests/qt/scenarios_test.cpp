/*
 * Each ScenarioTest case pairs a store kind with a Scenario and runs it three times, once per
 * host: Library, CommandLine and Widget. Through gives each run a fresh demo store from Prepare.
 * It reduces the run to a Record: the outcome kind, the statements, the invoices billed, a digest
 * of the run's files and any error number. Prepare applies the scenario's edits, may make a first
 * printing, and wraps the store in one of the failing databases. The library's record must match
 * the scenario's expected kind. The command line's and the widget's records must equal the
 * library's, except that the command line takes the library's error number.
 */
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "app/ConsolePlatform.h"
#include "app/ExitCode.h"
#include "app/StatementRun.h"
#include "base/Text.h"
#include "data/DatabaseWrapper.h"
#include "data/DbError.h"
#include "platform/PrinterCollection.h"
#include "platform/SystemUserName.h"
#include "run/Runner.h"
#include "server/Server.h"
#include "tests/platform/Scratch.h"
#include "tests/qt/WidgetFixture.h"
#include "tests/support/BothStores.h"
#include "tests/support/Unbilled.h"

// One table of runs made through each host (the run library in this process, the command
// line's host, the widget), on each store: every host must end each run the same way and leave
// the same items behind.
namespace talbreno::qt::testing {
namespace {

using talbreno::testing::StoreKind;
using talbreno::testing::StorePlace;
using talbreno::testing::Unbilled;
using Kind = run::OutcomeKind;

// The archive generation runs and keeps what it wrote, then the storage fails under the
// commit as far as the caller can tell.
class CommitFailsDatabase : public DatabaseWrapper {
 public:
  using DatabaseWrapper::DatabaseWrapper;
  // The wrapped Execute runs first, so what the request wrote stays written before the throw; the
  // answer and status are then lost to the caller.
  std::shared_ptr<DynamicArray> Execute(const std::string& request, const std::string& option,
                                        std::int32_t& status) override {
    auto answer = DatabaseWrapper::Execute(request, option, status);
    // Only a request whose first field is "P" throws; every other request passes through
    // unchanged.
    if (DynamicArray(request).Value(1) == "P") {
      throw DbError(kErrCommitUnknown, "the disk failed while keeping the run");
    }
    return answer;
  }
};

// The second statement the run archived cannot be read back (a server lost, a damaged
// record): the run bills all, prints the others, and must deliver none of them.
class UnreadableStatementDatabase : public DatabaseWrapper {
 public:
  using DatabaseWrapper::DatabaseWrapper;
  // Only ARCHIVEBORDCAISSE is wrapped; every other file is returned as the store opened it.
  std::shared_ptr<File> OpenFile(const std::string& name) override {
    auto file = DatabaseWrapper::OpenFile(name);
    if (name != "ARCHIVEBORDCAISSE") return file;
    return std::make_shared<SecondReadFails>(file);
  }

 private:
  class SecondReadFails : public FileWrapper {
   public:
    using FileWrapper::FileWrapper;
    std::shared_ptr<Record> Read(const std::string& key) override {
      // The count belongs to one opened file: reads 1 and 3 onward pass, only read 2 throws, and a
      // new OpenFile starts again from zero.
      if (++reads_ == 2) throw DbError(kErrStorage, "the record of " + key + " cannot be read");
      return FileWrapper::Read(key);
    }

   private:
    int reads_ = 0;
  };
};

// The defaults make the Normal run (period 200206, entity 55, funds CRAMNE and MSA55, a printer
// chosen, printed expected). Each table entry changes only the fields it names, in declaration
// order as designated initializers require.
struct Scenario {
  const char* name;
  std::string period = "200206";
  std::string entity = "55";
  std::vector<std::string> funds = {"CRAMNE", "MSA55"};
  bool reprint = false;
  bool preview = false;
  bool printsAfterPreview = false;
  bool choosesPrinter = true;
  bool billedBefore = false;  // a first printing of the same run was made before
  bool lockHeld = false;      // another run of the login holds its lock
  bool registered = true;     // the archive generation is registered
  bool commitFails = false;
  bool statementUnreadable = false;
  const char* changeoverDay = nullptr;  // CONSTANTESPAIE's, when the scenario sets it
  std::string secondSignatory = {};     // TABLES DEPARTEMENT's, when given
  Kind expected = Kind::kPrinted;
};

// 17 scenarios, each also run on both stores by the instantiation below.
const Scenario kScenarios[] = {
    {.name = "Normal"},
    {.name = "YearTooLate", .period = "209906", .expected = Kind::kRefused},
    {.name = "YearTooEarly", .period = "190006", .expected = Kind::kRefused},
    {.name = "OtherEntity", .entity = "56", .expected = Kind::kRefused},
    {.name = "EntityWithABlank", .entity = "5 5", .expected = Kind::kRefused},
    {.name = "NotAPayingFund", .funds = {"XX"}, .expected = Kind::kRefused},
    // Printed from column 76, it would end past column 132.
    {.name = "SignatoryPastThePage",
     .secondSignatory = std::string(58, 'S'),
     .expected = Kind::kRefused},
    {.name = "LockHeld", .lockHeld = true, .expected = Kind::kFailed},
    {.name = "SecondRun", .billedBefore = true, .expected = Kind::kNothingToPrint},
    {.name = "Reprint", .reprint = true, .billedBefore = true},
    {.name = "Preview", .preview = true, .expected = Kind::kPreviewed},
    {.name = "PreviewThenPrint", .preview = true, .printsAfterPreview = true},
    {.name = "NoPrinterChosen", .choosesPrinter = false, .expected = Kind::kNoPrinter},
    {.name = "GenerationNotRegistered", .registered = false, .expected = Kind::kFailed},
    {.name = "CommitFails", .commitFails = true, .expected = Kind::kFailed},
    {.name = "StatementUnreadable", .statementUnreadable = true, .expected = Kind::kFailed},
    {.name = "ChangeoverUnreadable", .changeoverDay = "abc", .expected = Kind::kRefused},
};

// What a run comes to, whichever host made it.
struct Record {
  // The kinds a host's outcome is mapped to; Record{} leaves it value-initialized until a host
  // sets it.
  Kind kind;
  int statements;                      // printed or previewed
  int billed;                          // invoices billed by the run
  std::string digest;                  // the run's files afterwards
  std::optional<std::uint32_t> error;  // where the host says it

  // The defaulted comparison covers all five fields, so hosts must agree byte for byte on the
  // digest and on whether an error was given.
  bool operator==(const Record&) const = default;
};

// Prints the digest's length, not its text, so a mismatch message stays short; a missing error
// shows as "-".
std::ostream& operator<<(std::ostream& out, const Record& record) {
  return out << "kind " << static_cast<int>(record.kind) << ", " << record.statements
             << " statements, " << record.billed << " billed, error "
             << (record.error ? std::to_string(*record.error) : "-") << ", digest "
             << record.digest.size() << " bytes";
}

// Every item of the files a run writes, "file/key=body" a line.
std::string Digest(Database& database) {
  // For each file the query's fields are the SSELECT command, the file name and "0"; the status it
  // returns is not checked.
  std::string digest;
  for (const char* file : {"ARCHIVEBORDCAISSE", "FACTURORG", "TEMPO", "NUMEROFACT"}) {
    DynamicArray query;
    query.SetValue(1, std::string("SSELECT ") + file);
    query.SetValue(2, file);
    query.SetValue(3, "0");
    std::int32_t status = 0;
    const auto keys = database.Select(query.Value(), "", status);
    // A file with no keys adds nothing and is not opened.
    if (keys->Value().empty()) continue;
    const auto opened = database.OpenFile(file);
    // Rows run from 1 to DCount inclusive; the digest follows the key order Select returns.
    for (long row = 1; row <= keys->DCount(); ++row) {
      const std::string key = keys->Value(row, 1);
      digest += std::string(file) + "/" + key + "=" + opened->Read(key)->Value() + "\n";
    }
  }
  return digest;
}

class FakeQueues : public platform::Spooler {
 public:
  // One queue named Laser and a Submit that drops the job: a host can print to a queue without
  // anything leaving the test.
  std::vector<platform::Destination> Destinations() override { return {{"Laser", true}}; }
  void Submit(const std::string&, const std::filesystem::path&, const std::string&, bool) override {
  }
};

// The run library's host, as a test drives it.
class TestHost : public run::Host {
 public:
  explicit TestHost(bool printsAfterPreview) : printsAfterPreview_(printsAfterPreview) {}
  // The destination of a printer is just its number as text.
  std::string Destination(std::int16_t printer) const override { return std::to_string(printer); }
  // The same answer for every outcome: the scenario's flag.
  bool PrintsAfterPreview(const run::Outcome&) override { return printsAfterPreview_; }

 private:
  bool printsAfterPreview_;
};

class ScenarioTest : public ::testing::TestWithParam<std::tuple<StoreKind, Scenario>> {
 protected:
  const Scenario& scenario() const { return std::get<1>(GetParam()); }
  StoreKind kind() const { return std::get<0>(GetParam()); }

  // A fresh demo in a place of its own, as the scenario wants it before the run.
  std::shared_ptr<Database> Prepare(StorePlace& place) {
    // Each call builds a new demo of 12 beneficiaries in its own place, so the three hosts start
    // from equal stores.
    server::DemoOptions options;
    options.beneficiaries = 12;
    auto store = place.Open();
    server::BuildDemoDatabase(*store, options);
    server::RegisterPrograms(*store);
    // Field 9 of CONSTANTESPAIE's record "1" is overwritten; "abc" is the value that makes
    // ChangeoverUnreadable refused.
    if (scenario().changeoverDay != nullptr) {
      const auto constants = store->OpenFile("CONSTANTESPAIE");
      DynamicArray item(constants->Read("1")->Value());
      item.SetValue(9, scenario().changeoverDay);
      constants->Write("1", item.Value());
    }
    if (!scenario().secondSignatory.empty()) {
      // Value 5, 2 of TABLES DEPARTEMENT takes the signatory; 58 characters make
      // SignatoryPastThePage refused.
      const auto texts = store->OpenFile("TABLES")->Read("DEPARTEMENT");
      texts->SetValue(5, 2, scenario().secondSignatory);
      texts->DBWrite();
    }
    // The first printing is a default Normal run named "first", made on the unwrapped store before
    // any count. A Reprint or SecondRun scenario therefore finds the month already billed.
    if (scenario().billedBefore) {
      Scenario first;
      first.name = "first";
      Library(first, store);
    }
    // The run gets a handle opened after RegisterPrograms, not the one that call was made on.
    if (!scenario().registered) store = place.Open();
    // The wrappers go on last, so the scenario's own edits and the first printing are not failed
    // by them.
    if (scenario().commitFails) return std::make_shared<CommitFailsDatabase>(store);
    if (scenario().statementUnreadable) {
      return std::make_shared<UnreadableStatementDatabase>(store);
    }
    return store;
  }

  // Runs the scenario through host on a fresh store; its record.
  Record Through(const std::function<Record(const std::shared_ptr<Database>&, StorePlace&)>& host) {
    // A new place each call keeps one host's writes away from the next host's run.
    StorePlace place(kind());
    const std::shared_ptr<Database> database = Prepare(place);
    std::unique_ptr<orbalink::Held> held;
    std::shared_ptr<orbalink::Store> other;
    if (scenario().lockHeld) {
      other = place.Open();
      // Another handle takes the login's lock with no wait; it is held only while the host runs
      // and released before the counts.
      held = other->LockLogin(User(), std::chrono::milliseconds(0), {});
    }
    // Counted on the handle the host gets, wrapped or not, after any first printing; billed is the
    // drop from this count.
    const int unbilledBefore = Unbilled(*database);
    Record record = host(database, place);
    held.reset();
    // A fresh handle keeps the count and digest away from the wrappers. Through
    // UnreadableStatementDatabase, the digest's second read of ARCHIVEBORDCAISSE would throw.
    auto after = place.Open();
    record.billed = unbilledBefore - Unbilled(*after);
    record.digest = Digest(*after);
    return record;
  }

  // The login name LockLogin takes: the system user's name in upper case.
  static std::string User() { return text::UCase(platform::SystemUserName()); }

  run::Request RequestOf(const Scenario& s) const {
    run::Request request;
    request.period = s.period;
    request.entity = s.entity;
    request.funds = s.funds;
    request.reprint = s.reprint;
    request.preview = s.preview;
    // A zero wait makes a held lock fail the run at once instead of waiting for it.
    request.wait = std::chrono::milliseconds(0);
    return request;
  }

  // Through the run library, on the command line's platform with its PDF printer or none.
  Record Library(const Scenario& s, const std::shared_ptr<Database>& database) {
    FakeQueues queues;
    platform::PrinterSettings settings;
    // Each host writes its PDF under the scenario's name with its own suffix, so the test can look
    // for each file afterwards.
    settings.pdfFile = scratch_ / (std::string(s.name) + "-library.pdf");
    platform::PrinterCollection printers(queues, settings);
    std::istringstream in;
    std::ostringstream out;
    app::Console console{in, out, out};
    std::optional<std::int16_t> chosen;
    // With no index chosen, the platform has no printer, which the run reports as kNoPrinter.
    if (s.choosesPrinter) chosen = printers.PdfFilePrinter();
    app::ConsolePlatform platform(printers, console, chosen);
    TestHost host(s.printsAfterPreview);
    const Variables::Session session;
    run::Runner runner(platform, host);
    const run::Outcome outcome = runner.Print(RequestOf(s), database);
    std::optional<std::uint32_t> error;
    // A refusal also sets kErrInvalidArgument, and that overrides a failure number if both are
    // present. Billed and digest stay empty here for Through to fill in.
    if (outcome.failure) error = outcome.failure->number;
    if (outcome.refusal) error = kErrInvalidArgument;
    return {outcome.kind, outcome.statements, 0, "", error};
  }

  // Through the command line's host, in this process: one command, or a preview then a print.
  Record CommandLine(const std::shared_ptr<Database>& database, StorePlace& place) {
    const Scenario& s = scenario();
    Record record{};
    // A preview followed by a print becomes two commands on the same database. The preview's
    // record is dropped; only the printing's record counts.
    if (s.printsAfterPreview) {
      Scenario preview = s;
      preview.printsAfterPreview = false;
      OneCommand(preview, database, place, "-preview");
      record = OneCommand(s, database, place, "");
      return record;
    }
    return OneCommand(s, database, place, "");
  }

  Record OneCommand(Scenario s, const std::shared_ptr<Database>& database, StorePlace& place,
                    const std::string& suffix) {
    // In the second command of PreviewThenPrint this is false, so that command is a plain print.
    const bool previewOnly = s.preview && !s.printsAfterPreview;
    app::RunRequest request;
    request.database = place.Location();
    request.period = s.period;
    request.entity = s.entity;
    request.funds = s.funds;
    request.reprint = s.reprint;
    request.preview = previewOnly;
    request.wait = std::chrono::seconds(0);
    if (s.choosesPrinter) request.printer = "PDF";
    request.output = scratch_ / (std::string(s.name) + "-cli" + suffix + ".pdf");
    FakeQueues queues;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    app::Console console{in, out, err};
    int code = 0;
    // Exit codes index kinds below: a BadInput throw counts as code 2 and any other exception as
    // code 3.
    try {
      code = static_cast<int>(app::RunStatements(request, database, queues, console));
    } catch (const app::BadInput&) {
      code = 2;
    } catch (const std::exception&) {
      code = 3;
    }
    const std::string said = out.str() + err.str();
    // Code 0 is printed, or previewed for a preview-only command. Code 1 is no printer when the
    // output says "no printer chosen", otherwise nothing to print. Code 2 is refused and code 3 is
    // failed.
    const Kind kinds[] = {previewOnly ? Kind::kPreviewed : Kind::kPrinted,
                          said.find("no printer chosen") != std::string::npos
                              ? Kind::kNoPrinter
                              : Kind::kNothingToPrint,
                          Kind::kRefused, Kind::kFailed};
    int statements = 0;
    const std::size_t counted = said.find(previewOnly ? "Previewed " : "Printed ");
    if (code == 0 && counted != std::string::npos) {
      // The number after the word: for "Printed 4 statements" the substring from the next space on
      // is "4 statements", and stoi gives 4.
      statements = std::stoi(said.substr(said.find(' ', counted) + 1));
    }
    return {kinds[code], statements, 0, "", std::nullopt};
  }

  // Through the widget, its dialogs answered as the scenario says.
  Record Widget(const std::shared_ptr<Database>& database) {
    const Scenario& s = scenario();
    const Variables::Session session;
    platform::PrinterSettings settings;
    settings.pdfFile = scratch_ / (std::string(s.name) + "-widget.pdf");
    // One fake queue comes first, so the PDF printer is row 1 in the widget's printer dialog.
    TalbrenoWidget widget(std::make_unique<FakeQueues>(), settings);
    widget.SetRunWait(std::chrono::milliseconds(0));
    widget.setProperty("W_Periode", QString::fromStdString(s.period));
    widget.setProperty("W_Entite", QString::fromStdString(s.entity));
    widget.setProperty("W_Reprise", s.reprint);
    widget.setPreview(s.preview);
    ModalScript modals;
    constexpr int kPdfRow = 1;  // after the one queue
    modals.Then(s.choosesPrinter ? ChoosePrinterRow(kPdfRow) : Cancel());
    if (s.preview) {
      // The second modal is the preview: print from it, or reject it and end the run as cancelled.
      modals.Then([&](QWidget& dialog) {
        if (s.printsAfterPreview) {
          dialog.findChild<QPushButton*>("print")->click();
        } else {
          qobject_cast<QDialog*>(&dialog)->reject();
        }
      });
    }
    Record record{};
    // Invoices and output are ignored here; Through measures billing on the store itself.
    QObject::connect(&widget, &TalbrenoWidget::RunEnded,
                     [&](TalbrenoWidget::RunOutcome outcome, int statements, int, const QString&) {
                       record.statements = statements;
                       record.kind = WidgetKind(outcome, widget.ErrorNumber());
                     });
    DynamicArray funds;
    // Funds fill fields 1, 2 and so on of the request, in the scenario's order.
    for (std::size_t i = 0; i < s.funds.size(); ++i) {
      funds.SetValue(static_cast<long>(i) + 1, s.funds[i]);
    }
    widget.TheDatabase(database);
    widget.Impression(funds);
    // An error is recorded only when nonzero, as the library records none on success.
    if (widget.ErrorNumber() != 0) record.error = widget.ErrorNumber();
    return record;
  }

  // Cancelled is ambiguous: after a printer was chosen with preview on, it is the preview being
  // closed (Preview); otherwise it is the printer dialog cancelled (NoPrinterChosen).
  Kind WidgetKind(TalbrenoWidget::RunOutcome outcome, std::uint32_t error) const {
    switch (outcome) {
      case TalbrenoWidget::RunOutcome::Printed:
        return Kind::kPrinted;
      case TalbrenoWidget::RunOutcome::NothingToPrint:
        return Kind::kNothingToPrint;
      case TalbrenoWidget::RunOutcome::Cancelled:
        return scenario().preview && scenario().choosesPrinter ? Kind::kPreviewed
                                                               : Kind::kNoPrinter;
      case TalbrenoWidget::RunOutcome::Failed:
        // A refusal is the widget's error 5, a failure the failing part's own number.
        return error == kErrInvalidArgument ? Kind::kRefused : Kind::kFailed;
    }
    // Reached only for a value outside the enum's listed cases.
    return Kind::kFailed;
  }

  talbreno::testing::Scratch scratch_;
};

TEST_P(ScenarioTest, EveryHostEndsTheRunTheSameWay) {
  // SQLite cases always run; Postgres ones need a configured server.
  if (kind() == StoreKind::kPostgres && talbreno::testing::TestServer().empty()) {
    GTEST_SKIP() << talbreno::testing::kNoServer;
  }
  const Record library = Through([&](const std::shared_ptr<Database>& database, StorePlace&) {
    return Library(scenario(), database);
  });
  const Record commandLine =
      Through([&](const std::shared_ptr<Database>& database, StorePlace& place) {
        return CommandLine(database, place);
      });
  const Record widget = Through(
      [&](const std::shared_ptr<Database>& database, StorePlace&) { return Widget(database); });

  EXPECT_EQ(library.kind, scenario().expected) << library;
  // Committed-then-failing runs still bill. A Reprint bills nothing new because its first printing
  // was billed before the count. PreviewThenPrint is expected as printed, so it bills.
  const bool bills = (scenario().expected == Kind::kPrinted && !scenario().reprint) ||
                     scenario().commitFails || scenario().statementUnreadable;
  EXPECT_EQ(library.billed > 0, bills) << library;
  const bool prints =
      scenario().expected == Kind::kPrinted || scenario().expected == Kind::kPreviewed;
  EXPECT_EQ(library.statements > 0, prints) << library;
  // The invoices file must appear in every run's digest.
  EXPECT_NE(library.digest.find("FACTURORG/"), std::string::npos);
  if (scenario().statementUnreadable) {
    // The document lacking a statement went nowhere, whichever host ran it.
    for (const char* host : {"-library", "-cli", "-widget"}) {
      EXPECT_FALSE(
          std::filesystem::exists(scratch_ / (std::string(scenario().name) + host + ".pdf")))
          << host;
    }
  }
  // The command line says no error number: its record takes the library's.
  Record commandLineWithNumber = commandLine;
  // The command line reports no error number, so its record takes the library's before the
  // comparison.
  commandLineWithNumber.error = library.error;
  EXPECT_EQ(commandLineWithNumber, library) << "command line: " << commandLine;
  EXPECT_EQ(widget, library) << "widget: " << widget;
}

// 2 stores times 17 scenarios give 34 cases, named e.g. NormalSqlite or LockHeldPostgres.
INSTANTIATE_TEST_SUITE_P(Runs, ScenarioTest,
                         ::testing::Combine(::testing::Values(StoreKind::kSqlite,
                                                              StoreKind::kPostgres),
                                            ::testing::ValuesIn(kScenarios)),
                         [](const ::testing::TestParamInfo<std::tuple<StoreKind, Scenario>>& info) {
                           return std::string(std::get<1>(info.param).name) +
                                  (std::get<0>(info.param) == StoreKind::kSqlite ? "Sqlite"
                                                                                 : "Postgres");
                         });

}  // namespace
}  // namespace talbreno::qt::testing

/*
 * Implements Store over one SQL connection. Files are rows of the files table, and items are rows
 * of the items table keyed by file id and key. Each data file has a "DICT name" dictionary beside
 * it. Select parses a sentence, resolving field names through the dictionary, and runs it with the
 * file's indexed attributes. Execute answers DATE.FORMAT or runs a registered program in its own
 * transaction. Both set status to a failure's number while rethrowing it.
 */
#include <map>

#include "data/DbError.h"
#include "orbalink/Dictionary.h"
#include "orbalink/Indexes.h"
#include "orbalink/ItemFile.h"
#include "orbalink/ItemLoader.h"
#include "orbalink/ItemStore.h"
#include "orbalink/Names.h"
#include "orbalink/Orbalink.h"
#include "orbalink/Selection.h"
#include "orbalink/Sentence.h"
#include "orbalink/SqlConnection.h"

namespace orbalink {
namespace {

using talbreno::DbError;
using talbreno::DynamicArray;

constexpr const char* kDateFormatRequest = "DATE.FORMAT";
constexpr const char* kProgramRequest = "P";

// "0 1" -> {0, 1}; an empty list asks for the keys alone.
std::vector<long> WantedAttributes(const std::string& list) {
  std::vector<long> wanted;
  for (const std::string& word : CommandArguments(" " + list)) {
    if (word.empty()) continue;
    const std::optional<long> number = AttributeNumber(word);
    // A word such as "x" or "-1" fails AttributeNumber, and the whole query is refused.
    if (!number) {
      throw DbError(talbreno::kErrBadSentence, "the list of attributes wanted \"" + list +
                                                   "\" holds \"" + word +
                                                   "\", which is not an attribute number");
    }
    wanted.push_back(*number);
  }
  if (wanted.empty()) wanted.push_back(0);
  return wanted;
}

// The answer of call, status 0; or status the failure's number as the failure travels on.
std::shared_ptr<DynamicArray> WithStatus(
    std::int32_t& status, const std::function<std::shared_ptr<DynamicArray>()>& call) {
  try {
    // Set before the call so that success leaves 0; only a talbreno::Error sets a failure's
    // number.
    status = 0;
    return call();
  } catch (const talbreno::Error& failure) {
    status = static_cast<std::int32_t>(failure.Number());
    throw;
  }
}

class ItemStore : public Store {
 public:
  explicit ItemStore(std::shared_ptr<sql::Connection> connection)
      : connection_(std::move(connection)) {}

  std::shared_ptr<talbreno::File> OpenFile(const std::string& name) override {
    RequireName("file name", name);
    // FileId throws kErrNoSuchFile for a name not in files.
    const std::int64_t id = FileId(name);
    std::optional<ItemFile::Described> described;
    // A dictionary of an existing data file is tied to it, so its writes refresh that file's
    // indexes. A DICT file whose data file is missing opens as a plain file.
    if (const std::optional<std::string> data = DescribedFile(name); data && HasFile(*data)) {
      described = ItemFile::Described{FileId(*data), *data};
    }
    return std::make_shared<ItemFile>(connection_, id, name, std::move(described));
  }

  std::shared_ptr<DynamicArray> Select(const std::string& query, const std::string&,
                                       std::int32_t& status) override {
    return WithStatus(status, [&] { return Selected(query); });
  }

  std::shared_ptr<DynamicArray> Execute(const std::string& request, const std::string&,
                                        std::int32_t& status) override {
    return WithStatus(status, [&] { return Answer(request); });
  }

  void CreateFile(const std::string& name) override {
    RequireName("file name", name);
    auto insert =
        connection_->Prepared("INSERT INTO files(name) VALUES (?1) ON CONFLICT DO NOTHING");
    // The file and its dictionary are added together or not at all. ON CONFLICT DO NOTHING makes
    // creating an existing file a no-op for either row.
    sql::Transaction transaction(*connection_);
    insert.Bind(1, name).Run();
    // Reset lets the same prepared statement run again with the dictionary's name.
    insert.Reset();
    insert.Bind(1, DictionaryName(name)).Run();
    transaction.Commit();
  }

  bool HasFile(const std::string& name) override {
    auto find = connection_->Prepared("SELECT 1 FROM files WHERE name = ?1");
    return find.Bind(1, name).Step();
  }

  std::vector<std::string> FileNames() override {
    // Dictionaries are rows of files too, so they are listed beside their data files.
    auto list = connection_->Prepared("SELECT name FROM files ORDER BY name");
    std::vector<std::string> names;
    while (list.Step()) names.push_back(list.Text(0));
    return names;
  }

  void DefineField(const std::string& file, const std::string& name, const Field& field) override {
    // Written through the dictionary's ItemFile, so the described file's indexes follow the new
    // definition. The dictionary must exist, or OpenFile throws.
    OpenFile(DictionaryName(file))->Write(name, DictionaryItem(field));
  }

  void RegisterProgram(const std::string& name, Program program) override {
    RequireName("program name", name);
    // RunProgram takes the name up to the first blank, so a name holding one could never be found.
    if (name.find(' ') != std::string::npos) {
      throw DbError(talbreno::kErrBadName, "program name \"" + name + "\" holds a blank");
    }
    // A second program under a taken name is refused, and the first is kept.
    if (!programs_.emplace(name, std::move(program)).second) {
      throw DbError(talbreno::kErrBadName, "a program named " + name + " is already registered");
    }
  }

  void InTransaction(const std::function<void()>& work) override {
    sql::Transaction transaction(*connection_);
    // If work throws, Commit is never reached.
    work();
    transaction.Commit();
  }

  DateFormat SessionDateFormat() const override { return dateFormat_; }

  void VisitItems(
      const std::string& file,
      const std::function<void(std::string_view key, std::string_view body)>& visit) override {
    RequireName("file name", file);
    const std::int64_t id = FileId(file);
    // The primary key is (file, key): the rows come in key order without a sort.
    auto items = connection_->Scanned("SELECT key, body FROM items WHERE file = ?1 ORDER BY key");
    items.Bind(1, id);
    while (items.Step()) visit(items.View(0), items.View(1));
  }

  std::shared_ptr<Loader> OpenForLoading(const std::string& file, LoadedKeys keys) override {
    // OpenFile always makes an ItemFile, which this cast relies on.
    auto opened = std::static_pointer_cast<ItemFile>(OpenFile(file));
    return std::make_shared<ItemLoader>(connection_, std::move(opened),
                                        keys == LoadedKeys::kUnique);
  }

  std::int64_t CountItems(const std::string& file) override {
    RequireName("file name", file);
    auto count = connection_->Prepared("SELECT count(*) FROM items WHERE file = ?1");
    // An unknown file throws rather than counting zero.
    count.Bind(1, FileId(file));
    count.Step();
    return count.Integer(0);
  }

  std::unique_ptr<Held> LockLogin(const std::string& login, std::chrono::milliseconds wait,
                                  const std::function<void()>& waiting) override {
    return connection_->LockLogin(login, wait, waiting);
  }

  void InSnapshot(const std::function<void()>& work) override {
    // Work already inside a transaction reads within it. Otherwise a read transaction gives it one
    // view for its whole length, and nothing is committed.
    if (connection_->InTransaction()) {
      work();
      return;
    }
    sql::ReadTransaction snapshot(*connection_);
    work();
  }

 private:
  std::shared_ptr<DynamicArray> Selected(const std::string& query) {
    const DynamicArray request(query);
    // In the query, attribute 1 is the sentence, 2 an optional file name that must match the
    // sentence's, and 3 the attributes wanted.
    const std::vector<long> wanted = WantedAttributes(request.Value(3));
    const Sentence sentence = ParseSentence(
        request.Value(1), [this](const std::string& file, const std::string& name,
                                 std::size_t position) { return Resolve(file, name, position); });
    const std::string named = request.Value(2);
    if (!named.empty() && named != sentence.file) {
      throw DbError(
          talbreno::kErrBadSentence,
          "the query names the file " + named + " but its sentence selects from " + sentence.file);
    }
    const std::int64_t file = FileId(sentence.file);
    Selection selection(*connection_, file, Indexes(*connection_).IndexedAttributes(file));
    return std::make_shared<DynamicArray>(selection.Run(sentence, wanted));
  }

  std::shared_ptr<DynamicArray> Answer(const std::string& request) {
    auto answer = std::make_shared<DynamicArray>();
    // Only the exact request DATE.FORMAT switches the session to day/month/year, and nothing
    // switches it back.
    if (request == kDateFormatRequest) {
      dateFormat_ = DateFormat::kDayMonthYear;
    } else if (const DynamicArray parts(request); parts.Value(1) == kProgramRequest) {
      RunProgram(parts.Value(2), *answer);
    } else {
      throw DbError(talbreno::kErrNotSupported,
                    "unknown request \"" + parts.Value(1) +
                        "\": expected DATE.FORMAT or P followed by a command line");
    }
    // Attribute 1 of every answer is "0"; a program's messages go in attribute 2.
    answer->SetValue(1, "0");
    return answer;
  }

  std::int64_t FileId(const std::string& name) {
    auto find = connection_->Prepared("SELECT id FROM files WHERE name = ?1");
    find.Bind(1, name);
    if (!find.Step()) {
      throw DbError(talbreno::kErrNoSuchFile,
                    "no file named " + name + " in database '" + connection_->Name() + "'");
    }
    return find.Integer(0);
  }

  // A dictionary item of that name first, so that its justification counts; then a plain
  // attribute number.
  Field Resolve(const std::string& file, const std::string& name, std::size_t position) {
    // Called for its check alone: an unknown data file fails as no such file before its dictionary
    // is looked at.
    FileId(file);
    auto find = connection_->Prepared("SELECT body FROM items WHERE file = ?1 AND key = ?2");
    find.Bind(1, FileId(DictionaryName(file))).Bind(2, name);
    std::optional<std::string> body;
    if (find.Step()) body = find.Text(0);
    // A dictionary item wins over a number: an item named "2" that describes attribute 5 makes "2"
    // mean attribute 5.
    if (body) {
      if (auto field = ParseDictionaryItem(file, name, *body)) return *field;
      // An item that is not an attribute definition is an error, with no fallback to a number.
      throw DbError(talbreno::kErrBadSentence, "bad selection sentence at character " +
                                                   std::to_string(position) + ": the item " + name +
                                                   " of " + DictionaryName(file) +
                                                   " is not an attribute definition");
    }
    // Field{*number} keeps the member defaults: left-justified, not indexed.
    if (const std::optional<long> number = AttributeNumber(name)) return Field{*number};
    throw DbError(talbreno::kErrBadSentence,
                  "bad selection sentence at character " + std::to_string(position) +
                      ": unknown field " + name + " (neither an attribute number nor an item of " +
                      DictionaryName(file) + ")");
  }

  void RunProgram(const std::string& line, DynamicArray& answer) {
    // With no blank, find gives npos, and the whole line is the name.
    const std::string name = line.substr(0, line.find(' '));
    const auto found = programs_.find(name);
    if (found == programs_.end()) {
      throw DbError(talbreno::kErrUnknownProgram,
                    "no server program named \"" + name + "\" (command line \"" + line + "\")");
    }
    std::vector<std::string> messages;
    try {
      // The transaction is declared inside the try, so it has ended before any handler runs.
      sql::Transaction transaction(*connection_);
      found->second(*this, CommandArguments(line), messages);
      transaction.Commit();
    } catch (const DbError& failure) {
      // A commit the storage failed under may have kept everything: it is not said otherwise.
      if (failure.Number() == talbreno::kErrCommitUnknown) {
        throw DbError(
            failure.Number(),
            "server program " + name + " ran, but keeping what it wrote failed: " + failure.what());
      }
      // Every other DbError becomes kErrProgramFailed, keeping the original text in the message.
      throw ProgramFailed(name, failure);
    } catch (const std::exception& failure) {
      // Any other exception is wrapped the same way. The DbError handler must stay first, because
      // DbError is itself a std::exception, as its passing to ProgramFailed shows.
      throw ProgramFailed(name, failure);
    }
    // Messages are set only after the commit succeeded, as values 1, 2, ... of attribute 2.
    for (std::size_t i = 0; i < messages.size(); ++i) {
      answer.SetValue(2, static_cast<long>(i) + 1, messages[i]);
    }
  }

  static DbError ProgramFailed(const std::string& name, const std::exception& failure) {
    return DbError(
        talbreno::kErrProgramFailed,
        "server program " + name + " failed, nothing it wrote was kept: " + failure.what());
  }

  std::shared_ptr<sql::Connection> connection_;
  std::map<std::string, Program> programs_;
  DateFormat dateFormat_ = DateFormat::kMonthDayYear;
};

}  // namespace

std::shared_ptr<Store> MakeItemStore(std::shared_ptr<sql::Connection> connection) {
  return std::make_shared<ItemStore>(std::move(connection));
}

}  // namespace orbalink

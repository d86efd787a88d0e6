#include "app/DatabaseCommands.h"

#include <map>
#include <set>

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "app/ItemJson.h"
#include "app/ServerSide.h"
#include "app/Translation.h"
#include "data/DbError.h"
#include "orbalink/Orbalink.h"
#include "server/Server.h"

namespace talbreno::app {
namespace {

// The data file an item's file name makes: the file itself, or the one a dictionary
// describes ("DICT FACTURORG" is made with FACTURORG).
std::string FileToCreate(const std::string& name) {
  return orbalink::DescribedFile(name).value_or(name);
}

// File names go into selection sentences: one word, or "DICT " and one word.
void CheckFileName(const std::string& name) {
  const std::string word = orbalink::DescribedFile(name).value_or(name);
  if (word.empty() || word.find_first_of(" \"\xFC\xFD\xFE") != std::string::npos) {
    throw BadInput(Tr("file name \"{1}\" is not one word without double quotes", {name}));
  }
}

std::vector<std::string> Keys(orbalink::Store& store, const std::string& file) {
  DynamicArray query;
  query.SetValue(1, "SSELECT " + file);
  query.SetValue(2, file);
  query.SetValue(3, "0");
  std::int32_t status = 0;
  const std::shared_ptr<DynamicArray> list = store.Select(query.Value(), "", status);
  std::vector<std::string> keys;
  if (list->Value().empty()) return keys;
  for (long row = 1; row <= list->DCount(); ++row) keys.push_back(list->Value(row, 1));
  return keys;
}

std::string NothingImported(const std::string& why) {
  return Tr("{1}; nothing was imported", {why});
}

// A database error met while writing a line: the line's fault when the store refuses what it
// holds (a name with a mark byte, a malformed dictionary item); when the database itself fails
// (read-only, locked, disk full) the line is not blamed and the import is a failure.
[[noreturn]] void FailWriting(const DbError& error, const std::string& line) {
  if (error.Number() == kErrStorage) {
    throw std::runtime_error(NothingImported(error.what()));
  }
  throw BadInput(NothingImported(line + error.what()));
}

// "jsonl line 3: ", where a line's fault is told.
std::string LineOf(const std::string& source, long number) {
  return Tr("{1} line {2}: ", {source, std::to_string(number)});
}

// Every line in one transaction: the first bad line undoes them all.
void ImportAll(orbalink::Store& store, std::istream& in, const std::string& source,
               ImportCount& count) {
  store.InTransaction([&] {
    std::map<std::pair<std::string, std::string>, long> seen;
    std::set<std::string> files;
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      try {
        const JsonItem item = ItemFromJson(line);
        CheckFileName(item.file);
        const auto [where, fresh] = seen.emplace(std::pair(item.file, item.key), number);
        if (!fresh) {
          throw BadInput(Tr("item \"{1}\" of {2} is given already on line {3}",
                            {item.key, item.file, std::to_string(where->second)}));
        }
        if (!store.HasFile(item.file)) store.CreateFile(FileToCreate(item.file));
        store.OpenFile(item.file)->Write(item.key, item.text);
        files.insert(item.file);
        ++count.items;
      } catch (const BadInput& bad) {
        throw BadInput(NothingImported(LineOf(source, number) + bad.what()));
      } catch (const DbError& error) {
        FailWriting(error, LineOf(source, number));
      }
    }
    if (in.bad()) throw std::runtime_error(NothingImported(Tr("cannot read {1}", {source})));
    count.files = static_cast<long>(files.size());
  });
}

}  // namespace

void CreateDatabase(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    throw BadInput(Tr("database {1} exists already", {path.string()}));
  }
  CheckOutputFile(path);
  try {
    const std::shared_ptr<orbalink::Store> store = orbalink::Open(path.string());
    store->InTransaction([&] { server::DefineRunFiles(*store); });
  } catch (...) {
    orbalink::RemoveStoreFiles(path);
    throw;
  }
}

ImportCount ImportItems(const std::filesystem::path& database, std::istream& in,
                        const std::string& source) {
  const std::shared_ptr<orbalink::Store> store = OpenExistingStore(database);
  ImportCount count;
  try {
    ImportAll(*store, in, source, count);
  } catch (const DbError& failure) {
    if (failure.Number() != kErrCommitUnknown) throw;
    // Every line was written and only keeping them failed: importing them again gives the
    // same items whether this import was kept or not.
    throw std::runtime_error(
        Tr("{1}; importing the same lines again is safe either way", {failure.what()}));
  }
  return count;
}

long ExportItems(const std::filesystem::path& database, const std::optional<std::string>& file,
                 std::ostream& out) {
  const std::shared_ptr<orbalink::Store> store = OpenExistingStore(database);
  std::vector<std::string> files = store->FileNames();
  if (file) {
    if (!store->HasFile(*file))
      throw BadInput(Tr("database {1} has no file {2}", {database.string(), *file}));
    files = {*file};
  }
  long written = 0;
  for (const std::string& name : files) {
    const std::shared_ptr<File> opened = store->OpenFile(name);
    for (const std::string& key : Keys(*store, name)) {
      const JsonItem item{name, key, opened->Read(key)->Value()};
      try {
        out << ItemToJson(item).dump() << "\n";
      } catch (const nlohmann::json::type_error&) {
        throw std::runtime_error(Tr("item \"{1}\" of {2} is not UTF-8 text", {key, name}));
      }
      ++written;
    }
  }
  return written;
}

}  // namespace talbreno::app

#include "app/DatabaseCommands.h"

#include <algorithm>
#include <map>

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "app/ItemJson.h"
#include "app/ProgressLine.h"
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

// The loader of each file an import writes to, the file made when it does not exist.
class Loaders {
 public:
  explicit Loaders(orbalink::Store& store) : store_(store) {}

  orbalink::Loader& Of(const std::string& file) {
    std::shared_ptr<orbalink::Loader>& loader = loaders_[file];
    if (!loader) {
      CheckFileName(file);
      if (!store_.HasFile(file)) store_.CreateFile(FileToCreate(file));
      loader = store_.OpenForLoading(file);
    }
    return *loader;
  }
  long Files() const { return static_cast<long>(loaders_.size()); }

 private:
  orbalink::Store& store_;
  std::map<std::string, std::shared_ptr<orbalink::Loader>> loaders_;
};

// Every line in one transaction: the first bad line undoes them all.
void ImportAll(orbalink::Store& store, std::istream& in, const std::string& source,
               ImportCount& count, ProgressLine& progress) {
  store.InTransaction([&] {
    Loaders loaders(store);
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      try {
        const JsonItem item = ItemFromJson(line);
        if (!loaders.Of(item.file).Load(item.key, item.text)) {
          throw BadInput(Tr("item \"{1}\" of {2} is given a second time", {item.key, item.file}));
        }
        ++count.items;
        progress.Advance();
      } catch (const BadInput& bad) {
        throw BadInput(NothingImported(LineOf(source, number) + bad.what()));
      } catch (const DbError& error) {
        FailWriting(error, LineOf(source, number));
      }
    }
    if (in.bad()) throw std::runtime_error(NothingImported(Tr("cannot read {1}", {source})));
    count.files = loaders.Files();
  });
}

}  // namespace

void CreateDatabase(const std::filesystem::path& path) {
  if (orbalink::IsServerAddress(path.string())) {
    const std::shared_ptr<orbalink::Store> store = orbalink::Open(path.string());
    if (!store->FileNames().empty()) {
      throw BadInput(
          Tr("database {1} holds a store already", {orbalink::ShownName(path.string())}));
    }
    store->InTransaction([&] { server::DefineRunFiles(*store); });
    return;
  }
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
                        const std::string& source, Console& console, std::int64_t lines) {
  const std::shared_ptr<orbalink::Store> store = OpenExistingStore(database);
  ImportCount count;
  try {
    ProgressLine progress(console, lines, Tr("items"));
    ImportAll(*store, in, source, count, progress);
  } catch (const DbError& failure) {
    if (failure.Number() != kErrCommitUnknown) throw;
    // Every line was written and only keeping them failed: importing them again gives the
    // same items whether this import was kept or not.
    throw std::runtime_error(
        Tr("{1}; importing the same lines again is safe either way", {failure.what()}));
  }
  return count;
}

namespace {

// The target of a copy, opened only when it holds no store yet.
std::shared_ptr<orbalink::Store> OpenEmptyTarget(const std::filesystem::path& target) {
  if (!orbalink::IsServerAddress(target.string())) {
    std::error_code error;
    if (std::filesystem::exists(target, error)) {
      throw BadInput(
          Tr("database {1} exists already; a copy goes into a new one", {target.string()}));
    }
    CheckOutputFile(target);
  }
  std::shared_ptr<orbalink::Store> store = orbalink::Open(target.string());
  if (!store->FileNames().empty()) {
    throw BadInput(Tr("database {1} holds a store already; a copy goes into an empty one",
                      {orbalink::ShownName(target.string())}));
  }
  return store;
}

// Dictionaries first: an index a dictionary declares is then kept as each item arrives.
std::vector<std::string> CopyOrder(std::vector<std::string> files) {
  std::stable_partition(files.begin(), files.end(), [](const std::string& name) {
    return orbalink::DescribedFile(name).has_value();
  });
  return files;
}

void CopyAll(orbalink::Store& from, orbalink::Store& to, CopyCount& count, Console& console) {
  from.InSnapshot([&] {
    const std::vector<std::string> files = CopyOrder(from.FileNames());
    std::int64_t total = 0;
    if (console.showProgress) {
      for (const std::string& name : files) total += from.CountItems(name);
    }
    ProgressLine progress(console, total, Tr("items"));
    to.InTransaction([&] {
      for (const std::string& name : files) {
        if (!to.HasFile(name)) to.CreateFile(FileToCreate(name));
        // A store's file holds each key once.
        const std::shared_ptr<orbalink::Loader> loader =
            to.OpenForLoading(name, orbalink::Store::LoadedKeys::kUnique);
        from.VisitItems(name, [&](std::string_view key, std::string_view body) {
          loader->Load(std::string(key), body);
          ++count.items;
          progress.Advance();
        });
        ++count.files;
      }
    });
  });
}

}  // namespace

CopyCount CopyStore(const std::filesystem::path& source, const std::filesystem::path& target,
                    Console& console) {
  if (source == target) {
    throw BadInput(
        Tr("the copy's source and target are both {1}", {orbalink::ShownName(source.string())}));
  }
  const std::shared_ptr<orbalink::Store> from = OpenExistingStore(source);
  const bool onServer = orbalink::IsServerAddress(target.string());
  CopyCount count;
  try {
    const std::shared_ptr<orbalink::Store> to = OpenEmptyTarget(target);
    CopyAll(*from, *to, count, console);
  } catch (const BadInput&) {
    throw;
  } catch (...) {
    if (!onServer) orbalink::RemoveStoreFiles(target);
    throw;
  }
  return count;
}

long ExportItems(const std::filesystem::path& database, const std::optional<std::string>& file,
                 Console& console) {
  const std::shared_ptr<orbalink::Store> store = OpenExistingStore(database);
  long written = 0;
  store->InSnapshot([&] {
    std::vector<std::string> files = store->FileNames();
    if (file) {
      if (!store->HasFile(*file)) {
        throw BadInput(
            Tr("database {1} has no file {2}", {orbalink::ShownName(database.string()), *file}));
      }
      files = {*file};
    }
    std::int64_t total = 0;
    if (console.showProgress) {
      for (const std::string& name : files) total += store->CountItems(name);
    }
    ProgressLine progress(console, total, Tr("items"));
    // Written a block at a time: one stream call per item would cost more than its JSON.
    constexpr std::size_t kBlock = 1 << 16;
    std::string block;
    for (const std::string& name : files) {
      store->VisitItems(name, [&](std::string_view key, std::string_view body) {
        if (!WriteItemJson(block, name, key, body)) {
          throw std::runtime_error(
              Tr("item \"{1}\" of {2} is not UTF-8 text", {std::string(key), name}));
        }
        block += '\n';
        if (block.size() >= kBlock) {
          console.out.write(block.data(), std::ssize(block));
          block.clear();
        }
        ++written;
        progress.Advance();
      });
    }
    console.out.write(block.data(), std::ssize(block));
  });
  return written;
}

}  // namespace talbreno::app

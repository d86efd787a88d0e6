/*
 * Keeps a record of each delivered archival document in the documents file, keyed by its seal's
 * SHA-256, and reads those records back. RecordOf lays the statement keys out as the values of one
 * attribute and each seal field in an attribute of its own; DocumentOf reverses this.
 * RecordDelivered writes the record inside a transaction and creates the file when missing.
 * FindDelivered and AllDelivered return nothing, rather than fail, when the file does not exist.
 */
#include "run/DeliveredDocuments.h"

#include "base/Translation.h"
#include "data/DbError.h"
#include "server/Files.h"

namespace talbreno::run {
namespace {

namespace documents = server::documents;

DynamicArray RecordOf(const DocumentSeal& seal, const std::vector<std::string>& statements) {
  DynamicArray record;
  // Statements fill values 1, 2, ... in order, so DocumentOf reads them back in printing order.
  for (std::size_t i = 0; i < statements.size(); ++i) {
    record.SetValue(documents::kBordereaux, static_cast<long>(i) + 1, statements[i]);
  }
  // The byte count is kept as decimal text; DocumentOf parses it back with base 10, and text that
  // is not a number gives 0.
  record.SetValue(documents::kOctets, std::to_string(seal.bytes));
  record.SetValue(documents::kNorme, seal.standard);
  record.SetValue(documents::kContenu, seal.content);
  record.SetValue(documents::kPolices, seal.fonts);
  record.SetValue(documents::kMetadonnees, seal.metadata);
  record.SetValue(documents::kStructure, seal.structure);
  record.SetValue(documents::kObjets, seal.objectParts);
  return record;
}

DeliveredDocument DocumentOf(const std::string& key, const DynamicArray& record) {
  DeliveredDocument document;
  for (long v = 1; v <= record.DCount(documents::kBordereaux); ++v) {
    const std::string statement = record.Value(documents::kBordereaux, v);
    // Empty values are skipped, so an empty statement key never comes back in the list.
    if (!statement.empty()) document.statements.push_back(statement);
  }
  DocumentSeal& seal = document.seal;
  // The digest is not an attribute of the record; it is the record's key.
  seal.sha256 = key;
  seal.bytes = std::strtoull(record.Value(documents::kOctets).c_str(), nullptr, 10);
  seal.standard = record.Value(documents::kNorme);
  seal.content = record.Value(documents::kContenu);
  seal.fonts = record.Value(documents::kPolices);
  seal.metadata = record.Value(documents::kMetadonnees);
  seal.structure = record.Value(documents::kStructure);
  seal.objectParts = record.Value(documents::kObjets);
  return document;
}

}  // namespace

void RecordDelivered(orbalink::Store& store, const DocumentSeal& seal,
                     const std::vector<std::string>& statements) {
  // The whole record text is built before the transaction, so the comparison below is against the
  // exact text that would be written.
  const std::string text = RecordOf(seal, statements).Value();
  try {
    store.InTransaction([&] {
      // A store made before documents were sealed has no such file yet.
      if (!store.HasFile(documents::kFile)) store.CreateFile(documents::kFile);
      const auto file = store.OpenFile(documents::kFile);
      // An identical record already there is left as it is; a record that differs is replaced by
      // this one.
      if (file->ReadForUpdate(seal.sha256)->Value() == text) return;
      file->Write(seal.sha256, text);
    });
  } catch (const std::exception& failure) {
    // Whatever failed is rethrown as a DbError that keeps the failure's number and says the
    // document was not delivered.
    throw DbError(NumberOf(failure),
                  Tr("the document was not delivered, as the archive could not record it: {1}",
                     {failure.what()}));
  }
}

std::optional<DeliveredDocument> FindDelivered(orbalink::Store& store, const std::string& sha256) {
  if (!store.HasFile(documents::kFile)) return std::nullopt;
  try {
    const auto record = store.OpenFile(documents::kFile)->Read(sha256);
    return DocumentOf(sha256, *record);
  } catch (const DbError& error) {
    // Only a missing record means "not delivered"; any other read error propagates.
    if (error.Number() == kErrNotFound) return std::nullopt;
    throw;
  }
}

std::vector<DeliveredDocument> AllDelivered(orbalink::Store& store) {
  std::vector<DeliveredDocument> all;
  if (!store.HasFile(documents::kFile)) return all;
  store.VisitItems(documents::kFile, [&](std::string_view key, std::string_view body) {
    // The views are copied into strings, so each document owns its text after the visit.
    all.push_back(DocumentOf(std::string(key), DynamicArray(std::string(body))));
  });
  return all;
}

}  // namespace talbreno::run

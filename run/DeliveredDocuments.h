#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/PrintSurface.h"
#include "orbalink/Orbalink.h"

namespace talbreno::run {

// An archival document the archive delivered, as it keeps it: the statements it holds and its
// seal.
struct DeliveredDocument {
  std::vector<std::string> statements;  // archive keys, in printing order
  DocumentSeal seal;
};

// Keeps in store that the document sealed so, holding statements, is being delivered: one
// transaction of its own, made before the document reaches its file, so that every document
// delivered can be recognised later. The same document delivered again (a reprint of the same
// statements) is kept once. Fails with the store's error, the document then undelivered.
void RecordDelivered(orbalink::Store& store, const DocumentSeal& seal,
                     const std::vector<std::string>& statements);

// The document delivered with that SHA-256 (lower-case hexadecimal), if any.
std::optional<DeliveredDocument> FindDelivered(orbalink::Store& store, const std::string& sha256);

// Every document the archive delivered, in the order of their digests.
std::vector<DeliveredDocument> AllDelivered(orbalink::Store& store);

}  // namespace talbreno::run

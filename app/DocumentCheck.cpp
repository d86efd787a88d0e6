#include "app/DocumentCheck.h"

#include "data/StatementKey.h"
#include "platform/PdfCopy.h"
#include "platform/Sha256.h"

namespace talbreno::app {
namespace {

std::vector<std::string> DifferingParts(const DocumentSeal& delivered, const DocumentSeal& copy) {
  std::vector<std::string> parts;
  if (copy.content != delivered.content) parts.emplace_back("content");
  if (copy.fonts != delivered.fonts) parts.emplace_back("fonts");
  if (copy.metadata != delivered.metadata) parts.emplace_back("metadata");
  // Bytes moved between objects change no part's digest, only the whole one's.
  if (copy.structure != delivered.structure || parts.empty()) parts.emplace_back("structure");
  return parts;
}

// How close the copy is to a delivered document: naming its statements first, then by the
// parts it shares with it.
struct Closeness {
  bool sameStatements = false;
  int sameParts = 0;

  bool Close() const { return sameStatements || sameParts >= 2; }
  bool operator>(const Closeness& other) const {
    if (sameStatements != other.sameStatements) return sameStatements;
    return sameParts > other.sameParts;
  }
};

}  // namespace

std::vector<std::string> StatementNumbers(const std::vector<std::string>& keys) {
  std::vector<std::string> numbers;
  for (const std::string& key : keys) numbers.push_back(StatementNumberOf(key));
  return numbers;
}

DocumentCheck CheckDocument(orbalink::Store& store, std::string_view bytes) {
  DocumentCheck check;
  check.named = platform::KeywordsOf(bytes);
  if (auto document = run::FindDelivered(store, platform::Sha256Hex(bytes))) {
    check.verdict = DocumentCheck::Verdict::kIdentical;
    check.document = std::move(document);
    return check;
  }
  Closeness best;
  const std::size_t objects = platform::ObjectCount(bytes);
  for (run::DeliveredDocument& document : run::AllDelivered(store)) {
    const bool sameStatements =
        !check.named.empty() && check.named == StatementNumbers(document.statements);
    // Only a document of the copy's statements or of its number of objects can share its
    // parts: the others are not read through, however many the archive holds.
    if (!sameStatements && document.seal.objectParts.size() != objects) continue;
    const DocumentSeal copy = platform::SealOfCopy(bytes, document.seal.objectParts);
    const std::vector<std::string> differing = DifferingParts(document.seal, copy);
    const Closeness closeness{sameStatements, 4 - static_cast<int>(differing.size())};
    if (!closeness.Close() || (check.document && !(closeness > best))) continue;
    best = closeness;
    check.verdict = DocumentCheck::Verdict::kDiffers;
    check.differing = differing;
    check.document = std::move(document);
  }
  return check;
}

}  // namespace talbreno::app

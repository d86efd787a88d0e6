#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbalink/Orbalink.h"
#include "run/DeliveredDocuments.h"

namespace talbreno::app {

// What a copy of a document is, for the archive that delivered its statements.
struct DocumentCheck {
  enum class Verdict {
    kIdentical,  // byte for byte the document delivered
    kDiffers,    // it is, or claims to be, a document delivered, but some bytes differ
    kUnknown,    // it is like no document the archive delivered
  };
  Verdict verdict = Verdict::kUnknown;
  // The document delivered it is, or is the closest to.
  std::optional<run::DeliveredDocument> document;
  // Its parts that differ from that document's: "content", "fonts", "metadata", "structure".
  std::vector<std::string> differing;
  // The statement numbers the copy says it holds.
  std::vector<std::string> named;
};

// The statement numbers of archive keys, in their order.
std::vector<std::string> StatementNumbers(const std::vector<std::string>& keys);

// Checks bytes against every document store delivered. A copy whose digest is not one of
// theirs is matched to the delivered document that holds the statements it names, or with
// which it shares at least two parts; only then can the archive say what differs.
DocumentCheck CheckDocument(orbalink::Store& store, std::string_view bytes);

}  // namespace talbreno::app

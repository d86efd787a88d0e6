#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/DbError.h"
#include "data/DynamicArray.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/SentenceText.h"
#include "orbalink/Orbalink.h"
#include "orbalink/Sentence.h"
#include "orbalink/SentenceLexer.h"

// Any text as a selection sentence. It is read, or refused with a bad-sentence error naming a
// character of the text; a sentence read, written back out and read again is the same
// sentence; and a store answers it with keys or with a database error, never anything else.
namespace {

using talbreno::fuzz::Require;

// Attribute numbers, and one dictionary name, as a store resolves them.
orbalink::Field Resolve(const std::string&, const std::string& name, std::size_t position) {
  if (name == "NOM") return {2, orbalink::Justification::kLeft, true};
  if (name == "MONTANT") return {12, orbalink::Justification::kRight, false};
  if (const auto number = orbalink::AttributeNumber(name)) return {*number};
  orbalink::BadSentence("unknown field " + name, position);
}

// Characters in the sentence, as the store counts them for its messages.
std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

void CheckRefusal(const talbreno::DbError& refused, const std::string& text) {
  Require(refused.Number() == talbreno::kErrBadSentence, "a refusal that is not a bad sentence");
  const std::string prefix = "bad selection sentence at character ";
  const std::string message = refused.what();
  Require(message.starts_with(prefix), "a refusal that names no character: " + message);
  const std::size_t position = std::stoul(message.substr(prefix.size()));
  Require(position >= 1 && position <= Characters(text) + 1,
          "a refusal naming a character outside the sentence: " + message);
}

void CheckReadsAgain(const orbalink::Sentence& sentence, const std::string& again) {
  try {
    Require(talbreno::fuzz::SameSentence(sentence, orbalink::ParseSentence(again, Resolve)),
            "\"" + again + "\" reads differently from what it was written from");
  } catch (const talbreno::DbError& refused) {
    Require(false,
            "\"" + again + "\", written from a sentence read, is refused: " + refused.what());
  }
}

// A small store with a file of a few items, an indexed field and a right-justified one.
orbalink::Store& SmallStore() {
  static const std::shared_ptr<orbalink::Store> store = [] {
    auto made = orbalink::Open(":memory:");
    made->CreateFile("FACTURORG");
    made->DefineField("FACTURORG", "NOM", {2, orbalink::Justification::kLeft, true});
    made->DefineField("FACTURORG", "MONTANT", {12, orbalink::Justification::kRight, false});
    const auto file = made->OpenFile("FACTURORG");
    file->Write("F1",
                "A\xFE"
                "DUPONT\xFD"
                "MARTIN");
    file->Write("F2",
                "B\xFE"
                "DURAND\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE"
                "12,50");
    file->Write("F3",
                "\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE"
                "9");
    return made;
  }();
  return *store;
}

void CheckStoreAnswers(const std::string& text) {
  talbreno::DynamicArray query;
  query.SetValue(1, text);
  query.SetValue(3, "0");
  std::int32_t status = 0;
  try {
    SmallStore().Select(query.Value(), "", status);
  } catch (const talbreno::DbError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const orbalink::Sentence sentence = orbalink::ParseSentence(text, Resolve);
    if (const auto again = talbreno::fuzz::SentenceText(sentence))
      CheckReadsAgain(sentence, *again);
  } catch (const talbreno::DbError& refused) {
    CheckRefusal(refused, text);
  }
  CheckStoreAnswers(text);
  return 0;
}

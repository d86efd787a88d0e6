#include "server/TextWidths.h"

#include <string>
#include <vector>

#include "base/Text.h"
#include "server/Files.h"
#include "server/Lookups.h"

namespace server {
namespace {

constexpr std::size_t kPageColumns = 132;

// The column each text starts in, as the closing and the page header print them. The second
// signatory follows the first, which is cut to 35 characters after column 40; the first visa
// starts in column 42, the second twelve blanks after the first, the three last in column 98.
constexpr std::size_t kServiceColumn = 1;
constexpr std::size_t kSecondSignatoryColumn = 76;
constexpr std::size_t kFirstVisaColumn = 42;
constexpr std::size_t kSecondVisaGap = 12;
constexpr std::size_t kLastVisasColumn = 98;
constexpr std::size_t kMentionColumn = 1;

struct Placed {
  long attribute;
  long value;
  std::string text;
  std::size_t column;
};

std::string Nth(const std::vector<std::string>& values, std::size_t index) {
  return index < values.size() ? values[index] : "";
}

std::vector<Placed> PlacedTexts(const StatementTexts& texts) {
  namespace t = tables;
  std::vector<Placed> placed;
  for (std::size_t line = 0; line < texts.service.size(); ++line) {
    placed.push_back(
        {t::kService, static_cast<long>(line + 1), texts.service[line], kServiceColumn});
  }
  placed.push_back({t::kSignataires, 2, Nth(texts.signatories, 1), kSecondSignatoryColumn});
  const std::string firstVisa = Nth(texts.visas, 0);
  placed.push_back({t::kVisas, 1, firstVisa, kFirstVisaColumn});
  placed.push_back({t::kVisas, 2, Nth(texts.visas, 1),
                    kFirstVisaColumn + talbreno::text::Len(firstVisa) + kSecondVisaGap});
  for (std::size_t cell = 2; cell < 5; ++cell) {
    placed.push_back(
        {t::kVisas, static_cast<long>(cell + 1), Nth(texts.visas, cell), kLastVisasColumn});
  }
  placed.push_back({t::kMention1, 1, texts.mention1, kMentionColumn});
  placed.push_back({t::kMention2, 1, texts.mention2, kMentionColumn});
  return placed;
}

}  // namespace

void RefuseTextsPastThePage(const StatementTexts& texts) {
  for (const Placed& text : PlacedTexts(texts)) {
    const std::size_t length = talbreno::text::Len(text.text);
    if (length == 0) continue;
    const std::size_t last = text.column + length - 1;
    if (last <= kPageColumns) continue;
    throw RunFailure("the département's text \"" + text.text + "\" (TABLES " +
                     tables::kDepartement + ", attribute " + std::to_string(text.attribute) +
                     ", value " + std::to_string(text.value) + ") is " + std::to_string(length) +
                     " characters: printed from column " + std::to_string(text.column) +
                     " it would end in column " + std::to_string(last) +
                     ", past the page's 132; shorten it");
  }
}

}  // namespace server

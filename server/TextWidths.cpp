#include "server/TextWidths.h"

#include <algorithm>

#include "base/Text.h"
#include "base/Translation.h"
#include "data/DbError.h"
#include "server/Files.h"
#include "server/Lookups.h"

namespace server {
namespace {

using talbreno::text::Len;

constexpr std::size_t kPageColumns = 132;

// Where the page header prints its texts: the top line before "Page : " at column 121, the
// fund's name up to its 86th character, the titles from column 50, and the fund's town line
// before 32 blanks and "Montant : 99.999.999,99 francs".
constexpr std::size_t kTopLineRoom = 120;
constexpr std::size_t kFundNameRoom = 86;
constexpr std::size_t kTitleColumn = 50;
constexpr std::size_t kAfterFundTown = 32 + 30;
// The activity's label within "Factures d'aide à domicile (...) prises en charge par votre
// organisme.", a line of its own.
constexpr std::size_t kAroundLabel = 28 + 39;

// Where the closing prints them: the first signature row's town line and first signatory
// filled to 40 and 35 columns or followed by a blank; the first visa from column 42, the
// second twelve blanks after it, the three last from column 98.
constexpr std::size_t kTownLineColumns = 40;
constexpr std::size_t kFirstSignatoryColumns = 35;
constexpr std::size_t kFirstVisaColumn = 42;
constexpr std::size_t kSecondVisaGap = 12;
constexpr std::size_t kLastVisasColumn = 98;
// The town line's date: the last day of the period, "dd/mm/yyyy".
constexpr const char* kAnyDay = "31/12/2000";

// The characters left from column to the page's last.
std::size_t RoomFrom(std::size_t column) {
  return column > kPageColumns ? 0 : kPageColumns - column + 1;
}

std::size_t Less(std::size_t room, std::size_t taken) {
  return room > taken ? room - taken : 0;
}

std::string Nth(const std::vector<std::string>& values, std::size_t index) {
  return index < values.size() ? values[index] : "";
}

PlacedText Department(long attribute, long value, std::string text, std::size_t room) {
  return {std::move(text), "TABLES", tables::kDepartement, attribute, value, room};
}

// "Fait à <town>, le <date>", then each signatory after the cell before it.
void FirstSignatureRow(std::vector<PlacedText>& placed, const StatementTexts& texts) {
  const std::size_t townLine = Len(SignedAt(texts.town, kAnyDay));
  placed.push_back(
      Department(tables::kVille, 1, texts.town, Less(kPageColumns, townLine - Len(texts.town))));
  const std::string first = Nth(texts.signatories, 0);
  const std::size_t firstColumn = std::max(kTownLineColumns, townLine + 1) + 1;
  placed.push_back(Department(tables::kSignataires, 1, first, RoomFrom(firstColumn)));
  const std::size_t secondColumn = firstColumn + std::max(kFirstSignatoryColumns, Len(first) + 1);
  placed.push_back(
      Department(tables::kSignataires, 2, Nth(texts.signatories, 1), RoomFrom(secondColumn)));
}

void SecondSignatureRow(std::vector<PlacedText>& placed, const StatementTexts& texts) {
  const std::string first = Nth(texts.visas, 0);
  placed.push_back(Department(tables::kVisas, 1, first, RoomFrom(kFirstVisaColumn)));
  placed.push_back(Department(tables::kVisas, 2, Nth(texts.visas, 1),
                              RoomFrom(kFirstVisaColumn + Len(first) + kSecondVisaGap)));
  for (long cell = 3; cell <= 5; ++cell) {
    placed.push_back(
        Department(tables::kVisas, cell, Nth(texts.visas, cell - 1), RoomFrom(kLastVisasColumn)));
  }
}

// The item under key, or nothing when file does not hold it.
std::shared_ptr<talbreno::Record> Held(talbreno::File& file, const std::string& key) {
  try {
    return file.Read(key);
  } catch (const talbreno::DbError& error) {
    if (error.Number() == talbreno::kErrNotFound) return nullptr;
    throw;
  }
}

void Append(std::vector<PlacedText>& placed, std::vector<PlacedText> more) {
  placed.insert(placed.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
}

std::string Describe(const PlacedText& text) {
  return talbreno::Tr(
      "{1} {2}, attribute {3}, value {4}",
      {text.file, text.key, std::to_string(text.attribute), std::to_string(text.value)});
}

}  // namespace

std::vector<PlacedText> DepartmentPlaces(const StatementTexts& texts) {
  std::vector<PlacedText> placed;
  placed.push_back(Department(tables::kNom, 1, texts.department, kTopLineRoom));
  for (std::size_t line = 0; line < texts.service.size() && line < 3; ++line) {
    placed.push_back(Department(tables::kService, static_cast<long>(line) + 1, texts.service[line],
                                kPageColumns));
  }
  FirstSignatureRow(placed, texts);
  SecondSignatureRow(placed, texts);
  placed.push_back(Department(tables::kMention1, 1, texts.mention1, kPageColumns));
  placed.push_back(Department(tables::kMention2, 1, texts.mention2, kPageColumns));
  return placed;
}

std::vector<PlacedText> FundPlaces(const std::string& fund, const StatementTexts& texts) {
  namespace o = orgprisecharge;
  const std::size_t townRoom = Less(kPageColumns - kAfterFundTown, Len(texts.fundPostcode) + 1);
  return {{texts.fundName, "ORGPRISECHARGE", fund, o::kNom, 1, kFundNameRoom},
          {Nth(texts.fundAddress, 0), "ORGPRISECHARGE", fund, o::kAdresse, 1, kPageColumns},
          {texts.fundTown, "ORGPRISECHARGE", fund, o::kVille, 1, townRoom}};
}

std::vector<PlacedText> ActivityPlaces(const std::string& activity, const StatementTexts& texts) {
  return {
      {texts.activityTitle, "ACTIVITES", activity, activites::kTitre, 1, RoomFrom(kTitleColumn)},
      {texts.activityLabel, "ACTIVITES", activity, activites::kLibelle, 1,
       std::min(RoomFrom(kTitleColumn), kPageColumns - kAroundLabel)}};
}

std::optional<PlacedText> FirstTooLong(const std::vector<PlacedText>& texts) {
  for (const PlacedText& text : texts) {
    if (Len(text.text) > text.room) return text;
  }
  return std::nullopt;
}

void RefuseTextsTooLong(const std::vector<PlacedText>& texts) {
  const auto tooLong = FirstTooLong(texts);
  if (!tooLong) return;
  throw RunFailure(talbreno::Tr(
      "the text \"{1}\" ({2}) is {3} characters, more than the {4} its place on the statement "
      "has room for; shorten it",
      {tooLong->text, Describe(*tooLong), std::to_string(Len(tooLong->text)),
       std::to_string(tooLong->room)}));
}

std::optional<PlacedText> FirstTextTooLong(orbalink::Store& store,
                                           const std::vector<std::string>& funds) {
  std::vector<PlacedText> placed;
  if (store.HasFile("TABLES")) {
    if (const auto item = Held(*store.OpenFile("TABLES"), tables::kDepartement)) {
      Append(placed, DepartmentPlaces(DepartmentTexts(*item)));
    }
  }
  if (store.HasFile("ORGPRISECHARGE")) {
    const auto file = store.OpenFile("ORGPRISECHARGE");
    for (const std::string& fund : funds) {
      const auto item = Held(*file, fund);
      if (!item) continue;
      StatementTexts texts;
      AddFundTexts(texts, *item);
      Append(placed, FundPlaces(fund, texts));
    }
  }
  // Every activity, as a first printing bills every activity of its funds.
  if (store.HasFile("ACTIVITES")) {
    store.VisitItems("ACTIVITES", [&](std::string_view key, std::string_view body) {
      StatementTexts texts;
      AddActivityTexts(texts, talbreno::DynamicArray(std::string(body)));
      Append(placed, ActivityPlaces(std::string(key), texts));
    });
  }
  return FirstTooLong(placed);
}

}  // namespace server

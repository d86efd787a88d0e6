/*
 * Lays out an archived statement as rows of cells. ComposeArchive emits an identity row, the
 * heading block, two heading rows, the body, the widths row and the closing, with "#2" to "#8"
 * marker rows between sections. RecordText then joins the rows with attribute marks and the cells
 * with value marks into one record. StatementNumber, PeriodName and LastDay format the numbers and
 * dates every section shares.
 */
#include "server/ArchiveRecord.h"

#include <iterator>

#include "base/Text.h"
#include "data/DynamicArray.h"
#include "server/Money.h"

namespace server {
namespace {

namespace text = talbreno::text;

std::string Slot(const std::vector<std::string>& lines, std::size_t index) {
  // A missing or empty line becomes "%", the same text HeadingBlock writes for an empty title
  // slot.
  return index < lines.size() && !lines[index].empty() ? lines[index] : "%";
}

std::string Cell(const std::vector<std::string>& cells, std::size_t index) {
  return index < cells.size() ? cells[index] : "";
}

std::string Currency(bool francs) {
  return francs ? "francs" : "euros";
}

std::string Plural(std::size_t count, const std::string& word) {
  // 1 gives "1 facture", 3 gives "3 factures", and 0 gives "0 facture".
  return std::to_string(count) + " " + word + (count > 1 ? "s" : "");
}

std::string LastDay(const std::string& period) {
  const int year = std::stoi(period.substr(0, 4));
  const int month = std::stoi(period.substr(4, 2));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year and 1900 is not, so "200002" gives "29/02/2000".
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int day = month == 2 && leap ? 29 : kDays[month - 1];
  return std::to_string(day) + "/" + period.substr(4, 2) + "/" + period.substr(0, 4);
}

// Where a fund and activity's invoices went on several statements, each says which part it is
// and the numbers of the whole, so that the fund can tell a part from a whole statement.
std::string PartSentence(const StatementHead& head) {
  // With firstPart 120, 3 parts and number 121, this reads "Partie 2 sur 3 … n° 000120 à 000122."
  // Two parts are joined with "et" instead.
  const long last = head.firstPart + head.parts - 1;
  return "Partie " + std::to_string(head.number - head.firstPart + 1) + " sur " +
         std::to_string(head.parts) + " de la suite de bordereaux n° " +
         StatementNumber(head.firstPart) + (head.parts == 2 ? " et " : " à ") +
         StatementNumber(last) + ".";
}

void HeadingBlock(std::vector<Cells>& rows, const StatementHead& head, const StatementTexts& texts,
                  const Table& table) {
  rows.push_back({texts.department});
  // Always three service rows, padded with "%".
  for (std::size_t line = 0; line < 3; ++line) rows.push_back({Slot(texts.service, line)});
  const std::string numbered = "BORDEREAU N° " + StatementNumber(head.number);
  // Without an activity title, the upper-cased activity label comes after the number, so the row
  // count is the same either way.
  if (texts.activityTitle.empty()) {
    // No title of its own: the slot stays empty and the activity names the statement instead.
    rows.push_back({"%"});
    rows.push_back({numbered});
    rows.push_back({text::UCase(texts.activityLabel)});
  } else {
    rows.push_back({texts.activityTitle});
    rows.push_back({numbered});
  }
  rows.push_back({texts.fundName, "Période : " + PeriodName(head.period)});
  rows.push_back({Cell(texts.fundAddress, 0)});
  // The amount is the table's net sum in the statement's currency.
  rows.push_back({texts.fundPostcode + " " + texts.fundTown,
                  "Montant : " + FrenchAmount(table.sums.net) + " " + Currency(head.francs)});
  rows.push_back({"", "Arrêté au " + LastDay(head.period)});
  rows.push_back({"Factures d'aide à domicile (" + texts.activityLabel +
                  ") prises en charge par votre organisme."});
}

void ClosingSection(std::vector<Cells>& rows, const StatementHead& head,
                    const StatementTexts& texts, const Table& table) {
  rows.push_back({"#5"});
  rows.push_back({"%"});  // the statement carries its final total
  rows.push_back(table.total);
  if (head.francs) {
    // kColumns + 1 cells, of which only the cells at indexes 5 and 6 are filled.
    Cells euro(kColumns + 1);
    euro[5] = "Soit en euro : ";
    // A francs statement also shows its net sum converted to euro cents.
    euro[6] = FrenchAmount(FrancsToEuroCents(table.sums.net));
    rows.push_back(euro);
  }
  rows.push_back({"#6"});
  Cells sentence = {"Le présent bordereau n° " + StatementNumber(head.number) + " comprend " +
                    Plural(table.invoices, "facture") + " pour " +
                    Plural(table.beneficiaries, "bénéficiaire") + "."};
  // The part sentence is added as a second cell only for a statement split into several parts.
  if (head.parts > 1) sentence.push_back(PartSentence(head));
  rows.push_back(std::move(sentence));
  rows.push_back({"#7"});
  rows.push_back({"Arrêté le présent bordereau à la somme de :"});
  rows.push_back({FrenchAmount(table.sums.net)});
  rows.push_back({"#8"});
  // Whole: the run refused any text the page could not show (TextWidths.h).
  rows.push_back({SignedAt(texts.town, LastDay(head.period)), Cell(texts.signatories, 0),
                  Cell(texts.signatories, 1)});
  Cells visas;
  // Always five visa cells; the missing ones are empty.
  for (std::size_t cell = 0; cell < 5; ++cell) visas.push_back(Cell(texts.visas, cell));
  rows.push_back(visas);
  rows.push_back({texts.mention1});
  rows.push_back({texts.mention2});
}

}  // namespace

std::vector<Cells> ComposeArchive(const StatementHead& head, const StatementTexts& texts,
                                  Table&& table) {
  std::vector<Cells> rows;
  rows.reserve(table.body.size() + 48);  // the heading block and the closing are fewer
  // The statement names itself (data/ArchiveLayout.h, archiveidentity).
  rows.push_back({head.key, StatementNumber(head.number), head.entity, head.activity, head.fund,
                  head.period, std::to_string(table.invoices), std::to_string(table.sums.net),
                  head.francs ? "F" : "E"});
  HeadingBlock(rows, head, texts, table);
  rows.push_back({"#2"});
  rows.push_back(table.headings1);
  rows.push_back(table.headings2);
  rows.push_back({"#3"});
  // The body is moved in row by row, and then the moved-from vector is replaced with an empty one.
  rows.insert(rows.end(), std::make_move_iterator(table.body.begin()),
              std::make_move_iterator(table.body.end()));
  table.body = {};
  rows.push_back({"#4"});
  rows.push_back(table.widths);
  ClosingSection(rows, head, texts, table);
  return rows;
}

std::string StatementNumber(long number) {
  std::string digits = std::to_string(number);
  // 42 gives "000042"; numbers with six or more digits are unchanged.
  return digits.size() < 6 ? std::string(6 - digits.size(), '0') + digits : digits;
}

std::string PeriodName(const std::string& period) {
  static constexpr const char* kMonths[] = {"Janvier",   "Février", "Mars",     "Avril",
                                            "Mai",       "Juin",    "Juillet",  "Août",
                                            "Septembre", "Octobre", "Novembre", "Décembre"};
  // "200206" gives "Juin 2002".
  return std::string(kMonths[std::stoi(period.substr(4, 2)) - 1]) + " " + period.substr(0, 4);
}

std::string RecordText(const std::vector<Cells>& rows) {
  std::string record;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // No mark comes before the first row, but an empty row still gets its mark, so row positions
    // are kept.
    if (r > 0) record += talbreno::DynamicArray::kAttributeMark;
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) record += talbreno::DynamicArray::kValueMark;
      record += rows[r][c];
    }
  }
  return record;
}

}  // namespace server

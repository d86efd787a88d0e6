#include <gtest/gtest.h>

#include "base/Text.h"
#include "server/Lookups.h"
#include "server/Money.h"
#include "server/ShortNames.h"
#include "server/StatementSplit.h"
#include "server/StatementTable.h"

namespace server {
namespace {

namespace text = talbreno::text;

// An invoice with the longest name and provider a statement prints, so that the table is as
// narrow as it gets only when they are narrowed; the share is an eighth of the gross.
InvoiceLine Invoice(const std::string& key, const std::string& civilAide, std::int64_t gross) {
  InvoiceLine line{key,
                   civilAide,
                   "DUPONT-MARTINEAU Jean-Christophe",
                   "Aide à domicile",
                   "Woëvre-Nord",
                   "P" + civilAide,
                   "200206",
                   "4"};
  line.hoursPlanned = 15167;
  line.hoursDone = 3000;
  line.rate = 1850;
  line.gross = gross;
  line.shareRate = 1250;
  line.share = gross / 8;
  line.net = gross - line.share;
  return line;
}

std::string Trim(const std::string& cell) {
  const auto first = cell.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
}

// A printed row: a separator, then each cell followed by a separator.
std::size_t PrintedWidth(const Cells& row) {
  std::size_t width = row.size() + 1;
  for (const std::string& cell : row) width += text::Len(cell);
  return width;
}

std::string Refusal(const std::vector<InvoiceLine>& lines) {
  try {
    LayOutTable(lines);
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "";
}

// Figures are never cut. Names narrowed, a table may grow past the 132 columns of a
// dot-matrix line as far as the page's closing rule (136); an amount that would take it
// further is refused, named whole with its invoice.
TEST(StatementTableTest, AnAmountIsPrintedWholeOrTheStatementRefused) {
  struct Case {
    std::int64_t gross;
    std::size_t width;  // 0: refused
  };
  const Case cases[] = {
      {123456789, 132},
      {1234567890, 136},
      {12345678900, 0},
      {123456789012, 0},
  };
  for (const Case& test : cases) {
    const InvoiceLine line = Invoice("0000123", "001234", test.gross);
    SCOPED_TRACE(FrenchAmount(test.gross));
    if (test.width == 0) {
      EXPECT_NE(
          Refusal({line}).find("invoice 0000123: its \"Montant brut\" " + FrenchAmount(test.gross) +
                               " would make the statement's table "),
          std::string::npos)
          << Refusal({line});
      continue;
    }
    const Table table = LayOutTable({line});
    for (const Cells* row : {&table.body.at(0), &table.total}) {
      EXPECT_EQ(Trim(row->at(10)), FrenchAmount(line.gross));
      EXPECT_EQ(Trim(row->at(12)), FrenchAmount(line.share));
      EXPECT_EQ(Trim(row->at(13)), FrenchAmount(line.net));
      EXPECT_EQ(PrintedWidth(*row), test.width);
    }
  }
  EXPECT_NE(Refusal({Invoice("0000123", "001234", 123456789012)})
                .find("invoice 0000123: its \"Montant brut\" 1.234.567.890,12 would make the "
                      "statement's table 144 columns wide, more than the 136 a page shows"),
            std::string::npos);
}

// No invoice is large, but their sum crosses a billion: the total is what the page cannot
// show, and the refusal names it whole.
TEST(StatementTableTest, ATotalPastWhatThePageShowsIsRefusedNamedWhole) {
  std::vector<InvoiceLine> lines;
  for (int i = 0; i < 1000; ++i) {
    const std::string number = std::to_string(1000000 + i).substr(1);
    lines.push_back(Invoice("0" + number, number, 123456789));
  }
  EXPECT_EQ(Refusal(lines).rfind("the statement billing invoice 0000000: its total \"Montant "
                                 "brut\" 1.234.567.890,00 would make the statement's table ",
                                 0),
            0u)
      << Refusal(lines);
}

// Names wider than their column, as a statement meets them: cut at the width, each pair would
// print alike, and the cut surnames would read as whole ones ("BLANCHA", "VINCEN").
TEST(StatementTableTest, NamesThatWouldPrintAlikeWhenCutPrintApart) {
  struct Case {
    const char* what;
    NameKind kind;
    std::size_t width;
    std::vector<std::pair<std::string, std::string>> printed;  // name, as printed
  };
  const Case cases[] = {
      {"first names told by their initial",
       NameKind::kPerson,
       12,
       {{"BLANCHARD Paulette", "BLANCHARD P."}, {"BLANCHARD Hélène", "BLANCHARD H."}}},
      {"a cut surname ends with a stop",
       NameKind::kPerson,
       10,
       {{"BLANCHARD Paulette", "BLANCH. P."}, {"BLANCHARD Hélène", "BLANCH. H."}}},
      {"one initial alike: more letters",
       NameKind::kPerson,
       12,
       {{"BLANCHARD Paulette", "BLANCHA. Pa."},
        {"BLANCHARD Pierre", "BLANCHA. Pi."},
        {"BLANCHARD Hélène", "BLANCHARD H."}}},
      {"two first letters alike",
       NameKind::kPerson,
       10,
       {{"VINCENT Jacques", "VINCE. Ja."}, {"VINCENT Jeanne", "VINCE. Je."}}},
      {"the surname keeps its first three letters",
       NameKind::kPerson,
       14,
       {{"LE GOFF Marie-Thérèse", "LE G. Marie-T."}, {"LE GOFF Marie-Louise", "LE G. Marie-L."}}},
      {"a surname of two words",
       NameKind::kPerson,
       10,
       {{"LE GALL Marie-Thérèse", "LE GALL M."}, {"LE GALL Jeanne", "LE GALL J."}}},
      {"a name that fits stays whole",
       NameKind::kPerson,
       10,
       {{"VIDAL Aimé", "VIDAL Aimé"}, {"VIDAL Aimée", "VIDAL A."}}},
      {"a name of another shape is cut with its stop",
       NameKind::kPerson,
       10,
       {{"de la Tour Jeanne", "de la Tou."}, {"de la Motte Anne", "de la Mot."}}},
      {"providers keep their place, cut with its stop",
       NameKind::kProvider,
       7,
       {{"ADMR Bar-le-Duc", "A.Bar."},
        {"ADMR Spincourt", "A.Spin."},
        {"P.Verte Montmédy", "P.Mont."},
        {"P.Verte Varennes", "P.Vare."}}},
      {"one place, two kinds",
       NameKind::kProvider,
       7,
       {{"ADMR Verdun", "AD.Ver."}, {"ASMAD Verdun", "AS.Ver."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> names;
    for (const auto& [name, printed] : c.printed) names.insert(name);
    EXPECT_LE(NarrowestApart(names, c.kind, 1), c.width);
    const auto forms = ShortNames(names, c.width, c.kind);
    std::set<std::string> distinct;
    for (const auto& [name, printed] : c.printed) {
      EXPECT_EQ(forms.at(name), printed) << name;
      EXPECT_LE(text::Len(forms.at(name)), c.width) << name;
      distinct.insert(forms.at(name));
    }
    EXPECT_EQ(distinct.size(), names.size());
  }
}

// Names alike as far as a narrow column shows them, first names and all: only a wider column
// tells them apart, and it is as narrow as that allows. The first pair printed "D Paulette"
// twice, the second "DUPONT- A." twice, the third "VINCENT J." twice or a one-letter surname.
TEST(StatementTableTest, NamesAlikeAsFarAsTheColumnShowsNeedAWiderOne) {
  struct Case {
    std::string first;
    std::string second;
    std::size_t narrowest;
    std::string firstPrinted;
    std::string secondPrinted;
  };
  const Case cases[] = {
      {"DUPONT-MOREL Paulette", "DUPONT-MOREAU Paulette", 15, "DUPONT-MOREL P.", "DUPONT-MORE. P."},
      {"DUPONT-MOREL Anne", "DUPONT-MOREAU Anne", 15, "DUPONT-MOREL A.", "DUPONT-MORE. A."},
      {"VINCENT Jacques", "VINCENT Jacqueline", 12, "VIN. Jacques", "VIN. Jacque."},
      // Not "LE. Marie-T." in 13: blanks are no letters.
      {"LE GOFF Marie-Thérèse", "LE GOFF Marie-Louise", 14, "LE G. Marie-T.", "LE G. Marie-L."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const std::set<std::string> names = {c.first, c.second};
    EXPECT_EQ(NarrowestApart(names, NameKind::kPerson, 10), c.narrowest);
    const auto forms = ShortNames(names, c.narrowest, NameKind::kPerson);
    EXPECT_EQ(forms.at(c.first), c.firstPrinted);
    EXPECT_EQ(forms.at(c.second), c.secondPrinted);
  }
  // Blanks alone make no other person: such names may print alike.
  const std::set<std::string> blanks = {"DUPONT-MOREL  Anne", "DUPONT-MOREL Anne "};
  EXPECT_EQ(NarrowestApart(blanks, NameKind::kPerson, 10), 10u);
  const auto forms = ShortNames(blanks, 10, NameKind::kPerson);
  EXPECT_EQ(forms.at("DUPONT-MOREL  Anne"), "DUPONT. A.");
  EXPECT_EQ(forms.at("DUPONT-MOREL Anne "), "DUPONT. A.");
}

// On a statement whose figures leave the names ten columns, two beneficiaries of one surname
// keep their initials and each row keeps its own.
TEST(StatementTableTest, AStatementPrintsEachBeneficiarysNameApart) {
  std::vector<InvoiceLine> lines = {Invoice("0000001", "000001", 123456789),
                                    Invoice("0000002", "000001", 123456789),
                                    Invoice("0000003", "000002", 123456789)};
  lines[0].name = lines[1].name = "BLANCHARD Paulette";
  lines[2].name = "BLANCHARD Hélène";
  const Table table = LayOutTable(lines);
  ASSERT_EQ(table.body.size(), 4u);  // two invoices, their sub-total, one invoice
  const std::size_t width = text::Len(table.body[0][1]);
  EXPECT_LT(width, 16u) << "the figures leave the names too little room";
  EXPECT_EQ(Trim(table.body[0][1]), Trim(table.body[1][1]));
  EXPECT_EQ(Trim(table.body[2][1]), "Sous-Total");
  EXPECT_NE(Trim(table.body[0][1]), Trim(table.body[3][1]));
  EXPECT_NE(table.body[0][1].find(" P."), std::string::npos) << table.body[0][1];
  EXPECT_NE(table.body[3][1].find(" H."), std::string::npos) << table.body[3][1];
}

// On a statement whose figures leave the names little room, two people alike to their first
// name's initial and past it: the name column takes the room the provider's has, the row
// still keeps to the page, and each prints apart.
TEST(StatementTableTest, NamesThatNeedRoomTakeItFromTheColumnsThatHaveIt) {
  std::vector<InvoiceLine> lines = {Invoice("0000001", "000001", 1234567),
                                    Invoice("0000002", "000002", 1234567)};
  lines[0].name = "DUPONT-MOREAU Anne";
  lines[1].name = "DUPONT-MOREL Anne";
  lines[0].sector = lines[1].sector = "Woëvre-Nord";
  const Table table = LayOutTable(lines);
  ASSERT_EQ(table.body.size(), 2u);
  EXPECT_EQ(Trim(table.body[0][1]), "DUPONT-MOREAU A.");
  EXPECT_EQ(Trim(table.body[1][1]), "DUPONT-MOREL A.");
  EXPECT_EQ(text::Len(table.body[0][1]), 16u);
  EXPECT_EQ(Trim(table.body[0][3]), "A.à dom.") << "the provider gave way";
  EXPECT_EQ(Trim(table.body[0][4]), "Woëvre-No.") << "a sector's cut is marked too";
  for (const Cells& row : table.body) EXPECT_EQ(PrintedWidth(row), 132u);

  // With figures ten times as wide no column has that room left: the refusal blames the
  // names, not an amount.
  for (InvoiceLine& line : lines) line = Invoice(line.key, line.civilAide, 123456789);
  lines[0].name = "DUPONT-MOREAU Anne";
  lines[1].name = "DUPONT-MOREL Anne";
  EXPECT_NE(Refusal(lines).find("the names of the statement billing invoice 0000001 need its "
                                "table 137 columns wide to print apart"),
            std::string::npos)
      << Refusal(lines);
}

// Where the figures leave the names no room to print two people (providers) apart, the
// statement is cut between them, once: halving it would have made three statements of these
// eight invoices.
TEST(StatementTableTest, NamesTheRoomCannotTellApartGoToTwoStatements) {
  const std::vector<std::string> people = {
      "AUBERT Jean",  "DUPONT-MOREAU Anne", "DUPONT-MOREL Anne", "MARTIN Paul",
      "PETIT Louise", "ROUX Marie",         "SIMON Pierre",      "VIDAL Aimé"};
  for (const bool providers : {false, true}) {
    SCOPED_TRACE(providers ? "providers" : "people");
    std::vector<InvoiceLine> lines;
    for (std::size_t n = 0; n < people.size(); ++n) {
      const std::string number = std::to_string(n);
      lines.push_back(Invoice("000000" + number, "00000" + number, 123456789));
      lines.back().name = providers && n == 1   ? "BLANC Louis"
                          : providers && n == 2 ? "BRUN Henri"
                                                : people[n];
      lines.back().provider = providers && n == 1   ? "Association de Bar-le-Duc-Nord"
                              : providers && n == 2 ? "Association de Bar-le-Duc-Sud"
                                                    : "ADMR Verdun";
    }
    const auto statements = LayOutForThePage(lines);
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].first.back().key, "0000001");
    EXPECT_EQ(statements[1].first.front().key, "0000002");
  }
}

}  // namespace
}  // namespace server

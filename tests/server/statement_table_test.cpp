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

// A printed row: a separator, then each cell followed by a separator. An empty cell is one the
// next is printed across: neither it nor its separator prints.
std::size_t PrintedWidth(const Cells& row) {
  std::size_t width = 1;
  for (const std::string& cell : row) {
    if (!cell.empty()) width += text::Len(cell) + 1;
  }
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

// Figures are never cut and no row passes the 132 columns of a dot-matrix line: the names
// give way as far as their headings; an amount that would take a row further is refused,
// named whole with its invoice.
TEST(StatementTableTest, AnAmountIsPrintedWholeOrTheStatementRefused) {
  struct Case {
    std::int64_t gross;
    std::size_t name;  // the beneficiary column's width; 0: refused
  };
  const Case cases[] = {
      {12345678, 12},
      {123456789, 10},
      {1234567890, 0},
  };
  for (const Case& test : cases) {
    const InvoiceLine line = Invoice("0000123", "001234", test.gross);
    SCOPED_TRACE(FrenchAmount(test.gross));
    if (test.name == 0) {
      EXPECT_NE(
          Refusal({line}).find("invoice 0000123: its \"Montant brut\" " + FrenchAmount(test.gross) +
                               " would make the statement's table "),
          std::string::npos)
          << Refusal({line});
      continue;
    }
    const Table table = LayOutTable({line});
    EXPECT_EQ(text::Len(table.body.at(0).at(1)), test.name);
    for (const Cells* row : {&table.body.at(0), &table.total}) {
      EXPECT_EQ(Trim(row->at(10)), FrenchAmount(line.gross));
      EXPECT_EQ(Trim(row->at(12)), FrenchAmount(line.share));
      EXPECT_EQ(Trim(row->at(13)), FrenchAmount(line.net));
      EXPECT_LE(PrintedWidth(*row), 132u);
    }
  }
  EXPECT_EQ(Refusal({Invoice("0000123", "001234", 1234567890)}),
            "invoice 0000123: its \"Montant brut\" 12.345.678,90 would make the statement's table "
            "133 columns wide, more than the 132 a line holds; an amount is never cut");
  // Past a billion the closing could not write the amount out in words.
  EXPECT_EQ(Refusal({Invoice("0000123", "001234", 123456789012)}),
            "invoice 0000123: its \"Net à payer\" 1.080.246.903,86 is more than the "
            "999.999.999,99 a statement writes out in words");

  // With no share, a gross of 999.999.999,99 fits once the names give way past their usual 10.
  InvoiceLine widest = Invoice("0000123", "001234", 99999999999);
  widest.share = 0;
  widest.net = widest.gross;
  const Table table = LayOutTable({widest});
  EXPECT_EQ(PrintedWidth(table.body.at(0)), 132u);
  EXPECT_EQ(Trim(table.body.at(0).at(1)), "DUPO. J.");
}

// No invoice is large, but their sum crosses a billion, more than the closing writes out in
// words: the refusal names the total whole (LayOutForThePage then halves the statement).
TEST(StatementTableTest, ATotalPastWhatWordsSayIsRefusedNamedWhole) {
  std::vector<InvoiceLine> lines;
  for (int i = 0; i < 1000; ++i) {
    const std::string number = std::to_string(1000000 + i).substr(1);
    lines.push_back(Invoice("0" + number, number, 123456789));
  }
  EXPECT_EQ(Refusal(lines),
            "the statement billing invoice 0000000: its total \"Net à payer\" 1.080.246.910,00 "
            "is more than the 999.999.999,99 a statement writes out in words");
}

// A month's totals are far wider than its invoices' figures. Where the line has no room for
// them, a total row prints its hours, gross amount and share across the empty cell before
// each (stored empty), its label across the invoice number's, and every row keeps to the line.
TEST(StatementTableTest, TotalsTooWideForTheirColumnsTakeTheEmptyCellBeforeThem) {
  std::vector<InvoiceLine> lines;
  for (int i = 0; i < 200; ++i) {
    const std::string number = std::to_string(1000000 + i).substr(1);
    lines.push_back(Invoice("0" + number, std::to_string(100000 + i / 2), 99999999));
  }
  const Table table = LayOutTable(lines);
  const Cells& total = table.total;
  EXPECT_EQ(Trim(total.at(10)), "199.999.998,00");
  EXPECT_EQ(Trim(total.at(13)), "175.000.000,00");
  for (const std::size_t empty : {7u, 9u, 11u}) EXPECT_EQ(total.at(empty), "") << empty;
  const Cells& subtotal = table.body.at(2);
  ASSERT_EQ(Trim(subtotal.at(1)), "Sous-Total");
  EXPECT_EQ(subtotal.at(9), "");
  EXPECT_EQ(Trim(subtotal.at(10)), "1.999.999,98");
  const std::size_t line = PrintedWidth(table.body.at(0));
  EXPECT_LE(line, 132u);
  for (const Cells* row : {&total, &subtotal}) EXPECT_EQ(PrintedWidth(*row), line);
  // The gross amount's right edge stays its column's: the figures line up.
  EXPECT_EQ(text::Len(subtotal.at(10)),
            text::Len(table.body[0].at(9)) + 1 + text::Len(table.body[0].at(10)));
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
    // The table's own way, with the forms found while it looked for the narrowest width.
    ApartWidths apart(names, c.kind);
    apart.NarrowestFrom(1);
    EXPECT_EQ(apart.ShortNames(names, c.width), forms);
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
    // The table's own way gives the same, at the width found and at one never tried.
    ApartWidths apart(names, NameKind::kPerson);
    EXPECT_EQ(apart.NarrowestFrom(10), c.narrowest);
    EXPECT_EQ(apart.ShortNames(names, c.narrowest), forms);
    EXPECT_EQ(apart.ShortNames(names, c.narrowest + 3),
              ShortNames(names, c.narrowest + 3, NameKind::kPerson));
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
  EXPECT_THROW(FitTableWidths(lines), NamesTooWide) << "fitting alone refuses them alike";
}

// Lengthening "DAS Jean-Pierre" and "DAS Jeanne" (both "DAS Jean." at first) gives the
// form of a group found alike in the same round, which is then given up on in that round:
// the next round must not look for it among those still to tell apart.
TEST(StatementTableTest, NamesGivenUpOnInTheRoundTheyWereFoundAlikeAreReported) {
  const std::set<std::string> names = {"BERARD Anne",        "DA SILVA Anne", "DA SILVA Marie",
                                       "DA SILVA Mariette",  "DAS  Jeanne",   "DAS Jean-Pierre",
                                       "DUPONT-MOREL Jeanne"};
  const std::vector<std::set<std::string>> alike = {{"DA SILVA Marie", "DA SILVA Mariette"},
                                                    {"DAS  Jeanne", "DAS Jean-Pierre"}};
  EXPECT_EQ(AlikeIn(names, 9, NameKind::kPerson), alike);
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
    // Each is laid out in the widths found when it was cut, as it would be afresh.
    for (const auto& [part, table] : statements) {
      const Table afresh = LayOutTable(part);
      EXPECT_EQ(table.headings1, afresh.headings1);
      EXPECT_EQ(table.body, afresh.body);
      EXPECT_EQ(table.total, afresh.total);
      EXPECT_EQ(table.widths, afresh.widths);
    }
  }
}

}  // namespace
}  // namespace server

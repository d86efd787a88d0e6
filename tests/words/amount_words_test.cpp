/*
 * Tests the amount-in-words routine through the words fixture. A table fixes the exact text,
 * blanks included, and the padded Montant for chosen amounts in euros and francs. Another test
 * feeds malformed amounts and expects empty words with Montant left as it was. A third writes a
 * few thousand generated amounts in words. It checks with the reader that each is made of
 * statement pieces and reads back to the same units, cents and singular or plural currency. Last,
 * the reader's own rules are checked against words it must accept or reject.
 */
#include <random>

#include <gtest/gtest.h>

#include "tests/words/AmountReader.h"
#include "tests/words/WordsFixture.h"

namespace talbreno::testing {
namespace {

enum class In { Euros, Francs };

// One expected rendering; currency picks the changeover day that is stored before the call.
struct Case {
  const char* montant;
  In currency;
  const char* words;
  const char* padded;  // Montant as the routine leaves it
};

// Every amount of this table is printed on statements exactly so, blanks included.
const Case kCases[] = {
    {"0,00", In::Euros, "zéro  euro ", "0000000,00"},
    {"0,01", In::Euros, "zéro  euro et un centime ", "0000000,01"},
    {"1,00", In::Euros, "un euro ", "0000001,00"},
    {"1,01", In::Euros, "un euro et un centime ", "0000001,01"},
    {"2,01", In::Euros, "deux euros et un centime ", "0000002,01"},
    {"0,05", In::Francs, "zéro  franc et cinq centimes ", "0000000,05"},
    {"1,00", In::Francs, "un franc ", "0000001,00"},
    {"10,50", In::Euros, "dix  euros et cinquante  centimes", "0000010,50"},
    {"21,00", In::Euros, "vingt un euros ", "0000021,00"},
    {"71,00", In::Euros, "soixante-onze euros ", "0000071,00"},
    {"80,00", In::Euros, "quatre-vingts  euros ", "0000080,00"},
    {"91,00", In::Euros, "quatre-vingt-onze euros ", "0000091,00"},
    {"99,99", In::Euros, "quatre-vingt-dix-neuf euros et quatre-vingt-dix-neuf centimes",
     "0000099,99"},
    {"100,00", In::Euros, "cent  euros ", "0000100,00"},
    {"110,00", In::Euros, "cent dix  euros ", "0000110,00"},
    {"201,00", In::Euros, "deux cent un euros ", "0000201,00"},
    {"310,45", In::Euros, "trois cent dix  euros et quarante cinq centimes", "0000310,45"},
    {"1000,00", In::Euros, " mille  euros ", "0001000,00"},
    {"1002,00", In::Euros, " mille deux euros ", "0001002,00"},
    {"12000,00", In::Euros, "douze mille  euros ", "0012000,00"},
    {"20000,00", In::Euros, "vingt  mille  euros ", "0020000,00"},
    {"50000,00", In::Euros, "cinquante  mille  euros ", "0050000,00"},
    {"70000,00", In::Euros, "soixante-dix  mille  euros ", "0070000,00"},
    {"101000,00", In::Euros, "cent un mille  euros ", "0101000,00"},
    {"200000,00", In::Euros, "deux cents  mille  euros ", "0200000,00"},
    {"1000000,00", In::Euros, "un million  euros ", "1000000,00"},
    {"1001000,00", In::Euros, "un million  mille  euros ", "1001000,00"},
    {"1000500,00", In::Euros, "un million cinq cents  euros ", "1000500,00"},
    {"3000020,00", In::Euros, "trois millions vingt  euros ", "3000020,00"},
    {"1234567,89", In::Euros,
     "un million deux cent trente quatre mille cinq cent soixante sept euros et quatre-vingt "
     "neuf centimes",
     "1234567,89"},
    {"12345,60", In::Euros, "douze mille trois cent quarante cinq euros et soixante  centimes",
     "0012345,60"},
    {"17,80", In::Francs, "dix-sept francs et quatre-vingts  centimes", "0000017,80"},
    {"1234", In::Euros, " mille deux cent trente quatre euros ", "0001234"},
    {"", In::Euros, "zéro  euro ", "0000000"},
    // Past seven digits the millions are a group of their own, read like the thousands.
    {"10000000,00", In::Euros, "dix  millions  euros ", "10000000,00"},
    {"999999999,99", In::Euros,
     "neuf cent quatre-vingt-dix-neuf millions neuf cent quatre-vingt-dix-neuf mille neuf cent "
     "quatre-vingt-dix-neuf euros et quatre-vingt-dix-neuf centimes",
     "999999999,99"},
};

class AmountWordsTest : public WordsFixture {};

TEST_F(AmountWordsTest, WritesEachAmountWithItsExactBlanks) {
  for (const Case& c : kCases) {
    // Day 12420 is the period's first day, so a changeover on it gives euros and one a day later
    // gives francs. It is set per case because the cases mix currencies.
    SetConstants(ConstantsWithChangeoverDay(c.currency == In::Francs ? "12421" : "12420"));
    std::string montant = c.montant;
    EXPECT_EQ(Words(montant), c.words) << "Montant \"" << c.montant << "\"";
    EXPECT_EQ(montant, c.padded) << "Montant \"" << c.montant << "\"";
  }
}

// An amount that is not digits with two cents would be misread; the words line stays empty
// rather than state a wrong sum, and the caller's text is left alone.
TEST_F(AmountWordsTest, LeavesNoWordsForAnAmountItCannotRead) {
  for (const char* bad : {"-12,50", "12,5", "12,505", "12,", "1.234,56", " 12,00", "12a,00",
                          "12,0a", "1000000000,00", "1,2,3"}) {
    // Seeding a previous value makes the empty expectation also catch words left over from an
    // earlier call.
    Variables::W_SommeLettre = "words of the previous statement";
    std::string montant = bad;
    EXPECT_EQ(Words(montant), "") << "Montant \"" << bad << "\"";
    EXPECT_EQ(montant, bad);
  }
  // Eleven integer digits are accepted here because only the part from the first nonzero digit
  // counts against the limit.
  EXPECT_EQ(Words("0000000012,00"), "douze euros ") << "leading zeros are only zeros";
}

// Amounts whose digits are often 0, as totals' digits are in the awkward cases.
std::string RandomAmount(std::mt19937& random, int integerDigits) {
  // Drawing 0 to 14 modulo 10 makes each digit 0 to 4 twice as likely as each of 5 to 9, so zeros
  // and runs of zeros come often.
  std::uniform_int_distribution<int> digit(0, 14);
  std::string amount;
  for (int i = 0; i < integerDigits; ++i) amount += static_cast<char>('0' + digit(random) % 10);
  return amount + "," + static_cast<char>('0' + digit(random) % 10) +
         static_cast<char>('0' + digit(random) % 10);
}

std::vector<std::string> ManyAmounts() {
  std::vector<std::string> amounts;
  // Each units value from 0 to 1200 appears once, with cents stepped by 37 modulo 100. For
  // example, units 3 gives 111 % 100 = 11, so the amount is "3,11".
  for (int units = 0; units <= 1200; ++units) {
    const int cents = units * 37 % 100;
    amounts.push_back(std::to_string(units) + (cents < 10 ? ",0" : ",") + std::to_string(cents));
  }
  // The fixed seed makes every run check the same amounts.
  std::mt19937 random(20020101);
  std::uniform_int_distribution<int> length(1, 9);
  for (int i = 0; i < 3000; ++i) amounts.push_back(RandomAmount(random, length(random)));
  // Integers below 10000000 with no comma cover amounts that have no cents part.
  for (int i = 0; i < 200; ++i) amounts.push_back(std::to_string(random() % 10000000));
  return amounts;
}

long long IntegerOf(const std::string& amount) {
  // With no comma, find gives npos and the whole text is the integer. stoll skips leading zeros,
  // so "0012,00" gives 12.
  return std::stoll(amount.substr(0, amount.find(',')));
}

int CentsOf(const std::string& amount) {
  const std::size_t comma = amount.find(',');
  // An amount with no comma has no cents, which count as 0.
  return comma == std::string::npos ? 0 : std::stoi(amount.substr(comma + 1));
}

// amount with its integer part left-padded with zeros to seven digits.
std::string Padded(const std::string& amount) {
  // min covers the no-comma case, where find gives npos. For example, "12,00" gets five zeros,
  // giving "0000012,00", while nine digits get none.
  const std::size_t integerDigits = std::min(amount.find(','), amount.size());
  return std::string(integerDigits < 7 ? 7 - integerDigits : 0, '0') + amount;
}

void ExpectReadsBack(const std::string& amount, const std::string& words, In currency) {
  // Checks the exact pieces first, since ReadWords ignores how many blanks separate words.
  ASSERT_TRUE(MadeOfWordPieces(words)) << amount << " -> \"" << words << "\"";
  std::string why;
  const std::optional<ReadAmount> read = ReadWords(words, why);
  ASSERT_TRUE(read) << amount << " -> \"" << words << "\": " << why;
  const long long integer = IntegerOf(amount);
  const int cents = CentsOf(amount);
  EXPECT_EQ(read->integer, integer) << amount << " -> \"" << words << "\"";
  EXPECT_EQ(read->cents, cents) << amount << " -> \"" << words << "\"";
  const std::string unit = currency == In::Euros ? "euro" : "franc";
  // The currency word is singular for 0 and 1 units and plural from 2 on.
  EXPECT_EQ(read->currencyWord, integer < 2 ? unit : unit + "s") << amount;
  // With 0 cents no centimes word is expected, since the routine writes no cents for "00".
  EXPECT_EQ(read->centimesWord, cents == 0 ? "" : cents == 1 ? "centime" : "centimes") << amount;
}

TEST_F(AmountWordsTest, ManyAmountsReadBackFromTheirWords) {
  const std::vector<std::string> amounts = ManyAmounts();
  for (In currency : {In::Euros, In::Francs}) {
    // Francs() stays set for the rest of the test, so the second pass writes every amount in
    // francs.
    if (currency == In::Francs) Francs();
    for (const std::string& amount : amounts) {
      std::string montant = amount;
      const std::string words = Words(montant);
      ExpectReadsBack(amount, words, currency);
      EXPECT_EQ(montant, Padded(amount));
      // Stops at the first failing amount, so the output shows that one amount instead of
      // thousands of failures after it.
      if (HasFailure()) return;
    }
  }
}

// A plain TEST, because the reader needs no control or database.
TEST(AmountReaderTest, CatchesWordsThatDoNotSayTheAmount) {
  std::string why;
  EXPECT_EQ(ReadWords("quatre-vingt-dix-sept euros et un centime ", why)->integer, 97);
  EXPECT_EQ(ReadWords("deux cents  mille  euros ", why)->integer, 200000);
  EXPECT_FALSE(ReadWords("vingt et un euros ", why)) << "\"et\" only before the cents";
  EXPECT_FALSE(ReadWords("douze", why)) << "no currency";
  EXPECT_FALSE(MadeOfWordPieces("vingt-et-un euros "));
  EXPECT_FALSE(MadeOfWordPieces("dix euros ")) << "\"dix \" then \" euros \": two blanks";
  EXPECT_TRUE(MadeOfWordPieces("dix  euros "));
}

}  // namespace
}  // namespace talbreno::testing

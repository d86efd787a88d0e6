/*
 * Reads amounts written in French words back into numbers, so tests can check the words the
 * statements print. ReadWords splits the words into tokens and adds them up as a reader would:
 * number words add into the current group, and cent multiplies it. Mille and million move the
 * group into the total, and a currency word closes the integer part before an optional "et ...
 * centimes". MadeOfWordPieces separately checks, byte by byte, that the text is exactly a sequence
 * of the statement pieces. It catches doubled or missing blanks, which ReadWords ignores.
 */
#include "tests/words/AmountReader.h"

#include <map>
#include <vector>

namespace talbreno::testing {
namespace {

// Compound numbers come from addition: "dix-sept" gives 10 + 7 and "soixante-dix" gives 60 + 10.
// Both quatrevingt spellings map to 80 because Tokens fuses "quatre-vingt" and "quatre-vingts"
// into one token, keeping any plural s.
const std::map<std::string, int, std::less<>> kNumbers{
    {"zéro", 0},       {"un", 1},        {"deux", 2},          {"trois", 3},       {"quatre", 4},
    {"cinq", 5},       {"six", 6},       {"sept", 7},          {"huit", 8},        {"neuf", 9},
    {"dix", 10},       {"onze", 11},     {"douze", 12},        {"treize", 13},     {"quatorze", 14},
    {"quinze", 15},    {"seize", 16},    {"vingt", 20},        {"trente", 30},     {"quarante", 40},
    {"cinquante", 50}, {"soixante", 60}, {"quatrevingts", 80}, {"quatrevingt", 80}};

// Words split at blanks and hyphens, "quatre-vingt" kept as one word (it is 80, not 4 + 20).
std::vector<std::string> Tokens(std::string_view words) {
  std::string text(words);
  // Replaces every occurrence, so "quatre-vingt-dix-neuf" becomes "quatrevingt-dix-neuf", read as
  // 80 + 10 + 9 = 99.
  for (std::size_t at; (at = text.find("quatre-vingt")) != std::string::npos;) {
    text.replace(at, 12, "quatrevingt");
  }
  std::vector<std::string> tokens;
  std::string token;
  // The appended blank flushes the last token. Runs of blanks or hyphens yield no empty tokens, so
  // "dix  euros" gives just "dix" and "euros".
  for (char c : text + " ") {
    if (c != ' ' && c != '-') {
      token += c;
    } else if (!token.empty()) {
      tokens.push_back(token);
      token.clear();
    }
  }
  return tokens;
}

}  // namespace

std::optional<ReadAmount> ReadWords(std::string_view words, std::string& why) {
  ReadAmount read;
  long long total = 0;
  long long group = 0;
  bool inCents = false;
  for (const std::string& token : Tokens(words)) {
    if (auto number = kNumbers.find(token); number != kNumbers.end()) {
      group += number->second;
    } else if (token == "cent" || token == "cents") {
      // Cent multiplies the group so far, or counts as one hundred alone: "deux cent" gives 2 *
      // 100 = 200, and "cent dix" gives 100 then 110.
      group = (group == 0 ? 1 : group) * 100;
    } else if (token == "mille") {
      // Mille alone counts as 1000, so " mille deux" gives 1002. A group before it multiplies:
      // "deux cents mille" gives 200 * 1000.
      total += (group == 0 ? 1 : group) * 1000;
      group = 0;
    } else if (token == "million" || token == "millions") {
      // Unlike mille, a million with no number before it adds nothing, so "un million" must carry
      // its "un" to read as 1000000.
      total += group * 1000000;
      group = 0;
    } else if (token == "euro" || token == "euros" || token == "franc" || token == "francs") {
      // Resetting total and group means any number after the currency is left over. Unless
      // centimes then take it, it fails the final check.
      read.integer = total + group;
      read.currencyWord = token;
      total = group = 0;
    } else if (token == "et" && !read.currencyWord.empty() && !inCents) {
      inCents = true;
    } else if ((token == "centime" || token == "centimes") && inCents) {
      // The cents are the group gathered since et: "quatre-vingt neuf centimes" gives 80 + 9 = 89.
      read.cents = static_cast<int>(group);
      read.centimesWord = token;
      group = 0;
    } else {
      why = "unexpected word \"" + token + "\"";
      return std::nullopt;
    }
  }
  // Rejects words with no currency, with numbers left over after the currency or the centimes, or
  // with et but no centimes word.
  if (read.currencyWord.empty() || total != 0 || group != 0 ||
      (inCents && read.centimesWord.empty())) {
    why = "the words do not end with a currency or a number of centimes";
    return std::nullopt;
  }
  return read;
}

bool MadeOfWordPieces(std::string_view words) {
  static const std::vector<std::string_view> kPieces{"un",
                                                     "deux",
                                                     "trois",
                                                     "quatre",
                                                     "cinq",
                                                     "six",
                                                     "sept",
                                                     "huit",
                                                     "neuf",
                                                     "onze",
                                                     "douze",
                                                     "treize",
                                                     "quatorze",
                                                     "quinze",
                                                     "seize",
                                                     "dix-sept",
                                                     "dix-huit",
                                                     "dix-neuf",
                                                     "dix ",
                                                     "vingt ",
                                                     "trente ",
                                                     "quarante ",
                                                     "cinquante ",
                                                     "soixante ",
                                                     "soixante-dix ",
                                                     "soixante-",
                                                     "quatre-vingts ",
                                                     "quatre-vingt ",
                                                     "quatre-vingt-dix ",
                                                     "quatre-vingt-",
                                                     "cent ",
                                                     " cents ",
                                                     " cent ",
                                                     " mille ",
                                                     " million ",
                                                     " millions ",
                                                     "zéro ",
                                                     " franc ",
                                                     " francs ",
                                                     " euro ",
                                                     " euros ",
                                                     "et ",
                                                     " centime ",
                                                     " centimes ",
                                                     " centime",
                                                     " centimes"};
  // reachable[i]: the first i bytes are a sequence of pieces.
  std::vector<bool> reachable(words.size() + 1, false);
  // Dynamic programming over byte offsets: from each reachable offset, every piece that matches
  // there marks its end as reachable. For "dix  euros ", "dix " reaches 4 and " euros " reaches
  // 11, the full length.
  reachable[0] = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!reachable[i]) continue;
    for (std::string_view piece : kPieces) {
      // substr clips at the end of words, so a piece longer than the bytes left never compares
      // equal and never marks past the end.
      if (words.substr(i, piece.size()) == piece) reachable[i + piece.size()] = true;
    }
  }
  // An empty text counts as made of pieces, since offset 0 starts reachable.
  return reachable[words.size()];
}

}  // namespace talbreno::testing

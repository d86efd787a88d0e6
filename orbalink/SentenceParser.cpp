#include <map>
#include <optional>

#include "orbalink/Sentence.h"
#include "orbalink/SentenceLexer.h"

namespace orbalink {
namespace {

const std::map<std::string, Operator>& Operators() {
  static const std::map<std::string, Operator> operators = {
      {"=", Operator::kEqual},          {"EQ", Operator::kEqual},
      {"#", Operator::kNotEqual},       {"<>", Operator::kNotEqual},
      {"NE", Operator::kNotEqual},      {"<", Operator::kLess},
      {"LT", Operator::kLess},          {"<=", Operator::kLessOrEqual},
      {"LE", Operator::kLessOrEqual},   {">", Operator::kGreater},
      {"GT", Operator::kGreater},       {">=", Operator::kGreaterOrEqual},
      {"GE", Operator::kGreaterOrEqual}};
  return operators;
}

bool IsWord(const Token& token, std::string_view word) {
  return token.kind == TokenKind::kWord && token.text == word;
}

bool IsSort(const Token& token, bool& descending) {
  if (token.kind != TokenKind::kWord) return false;
  descending = token.text == "BY.DSND" || token.text == "PAR.DSND";
  return descending || token.text == "BY" || token.text == "PAR";
}

// How deep parentheses may nest. Reading and running a sentence recurse once per level, so a
// sentence nested deeper would overflow the stack of whoever sent it; the control's own
// sentences nest none.
constexpr int kMaxNesting = 64;

// A chain of one connective is one node with a child per criterion, not a chain of nodes: a
// sentence of thousands of criteria is then as shallow as one of two.
Condition Combine(Condition::Kind kind, Condition left, Condition right) {
  if (left.kind == kind) {
    left.children.push_back(std::move(right));
    return left;
  }
  Condition combined;
  combined.kind = kind;
  combined.children.push_back(std::move(left));
  combined.children.push_back(std::move(right));
  return combined;
}

// Brackets around a value given with = or # say where it may sit in the attribute's value.
void ReadBrackets(Comparison& comparison) {
  if (comparison.op != Operator::kEqual && comparison.op != Operator::kNotEqual) return;
  std::string& value = comparison.value;
  const bool leading = value.starts_with('[');
  const bool trailing = value.size() > (leading ? 1u : 0u) && value.ends_with(']');
  if (trailing) value.pop_back();
  if (leading) value.erase(0, 1);
  comparison.match = leading && trailing ? Match::kInside
                     : leading           ? Match::kSuffix
                     : trailing          ? Match::kPrefix
                                         : Match::kWhole;
}

class Parser {
 public:
  Parser(std::vector<Token> tokens, const FieldResolver& resolve)
      : tokens_(std::move(tokens)), resolve_(resolve) {}

  Sentence Run() {
    Sentence sentence;
    ReadVerbAndFile(sentence);
    TakeSortKeys(sentence);
    if (Peek().kind != TokenKind::kEnd) {
      sentence.condition = std::make_unique<Condition>(ParseOr());
    }
    if (Peek().kind != TokenKind::kEnd) Unexpected("a connective, a sort clause or the end");
    return sentence;
  }

 private:
  const Token& Peek(std::size_t ahead = 0) const {
    return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
  }
  const Token& Take() { return tokens_[std::min(at_++, tokens_.size() - 1)]; }

  [[noreturn]] void Unexpected(const std::string& expected) const {
    const Token& token = Peek();
    const std::string found =
        token.kind == TokenKind::kEnd ? "the end of the sentence" : "\"" + token.text + "\"";
    BadSentence("expected " + expected + ", found " + found, token.position);
  }

  void ReadVerbAndFile(Sentence& sentence) {
    // Both verbs select in key order unless the sentence sorts: SSELECT's own sort is that.
    if (IsWord(Peek(), "SSELECT") || IsWord(Peek(), "SELECT")) {
      Take();
    } else {
      Unexpected("SSELECT or SELECT");
    }
    if (Peek().kind != TokenKind::kWord) Unexpected("a file name");
    sentence.file = Take().text;
    if (sentence.file == "DICT" && Peek().kind == TokenKind::kWord) {
      sentence.file += " " + Take().text;
    }
  }

  // Sort clauses may stand anywhere after the file name; they are taken out first so that
  // the criteria around them read as one expression.
  void TakeSortKeys(Sentence& sentence) {
    std::vector<Token> rest(tokens_.begin(), tokens_.begin() + at_);
    for (std::size_t i = at_; i < tokens_.size(); ++i) {
      bool descending = false;
      if (!IsSort(tokens_[i], descending)) {
        rest.push_back(tokens_[i]);
        continue;
      }
      const Token& field = tokens_[i + 1];
      if (field.kind != TokenKind::kWord) {
        BadSentence("the sort clause " + tokens_[i].text + " needs a field name", field.position);
      }
      sentence.sortKeys.push_back(
          SortKey{resolve_(sentence.file, field.text, field.position), descending});
      ++i;
    }
    tokens_ = std::move(rest);
    file_ = sentence.file;
  }

  bool StartsCriterion(const Token& token) const {
    return IsWord(token, "AVEC") || IsWord(token, "WITH") || token.kind == TokenKind::kOpen;
  }

  // Two criteria side by side with no connective between them are joined by OR.
  Condition ParseOr() {
    Condition left = ParseAnd();
    while (true) {
      if (IsWord(Peek(), "OR") && StartsCriterion(Peek(1))) {
        Take();
      } else if (!StartsCriterion(Peek())) {
        break;
      }
      left = Combine(Condition::Kind::kOr, std::move(left), ParseAnd());
    }
    return left;
  }

  Condition ParseAnd() {
    Condition left = ParsePrimary();
    while (IsWord(Peek(), "AND") && StartsCriterion(Peek(1))) {
      Take();
      left = Combine(Condition::Kind::kAnd, std::move(left), ParsePrimary());
    }
    return left;
  }

  Condition ParsePrimary() {
    if (Peek().kind == TokenKind::kOpen) {
      const Token open = Take();
      if (++nesting_ > kMaxNesting) {
        BadSentence("parentheses nested more than " + std::to_string(kMaxNesting) + " deep",
                    open.position);
      }
      Condition inside = ParseOr();
      --nesting_;
      if (Peek().kind != TokenKind::kClose) {
        BadSentence("the parenthesis opened here is never closed", open.position);
      }
      Take();
      return inside;
    }
    if (!StartsCriterion(Peek())) Unexpected("AVEC, WITH or (");
    Take();
    if (Peek().kind != TokenKind::kWord) Unexpected("a field name");
    const Token& name = Take();
    return ParseTests(resolve_(file_, name.text, name.position));
  }

  // The tests of one field: F = "A" OR = "B" AND # "C"; AND binds tighter here too.
  Condition ParseTests(const Field& field) {
    Condition left = ParseTestAnd(field);
    while (IsWord(Peek(), "OR") && StartsTest(Peek(1))) {
      Take();
      left = Combine(Condition::Kind::kOr, std::move(left), ParseTestAnd(field));
    }
    return left;
  }

  Condition ParseTestAnd(const Field& field) {
    Condition left = ParseTest(field);
    while (IsWord(Peek(), "AND") && StartsTest(Peek(1))) {
      Take();
      left = Combine(Condition::Kind::kAnd, std::move(left), ParseTest(field));
    }
    return left;
  }

  std::optional<Operator> OperatorOf(const Token& token) const {
    if (token.kind != TokenKind::kOperator && token.kind != TokenKind::kWord) return std::nullopt;
    const auto found = Operators().find(token.text);
    if (found == Operators().end()) return std::nullopt;
    return found->second;
  }

  bool StartsTest(const Token& token) const {
    return token.kind == TokenKind::kValue || OperatorOf(token).has_value();
  }

  Condition ParseTest(const Field& field) {
    Condition test;
    test.comparison.field = field;
    if (const std::optional<Operator> op = OperatorOf(Peek())) {
      test.comparison.op = *op;
      const Token& opToken = Take();
      if (Peek().kind != TokenKind::kValue) {
        BadSentence("the operator " + opToken.text + " needs a quoted value after it",
                    opToken.position);
      }
    } else if (Peek().kind != TokenKind::kValue) {
      Unexpected("an operator and a quoted value");
    }
    test.comparison.value = Take().text;
    ReadBrackets(test.comparison);
    return test;
  }

  std::vector<Token> tokens_;
  const FieldResolver& resolve_;
  std::string file_;
  std::size_t at_ = 0;
  int nesting_ = 0;
};

}  // namespace

Sentence ParseSentence(const std::string& text, const FieldResolver& resolve) {
  return Parser(Tokenize(text), resolve).Run();
}

}  // namespace orbalink

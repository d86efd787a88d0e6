/*
 * Cuts a selection sentence into tokens in one pass. Run skips blanks and hands each token's first
 * character to Next, which picks a parenthesis, a quoted value, an operator or a word, and Run
 * ends the list with a kEnd token. Positions in tokens and messages are 1-based character counts
 * kept by Position's running count, and an unclosed quote or a mark byte throws through
 * BadSentence as a bad-sentence DbError.
 */
#include "orbalink/SentenceLexer.h"

#include <string_view>

#include "data/DbError.h"

namespace orbalink {
namespace {

bool IsMark(unsigned char byte) {
  return byte >= 0xFC && byte <= 0xFE;
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsOperatorChar(char c) {
  return c == '=' || c == '#' || c == '<' || c == '>';
}
bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

// Words need no blanks around them: F="A" reads as a word, an operator and a value.
bool EndsWord(char c) {
  return IsBlank(c) || IsOperatorChar(c) || IsQuote(c) || c == '(' || c == ')';
}

class Lexer {
 public:
  explicit Lexer(const std::string& sentence) : text_(sentence) {}

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    while (true) {
      while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
      if (at_ == text_.size()) break;
      tokens.push_back(Next());
    }
    // The end token's position is one past the last character, where a message about a missing
    // part points.
    tokens.push_back(Token{TokenKind::kEnd, "", Position(at_)});
    return tokens;
  }

 private:
  // Characters, not bytes: a UTF-8 continuation byte does not start a character. Counted on
  // from the last position asked, since positions are asked in order: counting from the start
  // each time made a long sentence's reading quadratic.
  std::size_t Position(std::size_t byte) const {
    // Asked for an earlier byte, the count starts over from the beginning. In "é=x" the two bytes
    // of é count once, so the '=' at byte 2 is character 2.
    if (byte < countedBytes_) countedBytes_ = countedCharacters_ = 0;
    for (; countedBytes_ < byte; ++countedBytes_) {
      if ((static_cast<unsigned char>(text_[countedBytes_]) & 0xC0) != 0x80) ++countedCharacters_;
    }
    return countedCharacters_ + 1;
  }

  void RefuseMarks(std::string_view piece, std::size_t start) const {
    for (std::size_t i = 0; i < piece.size(); ++i) {
      if (IsMark(static_cast<unsigned char>(piece[i]))) {
        BadSentence("a mark byte (attribute, value or subvalue mark) may not appear in a sentence",
                    Position(start + i));
      }
    }
  }

  Token Next() {
    const std::size_t start = at_;
    const char c = text_[at_];
    if (c == '(' || c == ')') {
      ++at_;
      return Token{c == '(' ? TokenKind::kOpen : TokenKind::kClose, std::string(1, c),
                   Position(start)};
    }
    if (IsQuote(c)) return Quoted(start);
    if (IsOperatorChar(c)) return Operator(start);
    while (at_ < text_.size() && !EndsWord(text_[at_])) ++at_;
    std::string_view word = std::string_view(text_).substr(start, at_ - start);
    RefuseMarks(word, start);
    return Token{TokenKind::kWord, std::string(word), Position(start)};
  }

  Token Quoted(std::size_t start) {
    // The value closes at the next quote of the same kind, with no escape, so the other kind may
    // stand inside it, as in 'say "yes"'; the error points at the opening quote.
    const std::size_t close = text_.find(text_[start], start + 1);
    if (close == std::string::npos) {
      BadSentence(std::string("the quote ") + text_[start] + " opened here is never closed",
                  Position(start));
    }
    std::string_view value = std::string_view(text_).substr(start + 1, close - start - 1);
    RefuseMarks(value, start + 1);
    at_ = close + 1;
    return Token{TokenKind::kValue, std::string(value), Position(start)};
  }

  Token Operator(std::size_t start) {
    const std::string_view rest = std::string_view(text_).substr(start);
    // Two-character operators are tried first so that "<=" is not read as "<" then "="; "=<" is
    // still two tokens.
    for (std::string_view two : {"<=", ">=", "<>"}) {
      if (rest.starts_with(two)) {
        at_ += 2;
        return Token{TokenKind::kOperator, std::string(two), Position(start)};
      }
    }
    ++at_;
    return Token{TokenKind::kOperator, std::string(1, text_[start]), Position(start)};
  }

  const std::string& text_;
  std::size_t at_ = 0;
  mutable std::size_t countedBytes_ = 0;
  mutable std::size_t countedCharacters_ = 0;
};

}  // namespace

void BadSentence(const std::string& problem, std::size_t position) {
  // position is the 1-based character count that Position gives.
  throw talbreno::DbError(talbreno::kErrBadSentence, "bad selection sentence at character " +
                                                         std::to_string(position) + ": " + problem);
}

std::vector<Token> Tokenize(const std::string& sentence) {
  return Lexer(sentence).Run();
}

}  // namespace orbalink

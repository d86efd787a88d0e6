#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Cutting a selection sentence into words, quoted values, operators and parentheses. Quoted
// values are kept apart from everything else here, so that no value can ever be read as a
// word of the sentence.
namespace orbalink {

enum class TokenKind { kWord, kValue, kOperator, kOpen, kClose, kEnd };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;
  // Character position in the sentence, counted from 1, for messages.
  std::size_t position = 0;
};

// Fails with a bad-sentence error naming the position of an unclosed quote or a mark byte.
std::vector<Token> Tokenize(const std::string& sentence);

// A bad sentence, naming the problem and where it is.
[[noreturn]] void BadSentence(const std::string& problem, std::size_t position);

}  // namespace orbalink

#pragma once

#include <optional>
#include <string>

#include "orbalink/Sentence.h"

// A sentence written back out as text, for the parser's round trip: every connective spelled,
// parentheses only where they are needed, fields by attribute number except the two names
// the fuzz target's dictionary knows.
namespace talbreno::fuzz {

// Nothing when the sentence cannot be written so as to read the same: a file named "DICT"
// (the next word would join its name) or a value holding both quote characters.
std::optional<std::string> SentenceText(const orbalink::Sentence& sentence);

bool SameSentence(const orbalink::Sentence& a, const orbalink::Sentence& b);

}  // namespace talbreno::fuzz

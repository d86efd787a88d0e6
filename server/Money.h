#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Amounts travel as whole numbers of cents (centimes before the euro): sums and conversions
// stay exact, and the text a statement prints is made from them with integer arithmetic only.
namespace server {

// French notation: "." between thousands, "," before the two decimals ("12.345,60"); a minus
// sign in front of a credit. Hours and rates kept in hundredths print the same way.
std::string FrenchAmount(std::int64_t hundredths);

// Francs to euros at 6,55957 francs to the euro, rounded half away from zero to the cent.
std::int64_t FrancsToEuroCents(std::int64_t francCents);

// A stored whole number of hundredths: optional "-", then digits only. Nothing for any other
// text (empty, blanks, decimals, too many digits).
std::optional<std::int64_t> ParseHundredths(std::string_view text);

// a * b / divisor rounded half away from zero; what a rate applied to an amount gives.
std::int64_t MulDivRounded(std::int64_t a, std::int64_t b, std::int64_t divisor);

}  // namespace server

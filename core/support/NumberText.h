#pragma once

#include <string>

// Numbers as text the way printf writes them in the "C" locale, whatever
// locale the process runs in (Qt sets LC_NUMERIC from the environment, and a
// German locale would turn "0.5" into "0,5").
namespace quillmere::numbers {

// printf "%.Nf".
std::string fixed(double value, int decimals);

// printf "%g": six significant digits, trailing zeros dropped.
std::string general(double value);

} // namespace quillmere::numbers

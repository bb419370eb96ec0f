// Reading numbers from texts as the score routines do.
#pragma once
#include <cstdint>
#include <string>

// Leading white space, one optional sign, then decimal digits up to the first
// other character, binary digits after "%" or hexadecimal digits (either case)
// after "$"; no digits give 0. Wraps in 64 bits instead of overflowing.
int64_t TextToLong(const std::string& s);

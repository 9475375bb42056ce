// The program's one number notation, read by the number fields (TextToInt)
// and by the lesson text loader for its line numbers: an optional sign, then
// decimal digits, or '$' and hexadecimal digits.
//
// The two readers differ on purpose in what is too large: a field refuses a
// value beyond 16 bits (the pupil hears a beep), a line number saturates (it
// then fits no slot and its line is never stored).
#pragma once

#include <cstddef>
#include <string_view>

namespace numtext {

// What comes before the digits: the sign, the base, and where the digits begin.
struct Start {
    bool negative = false;
    int base = 10;
    std::size_t digits = 0;
};

// Reads the sign and the '$' of a number that begins at position at.
constexpr Start ReadStart(std::string_view text, std::size_t at) {
    Start start;
    std::size_t i = at;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        start.negative = text[i] == '-';
        ++i;
    }
    if (i < text.size() && text[i] == '$') {
        start.base = 16;
        ++i;
    }
    start.digits = i;
    return start;
}

// The value of c as a digit of base (10 or 16), or -1.
constexpr int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d < base ? d : -1;
}

}  // namespace numtext

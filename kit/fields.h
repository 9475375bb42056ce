// The keyboard input fields: flushing, a raw text field, a number field and
// the Hebrew name field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/keys.h"

// The name field's key map: the position of a key in the first string gives
// its Hebrew letter (code page 862) in the second.
struct NameKeyMapStrings {
    std::string_view keys;
    std::string_view letters;
};
inline constexpr NameKeyMapStrings NameKeyMap{
    keys::NameKeys,
    "\x97\x98\x80\x88\x85\x8F\x8D\x94\x99\x83\x82\x8B\x92\x89\x87\x8C\x8A\x93\x86\x91\x81\x84\x90\x8E\x96\x9A\x95",
};

// The field or question was ended by ',', 'v' or the space bar (the page
// decides what they mean), not answered.
inline bool EndedBySpecialKey(InputCode code) { return code == CodeComma || code == CodeLetterV || code == CodeOther; }

void FlushKeys();
// enterWhenEmpty: Enter on the empty field is an answer (else the caller
// refuses it, and the offer brings Enter only with the first character).
void ReadText(std::string& s, int maxLen, InputCode& code, bool enterWhenEmpty = false);
void ReadNumber(int x, int y, std::int16_t& value, int maxLen, InputCode& code);
void ReadName(int x, int y, int maxLen, std::string& name);

// The integer conversion of the number fields: leading blanks, an optional
// sign, then decimal digits or '$' and hexadecimal digits, to the end of the
// text. False (and value 0) for anything else, an empty text, or a number
// that does not fit in 16 bits.
bool TextToInt(std::string_view text, std::int16_t& value);

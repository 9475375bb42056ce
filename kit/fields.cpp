// The keyboard input fields: flushing, a raw text field, a number field and
// the Hebrew name field.
#include "kit/fields.h"

#include <algorithm>
#include <limits>

#include "kit/number_text.h"
#include "kit/screen.h"
#include "platform/graph.h"
#include "platform/keyboard.h"

namespace {

bool IsBlank(char c) { return c == ' '; }

// A screen coordinate computed in wide arithmetic, brought back into int.
int ToCoordinate(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void FlushKeys() {
    while (KeyPressed()) static_cast<void>(ReadKey());
}

void ReadText(std::string& s, int maxLen, InputCode& code, bool enterWhenEmpty) {
    s.clear();
    int count = 1;
    keys::OfferField(enterWhenEmpty);
    for (;;) {
        const char key = ReadKey();
        if (const auto end = keys::QuestionEnd(key)) {
            code = *end;
            return;
        }
        OutText(std::string_view(&key, 1));
        s.push_back(key);
        ++count;
        if (count > maxLen) {
            code = CodeEnter;
            return;
        }
        if (s.size() == 1 && !enterWhenEmpty) keys::OfferField(true);  // Enter acts now
    }
}

bool TextToInt(std::string_view text, std::int16_t& value) {
    value = 0;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const numtext::Start start = numtext::ReadStart(text, i);
    i = start.digits;
    if (i == text.size()) return false;  // no digits at all

    // The magnitude may reach 32768 (for -32768); anything beyond is refused
    // as soon as it is seen, so no digit string can overflow.
    constexpr long limit = 32768;
    long magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = numtext::DigitValue(text[i], start.base);
        if (digit < 0) return false;
        magnitude = magnitude * start.base + digit;
        if (magnitude > limit) return false;
    }
    const long result = start.negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<std::int16_t>::max()) return false;
    value = static_cast<std::int16_t>(result);
    return true;
}

void ReadNumber(int x, int y, std::int16_t& value, int maxLen, InputCode& code) {
    for (;;) {
        // The height is multiplied by the length too: a field of 4 clears a square.
        const long long w = TextWidth("H");
        const long long h = TextHeight("H");
        ClearArea(x, y, ToCoordinate(x + w * maxLen), ToCoordinate(y + h * maxLen));
        MoveTo(x, y);
        std::string text;
        ReadText(text, maxLen, code);
        if (EndedBySpecialKey(code)) return;
        const bool ok = TextToInt(text, value);  // a refused text stores 0
        if (ok) return;
        Beep();
    }
}

void ReadName(int x, int y, int maxLen, std::string& name) {
    // Hebrew is written right to left: each letter goes to the left of the
    // ones before it and in front of the stored name, so the stored name is
    // in display order.
    name.clear();
    int freePlaces = std::max(maxLen, 0);
    keys::OfferName();
    while (freePlaces > 0) {
        const char key = ReadKey();
        if (key == keys::Enter) break;
        const std::size_t pos = NameKeyMap.keys.find(key);
        if (pos == std::string_view::npos) {
            Beep();
            continue;  // the same place again
        }
        const char letter = NameKeyMap.letters[pos];
        OutTextXY(x, y, std::string_view(&letter, 1));
        name.insert(name.begin(), letter);
        x = x - TextWidth(std::string_view(&key, 1)) - 1;
        --freePlaces;
    }
    name.insert(0, static_cast<std::size_t>(freePlaces), ' ');
    FlushKeys();
}

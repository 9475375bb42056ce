// Small helpers the lesson pages share: drawing lesson lines by number,
// joining texts, the pause, and the meaning of an answer check's code.
#pragma once

#include <cstddef>
#include <string>

#include "kit/fields.h"
#include "kit/keys.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "store/lesson_text.h"
#include "vectext/vectext.h"

// A body line in the vector glyphs, a heading or footer in the default font.
inline void VecLine(int x, int y, int line) { OutTextVec(x, y, LessonText(line)); }
inline void FontLine(int x, int y, int line) { OutTextXY(x, y, LessonText(line)); }

// Lines first..last with the vector glyphs at x, from y on, step pixels apart.
inline void VecLines(int x, int y, int first, int last, int step = 10) {
    for (int line = first; line <= last; ++line, y += step) VecLine(x, y, line);
}

// Joined texts hold at most 255 characters.
inline std::string Joined(std::string text) {
    if (text.size() > 255) text.resize(255);
    return text;
}

// A pause: one key, whatever it is.
inline void Pause() {
    keys::OfferGoOn();
    static_cast<void>(ReadKey());
}

// The answer is shown: after a wrong answer on both tries, or the ',' key.
inline bool AnswerGivenAway(InputCode code) { return code == CodeWrong || code == CodeComma; }

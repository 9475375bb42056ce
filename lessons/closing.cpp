// Page 22: the closing quiz, two questions of two tries each; page 23: the
// last page, after which the tutorial ends.
#include <cstdint>
#include <string>

#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/lesson_text.h"
#include "vectext/vectext.h"

namespace {

const std::string& Text(int line) { return LessonLines[static_cast<std::size_t>(line)]; }

std::string Cut(std::string s) {
    if (s.size() > 255) s.resize(255);
    return s;
}

bool Special(InputCode code) { return code == CodeComma || code == CodeLetterV || code == CodeOther; }

void Pause() { static_cast<void>(ReadKey()); }

constexpr int Tries = 2;

// Question 1: how many turns, the answer 2.
void AskTurns() {
    for (int tries = 1;; ++tries) {
        OutTextVec(1, 60, Text(414));
        std::int16_t answer = 0;
        InputCode code = CodeEnter;
        ReadNumber(200, 60, answer, 1, code);
        if (code == CodeComma) {
            ClearArea(0, 50, 319, 80);
            OutTextVec(1, 50, Text(415));
            OutTextVec(1, 60, Text(416));
            OutTextXY(1, 70, Text(417));
            Pause();
            return;
        }
        if (code != CodeEnter) return;  // 'v' or the space bar skip the question
        if (answer == 2) {
            ShowCorrect();
            return;
        }
        ShowWrong();
        if (tries >= Tries) return;
        ClearArea(0, 60, 319, 199);
        OutTextXY(250, 180, Text(418));
    }
}

// Question 2: the date 1 June 1993, the year as 93 or 1993.
void AskDate() {
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
    for (int tries = 1;; ++tries) {
        InputCode code = CodeEnter;
        OutTextVec(1, 80, Text(421));
        ReadNumber(100, 80, day, 2, code);
        if (!Special(code)) {
            OutTextVec(1, 90, Text(422));
            ReadNumber(100, 90, month, 2, code);
        }
        if (!Special(code)) {
            OutTextVec(1, 100, Text(423));
            ReadNumber(100, 100, year, 4, code);
        }
        if (code == CodeComma) {
            ClearArea(0, 70, 319, 199);
            OutTextVec(1, 110, Text(425));
            OutTextVec(1, 120, Text(426));
            OutTextXY(1, 130, Text(427));
            Pause();
            return;
        }
        if (code != CodeEnter) return;
        if (day == 1 && month == 6 && (year == 93 || year - 1900 == 93)) {
            ShowCorrect();
            return;
        }
        ShowWrong();
        if (tries >= Tries) return;
        ClearArea(0, 80, 319, 199);
        OutTextXY(250, 180, Text(428));
    }
}

}  // namespace

void ClosingQuizPage(PageExit& exit) {
    ClearScreen();
    OutTextVec(1, 1, Text(408));
    for (int line = 409; line <= 413; ++line) OutTextVec(1, 10 * (line - 408), Text(line));

    AskTurns();

    ClearArea(0, 50, 319, 199);
    OutTextVec(1, 60, Text(419));
    OutTextVec(1, 70, Text(420));

    AskDate();

    ClearArea(0, 70, 319, 199);
    OutTextVec(12, 120, Cut(Text(429) + PupilName + Text(430)));
    OutTextVec(1, 140, Text(431));
    SetColor(2);
    OutTextXY(1, 160, Text(432));
    SetColor(GetMaxColor());
    OutTextXY(1, 180, Text(433));
    OutTextXY(1, 190, Text(434));

    FlushKeys();
    PageEnd(exit);
}

void FinalPage(PageExit& exit) {
    ClearScreen();
    SetColor(2);
    OutTextXY(1, 10, Text(435));
    SetColor(GetMaxColor());
    for (int line = 436; line <= 439; ++line) OutTextVec(1, 30 + 10 * (line - 436), Text(line));
    OutTextXY(1, 180, Text(440));
    FlushKeys();
    PageEnd(exit);
}

// Page 22: the closing quiz, two questions of two tries each; page 23: the
// last page, after which the tutorial ends.
#include <cstdint>
#include <string>

#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/pages.h"
#include "lessons/page_text.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "store/lesson_text.h"
#include "store/pupil.h"
#include "vectext/vectext.h"

namespace {

constexpr int Tries = 2;

// Question 1: how many turns, the answer 2.
void AskTurns() {
    for (int tries = 1;; ++tries) {
        OutTextVec(1, 60, LessonText(414));
        std::int16_t answer = 0;
        InputCode code = CodeEnter;
        ReadNumber(200, 60, answer, 1, code);
        if (code == CodeComma) {
            ClearArea(0, 50, 319, 80);
            OutTextVec(1, 50, LessonText(415));
            OutTextVec(1, 60, LessonText(416));
            OutTextXY(1, 70, LessonText(417));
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
        OutTextXY(250, 180, LessonText(418));
    }
}

// Question 2: the date 1 June 1993, the year as 93 or 1993.
void AskDate() {
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
    for (int tries = 1;; ++tries) {
        InputCode code = CodeEnter;
        OutTextVec(1, 80, LessonText(421));
        ReadNumber(100, 80, day, 2, code);
        if (!EndedBySpecialKey(code)) {
            OutTextVec(1, 90, LessonText(422));
            ReadNumber(100, 90, month, 2, code);
        }
        if (!EndedBySpecialKey(code)) {
            OutTextVec(1, 100, LessonText(423));
            ReadNumber(100, 100, year, 4, code);
        }
        if (code == CodeComma) {
            ClearArea(0, 70, 319, 199);
            OutTextVec(1, 110, LessonText(425));
            OutTextVec(1, 120, LessonText(426));
            OutTextXY(1, 130, LessonText(427));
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
        OutTextXY(250, 180, LessonText(428));
    }
}

}  // namespace

void ClosingQuizPage(PageExit& exit) {
    ClearScreen();
    OutTextVec(1, 1, LessonText(408));
    for (int line = 409; line <= 413; ++line) OutTextVec(1, 10 * (line - 408), LessonText(line));

    AskTurns();

    ClearArea(0, 50, 319, 199);
    OutTextVec(1, 60, LessonText(419));
    OutTextVec(1, 70, LessonText(420));

    AskDate();

    ClearArea(0, 70, 319, 199);
    OutTextVec(12, 120, Joined(LessonText(429) + PupilName + LessonText(430)));
    OutTextVec(1, 140, LessonText(431));
    SetColor(2);
    OutTextXY(1, 160, LessonText(432));
    SetColor(GetMaxColor());
    OutTextXY(1, 180, LessonText(433));
    OutTextXY(1, 190, LessonText(434));

    FlushKeys();
    PageEnd(exit);
}

void FinalPage(PageExit& exit) {
    ClearScreen();
    SetColor(2);
    OutTextXY(1, 10, LessonText(435));
    SetColor(GetMaxColor());
    for (int line = 436; line <= 439; ++line) OutTextVec(1, 30 + 10 * (line - 436), LessonText(line));
    OutTextXY(1, 180, LessonText(440));
    FlushKeys();
    PageEnd(exit);
}

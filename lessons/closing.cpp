// Page 22: the closing quiz, two questions of two tries each; page 23: the
// last page, after which the tutorial ends.
#include <cstdint>
#include <string>

#include "kit/fields.h"
#include "kit/screen.h"
#include "lessons/page_end.h"
#include "lessons/page_text.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "store/lesson_text.h"
#include "store/pupil.h"
#include "vectext/vectext.h"

namespace {

// Asks two typed questions in turn, then shows a closing text with the pupil's name. Each question
// loops until a right answer, a skip, the ',' key that shows the answer, or the second wrong try.
// Neither helper returns a result, so the page goes on the same way however the pupil did.
constexpr int Tries = 2;

// Question 1: how many turns, the answer 2.
void AskTurns() {
    for (int tries = 1;; ++tries) {
        VecLine(1, 60, 414);
        std::int16_t answer = 0;
        InputCode code = CodeEnter;
        ReadNumber(200, 60, answer, 1, code);
        if (code == CodeComma) {
            ClearArea(0, 50, 319, 80);
            VecLine(1, 50, 415);
            VecLine(1, 60, 416);
            FontLine(1, 70, 417);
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
        // Starts at y 60 so the page text above stays for the second try; it must come before the
        // hint, which lies inside the cleared area.
        ClearArea(0, 60, 319, 199);
        FontLine(250, 180, 418);
    }
}

// Question 2: the date 1 June 1993, the year as 93 or 1993.
void AskDate() {
    // Kept outside the loop, so a second try hands ReadNumber whatever the first left here, while
    // AskTurns restarts its answer at 0.
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
    for (int tries = 1;; ++tries) {
        InputCode code = CodeEnter;
        VecLine(1, 80, 421);
        ReadNumber(100, 80, day, 2, code);
        if (!EndedBySpecialKey(code)) {
            VecLine(1, 90, 422);
            ReadNumber(100, 90, month, 2, code);
        }
        // A special key at the day leaves code unchanged, so the month and the year are both
        // passed over and the key is handled below.
        if (!EndedBySpecialKey(code)) {
            VecLine(1, 100, 423);
            ReadNumber(100, 100, year, 4, code);
        }
        if (code == CodeComma) {
            ClearArea(0, 70, 319, 199);
            VecLine(1, 110, 425);
            VecLine(1, 120, 426);
            FontLine(1, 130, 427);
            Pause();
            return;
        }
        if (code != CodeEnter) return;
        // Typing 1993 passes because 1993 - 1900 is 93.
        if (day == 1 && month == 6 && (year == 93 || year - 1900 == 93)) {
            ShowCorrect();
            return;
        }
        ShowWrong();
        if (tries >= Tries) return;
        ClearArea(0, 80, 319, 199);
        FontLine(250, 180, 428);
    }
}

}  // namespace

void ClosingQuizPage(PageExit& exit) {
    ClearScreen();
    VecLine(1, 1, 408);
    VecLines(1, 10, 409, 413);

    AskTurns();

    ClearArea(0, 50, 319, 199);
    VecLine(1, 60, 419);
    VecLine(1, 70, 420);

    AskDate();

    ClearArea(0, 70, 319, 199);
    OutTextVec(12, 120, Joined(LessonText(429) + PupilName + LessonText(430)));
    VecLine(1, 140, 431);
    SetColor(2);
    FontLine(1, 160, 432);
    SetColor(GetMaxColor());
    FontLine(1, 180, 433);
    FontLine(1, 190, 434);

    // Without this, a key typed during the drawing would end the page at once.
    FlushKeys();
    PageEnd(exit);
}

// PageEnd still reports PreviousPage here when PgUp is pressed.
void FinalPage(PageExit& exit) {
    ClearScreen();
    SetColor(2);
    FontLine(1, 10, 435);
    SetColor(GetMaxColor());
    VecLines(1, 30, 436, 439);
    FontLine(1, 180, 440);
    FlushKeys();
    PageEnd(exit);
}

// Page ends and the right/wrong prompts.
#include "lessons/page_end.h"

#include <algorithm>

#include "kit/fields.h"
#include "kit/keys.h"
#include "lessons/answer_checks.h"
#include "lessons/page_text.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "store/lesson_text.h"

namespace {

constexpr int LineRight = 443;
constexpr int LineWrong = 444;

// Both prompts: at most 25 redraws 400 ms apart, cut short by a key.
constexpr int PromptFrames = 25;
constexpr unsigned PromptFrameMs = 400;

// The page-end key decides where the sequencer goes: PgUp back, Esc out,
// anything else on. Keys typed ahead are dropped so they do not act on the
// next page.
void FinishPageEnd(char key, PageExit& exit) {
    exit = NextPage;
    if (key == 0) {
        const char scan = ReadKey();
        if (static_cast<unsigned char>(scan) == keys::BackScan) exit = PreviousPage;
    } else if (key == keys::Esc) {
        exit = LeaveTutorial;
    }
    FlushKeys();
}

}  // namespace

void PageEnd(PageExit& exit) {
    keys::OfferPageEnd();
    FinishPageEnd(ReadKey(), exit);
}

void ClockPageEnd(ClockId id, PageExit& exit) {
    // 1, 2 and 3 turn the clock; the first other key is the page-end key.
    InputCode code = CodeOther;
    char key = 0;
    keys::OfferPageEnd(TurnKeys(id));
    TurnClockByKeys(id, code, key);
    DisposeClock(id);  // its picture stays on the screen
    FinishPageEnd(key, exit);
}

void ShowCorrect() {
    keys::OfferGoOn();  // a key cuts the praise short
    const int c = std::max(GetMaxColor(), 1);
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetTextJustify(CenterText, BottomText);
    // Nothing is erased between frames: each one overdraws the last one pixel
    // off, and the colour-0 frames wipe parts of them, so the praise shimmers.
    int i = 1;
    while (i <= PromptFrames && !KeyPressed()) {
        ++i;
        SetColor(i % c);
        FontLine(60 + i % c, 199 - i % c, LineRight);
        Delay(PromptFrameMs);
    }
    SetColor(GetMaxColor());
    SetTextJustify(LeftText, TopText);
    SetTextStyle(DefaultFont, HorizDir, 1);
    FlushKeys();  // the key that stopped the praise is dropped
}

void ShowWrong() {
    // Colour and text style stay as the caller has them.
    keys::OfferGoOn();
    SetTextJustify(CenterText, BottomText);
    int i = 1;
    while (i <= PromptFrames && !KeyPressed()) {
        ++i;
        FontLine(60, 190, LineWrong);
        Delay(PromptFrameMs);
    }
    SetTextJustify(LeftText, TopText);
    FlushKeys();
}

// Start-up, the page sequencer and shutdown.
#include "shell/tutorial.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "clock/clock.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "lessons/answer_checks.h"
#include "lessons/pages.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/summary.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/contents.h"
#include "shell/page_table.h"
#include "shell/summary.h"
#include "store/lesson_text.h"
#include "store/pupil.h"
#include "store/tally.h"

namespace {

std::int16_t PageNumber = 0;
PageExit LastExit = NextPage;
bool TutorialFinished = false;
int StartTopicPage = 0;  // the page the first call of the contents page gives way to (0: none)

// In test builds the sequencer checks that every page gave back its clocks.
void CheckRegistryEmpty([[maybe_unused]] int page) {
#if defined(CT_CHECK_REGISTRY_BETWEEN_PAGES)
    if (ClocksInUse() != 0) {
        std::fprintf(stderr, "clock registry not empty after page %d: %d clocks\n", page, ClocksInUse());
        std::abort();
    }
#endif
}

// One pass of the sequencer: runs the page PageNumber names, or none.
void RunPass() {
    const int page = PageNumber;
    if (page == -1) {
        PageNumber = 0;
        LastExit = NextPage;
    } else if (page == 0) {
        NotePage(0);
        tally::PageShown(0, ElapsedMs());
        GreetingPage(LastExit);
        CheckRegistryEmpty(0);
    } else if (page == 1 && StartTopicPage != 0) {
        PageNumber = static_cast<std::int16_t>(StartTopicPage - 1);
        StartTopicPage = 0;
        LastExit = NextPage;
    } else if (page == 1) {
        NotePage(1);
        tally::PageShown(1, ElapsedMs());
        PageNumber = static_cast<std::int16_t>(ContentsPage() - 1);
        LastExit = NextPage;
        CheckRegistryEmpty(1);
    } else if (page >= FirstLessonPage && page <= LastLessonPage) {
        NotePage(page);
        tally::PageShown(page, ElapsedMs());
        keys::OfferAnimation();  // what a page that animates before its end takes
        LessonPages[static_cast<std::size_t>(page)](LastExit);
        CheckRegistryEmpty(page);
    } else if (page == EndOfTutorialPage) {
        LastExit = LeaveTutorial;
    }
    // Any other number shows nothing and keeps the last page's result.

    switch (LastExit) {
        case NextPage:
            ++PageNumber;
            break;
        case PreviousPage:
            --PageNumber;
            break;
        case LeaveTutorial:
            TutorialFinished = true;
            break;
    }
}

}  // namespace

bool IsTopic(int n) { return TopicPage(n) != 0; }

int RunTutorial(const StartOptions& options) {
    // The platform comes up with the host; the kit has nothing to set up.
    keyboard::ResetKeyboard();
    InitClockUnit();
    PupilName = " ";
    Randomize();
    if (options.lessonTextError != 0) {
        RuntimeError(options.lessonTextError);
    } else if (options.lessonText) {
        ParseLessonText(*options.lessonText, LessonLines, LessonLineCount);
    } else {
        LoadLessonText("tikoda.txt", LessonLines, LessonLineCount);
    }
    StartGraphics(AspectRatio);
    PageNumber = 0;
    LastExit = NextPage;
    TutorialFinished = false;
    StartTopicPage = TopicPage(options.topic);
    SetHintsShown(options.hints);
    tally::Reset(ElapsedMs());
    platform::SetSummaryComposer(ComposeSummary);

    do {
        RunPass();
    } while (!TutorialFinished);

    CloseGraph();
    return 0;
}

int RunTutorial(int topic) {
    StartOptions options;
    options.topic = topic;
    return RunTutorial(options);
}

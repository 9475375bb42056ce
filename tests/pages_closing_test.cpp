// Pages 22 and 23 through the replay host: the two quiz questions with their
// two tries and given-away answers, the closing line with the pupil's name,
// and the end of the tutorial after the last page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/page_checks.h"

namespace {

using namespace pagecheck;

// After an answer that shows the praise or the reproach: a key that ends it
// (and is discarded with it), then a shot when the next key comes.
const std::string Dismiss = "wait 1\nkeys x\nwait 1\n";

// Question 2 on the screen, its day field waiting.
void ExpectQuestion2(const Pixels& shot) {
    EXPECT_TRUE(Shows(shot, VecText(1, 60, Line(419))));
    EXPECT_TRUE(Shows(shot, VecText(1, 70, Line(420))));
    EXPECT_TRUE(Shows(shot, VecText(1, 80, Line(421))));
    EXPECT_TRUE(BlankIn(shot, 0, 88, 319, 169)) << "the month and year come after the day";
}

// The end of the quiz: the closing line with the name, and the page's last lines.
void ExpectClosing(const Pixels& shot) {
    EXPECT_TRUE(SameIn(shot, VecText(12, 120, Line(429) + PupilDan + Line(430)), 0, 70, 319, 139));
    EXPECT_TRUE(Shows(shot, VecText(1, 140, Line(431))));
    EXPECT_TRUE(Shows(shot, FontText(1, 160, Line(432), 2)));
    EXPECT_TRUE(Shows(shot, FontText(1, 180, Line(433))));
    EXPECT_TRUE(Shows(shot, FontText(1, 190, Line(434))));
}

TEST(ClosingQuizPage, FirstQuestionExpectsTwo) {
    const ReplayRun start = RunReplay(ToPage22 + "shot ask.bin\nkeys 2\n");
    const Pixels ask = Shot(start, "ask.bin");
    EXPECT_TRUE(Shows(ask, VecText(1, 1, Line(408))));
    for (int line = 409; line <= 413; ++line)
        EXPECT_TRUE(Shows(ask, VecText(1, 10 * (line - 408), Line(line)))) << line;
    EXPECT_TRUE(Shows(ask, VecText(1, 60, Line(414))));

    // 2 is right: the praise, then question 2.
    const ReplayRun right = RunReplay(ToPage22 + "keys 2\n" + Dismiss + "shot after.bin\n");
    ExpectQuestion2(Shot(right, "after.bin"));

    // 3 is wrong: the reproach, line 418 for the second try; wrong again,
    // question 2 follows at once, with no answer given away.
    const ReplayRun wrong =
        RunReplay(ToPage22 + "keys 3\n" + Dismiss + "shot second.bin\nkeys 3\n" + Dismiss + "shot after.bin\n");
    const Pixels second = Shot(wrong, "second.bin");
    EXPECT_TRUE(Shows(second, FontText(250, 180, Line(418))));
    EXPECT_TRUE(Shows(second, VecText(1, 60, Line(414))));
    EXPECT_TRUE(BlankIn(second, 200, 60, 208, 68)) << "the field is empty again";
    ExpectQuestion2(Shot(wrong, "after.bin"));

    // 'v' and the space bar skip it.
    for (const char* key : {"v", "<Space>"}) {
        SCOPED_TRACE(key);
        const ReplayRun skip = RunReplay(ToPage22 + "keys " + key + "\nwait 1\nshot after.bin\n");
        ExpectQuestion2(Shot(skip, "after.bin"));
    }
}

TEST(ClosingQuizPage, CommaGivesTheFirstAnswerAwayAtEitherTry) {
    for (const std::string& before : {std::string(), "keys 5\n" + Dismiss}) {
        SCOPED_TRACE(before.empty() ? "first try" : "second try");
        const ReplayRun run =
            RunReplay(ToPage22 + before + "keys ,\nwait 1\nshot given.bin\nkeys x\nwait 1\nshot after.bin\n");
        const Pixels given = Shot(run, "given.bin");
        EXPECT_TRUE(Shows(given, VecText(1, 50, Line(415))));
        EXPECT_TRUE(Shows(given, VecText(1, 60, Line(416))));
        EXPECT_TRUE(Shows(given, FontText(1, 70, Line(417))));
        ExpectQuestion2(Shot(run, "after.bin"));
    }
}

const std::string ToQuestion2 = ToPage22 + "keys 2\n" + Dismiss;

TEST(ClosingQuizPage, SecondQuestionIsTheFirstOfJune93) {
    struct Case {
        const char* keys;
        bool right;
    };
    const Case cases[] = {
        {"1 <Enter> 6 <Enter> 9 3 <Enter>", true},
        {"1 <Enter> 6 <Enter> 1 9 9 3", true},
        {"0 1 0 6 9 3 <Enter>", true},
        {"1 <Enter> 6 <Enter> 9 4 <Enter>", false},
        {"6 <Enter> 1 <Enter> 9 3 <Enter>", false},
        {"1 <Enter> 6 <Enter> 1 8 9 3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const ReplayRun run = RunReplay(ToQuestion2 + "keys " + c.keys + "\n" + Dismiss + "shot after.bin\n");
        const Pixels shot = Shot(run, "after.bin");
        if (c.right) {
            ExpectClosing(shot);
        } else {
            // the fields cleared and asked again from the day
            EXPECT_TRUE(Shows(shot, FontText(250, 180, Line(428))));
            EXPECT_TRUE(Shows(shot, VecText(1, 80, Line(421))));
            EXPECT_TRUE(BlankIn(shot, 0, 88, 319, 170));
        }
    }
    // Wrong twice: on to the closing line without the answer.
    const ReplayRun twice = RunReplay(ToQuestion2 + "keys 6 <Enter> 1 <Enter> 9 3 <Enter>\n" + Dismiss +
                                      "keys 1 <Enter> 6 <Enter> 9 4 <Enter>\n" + Dismiss + "shot after.bin\n");
    ExpectClosing(Shot(twice, "after.bin"));
}

TEST(ClosingQuizPage, SpecialKeysInAnyDateField) {
    const char* fields[] = {"", "1 <Enter> ", "1 <Enter> 6 <Enter> "};
    for (const char* before : fields) {
        SCOPED_TRACE(before);
        // ',' gives the answer away at once, then a pause
        const ReplayRun given =
            RunReplay(ToQuestion2 + "keys " + before + ",\nwait 1\nshot given.bin\nkeys x\nwait 1\nshot after.bin\n");
        const Pixels shot = Shot(given, "given.bin");
        EXPECT_TRUE(BlankIn(shot, 0, 70, 319, 109));
        EXPECT_TRUE(Shows(shot, VecText(1, 110, Line(425))));
        EXPECT_TRUE(Shows(shot, VecText(1, 120, Line(426))));
        EXPECT_TRUE(Shows(shot, FontText(1, 130, Line(427))));
        ExpectClosing(Shot(given, "after.bin"));
        // 'v' and the space bar end the question
        for (const char* key : {"v", "<Space>"}) {
            SCOPED_TRACE(key);
            const ReplayRun skip = RunReplay(ToQuestion2 + "keys " + before + key + "\nwait 1\nshot after.bin\n");
            ExpectClosing(Shot(skip, "after.bin"));
        }
    }
}

TEST(FinalPage, AnyKeyButPgUpAndEscEndsTheTutorialWithNothingMoreDrawn) {
    const std::string toPage23 = ToQuestion2 + "keys v\nwait 1\nkeys x\nwait 1\n";
    for (const char* key : {"x", "<Enter>", "<PgDn>", "<F1>"}) {
        SCOPED_TRACE(key);
        const ReplayRun run = RunReplay(toPage23 + "shot last.bin\nkeys " + key + "\nshot end.bin\n");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(PagesVisited(run).back(), 23);
        ASSERT_FALSE(run.trace.empty());
        EXPECT_TRUE(run.trace.back().ends_with(" exit 0")) << run.trace.back();
        const Pixels last = Shot(run, "last.bin");
        EXPECT_TRUE(Shows(last, FontText(1, 10, Line(435), 2)));
        for (int line = 436; line <= 439; ++line)
            EXPECT_TRUE(Shows(last, VecText(1, 30 + 10 * (line - 436), Line(line)))) << line;
        EXPECT_TRUE(Shows(last, FontText(1, 180, Line(440))));
        EXPECT_EQ(Shot(run, "end.bin"), last) << "something was drawn after the last page";
    }
    const ReplayRun back = RunReplay(toPage23 + "keys <PgUp>\nwait 1\nshot p22.bin\nkeys <Esc>\n");
    const auto pages = PagesVisited(back);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[pages.size() - 2], 23);
    EXPECT_EQ(pages.back(), 22);
    EXPECT_TRUE(Shows(Shot(back, "p22.bin"), VecText(1, 1, Line(408))));

    const ReplayRun esc = RunReplay(toPage23 + "keys <Esc>\n");
    EXPECT_EQ(esc.exitCode, 0);
    EXPECT_EQ(PagesVisited(esc).back(), 23);
}

}  // namespace

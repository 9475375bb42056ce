// Pages 15 and 16 through the replay host: the first task and the question,
// the exercises on clocks at random times (the times read back from the
// trace), the given-away answers, and the loop that repeats on 'n'.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "support/page_checks.h"

namespace {

using namespace pagecheck;

constexpr ClockTime HalfPastSix{6, 30, 0};

// After an answer that shows the praise or the reproach: a key that ends the
// prompt (and is discarded with it), then a shot when the next key comes.
std::string DismissAndShoot(const std::string& shot) { return "wait 1\nkeys x\nwait 1\nshot " + shot + "\n"; }

// ---- page 15 ------------------------------------------------------------------

struct FirstTaskCase {
    const char* what;
    int hour;
    int minute;
    bool right;
};

TEST(WhichClockPage, FirstTaskIsHalfPastSixAsTyped) {
    const FirstTaskCase cases[] = {
        {"6 and 30", 6, 30, true},
        {"2 minutes off", 6, 32, true},
        {"3 minutes off", 6, 27, false},
        {"18 and 30: hours are compared as typed", 18, 30, false},
    };
    for (const FirstTaskCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayRun run =
            RunReplay(ToPage15 + TypedTime(c.hour, c.minute) + DismissAndShoot("after.bin") + "keys <Esc>\n");
        const Pixels shot = Shot(run, "after.bin");
        if (c.right) {
            // on to the exercise: three clocks and their question
            EXPECT_TRUE(Shows(shot, VecText(1, 70, Line(273))));
            EXPECT_TRUE(BlankIn(shot, 250, 180, 319, 199));
        } else {
            // the second try of the same task
            EXPECT_TRUE(Shows(shot, VecText(1, 40, Line(269))));
            EXPECT_TRUE(Shows(shot, FontText(250, 180, Line(450))));
        }
    }
}

TEST(WhichClockPage, FirstTaskGivenAwayShowsTheClockAtHalfPastSix) {
    const std::string wrongTwice =
        TypedTime(18, 30) + "wait 1\nkeys x\nwait 1\n" + TypedTime(18, 30) + "wait 1\nkeys x\nwait 1\n";
    for (const std::string& answer : {std::string("keys ,\n"), wrongTwice}) {
        SCOPED_TRACE(answer);
        const ReplayRun run = RunReplay(ToPage15 + answer + "shot given.bin\nkeys x\nshot exercise.bin\n");
        const Pixels shot = Shot(run, "given.bin");
        EXPECT_TRUE(Shows(shot, VecText(1, 30, Line(270))));
        EXPECT_TRUE(Shows(shot, VecText(1, 40, Line(271))));
        EXPECT_TRUE(Shows(shot, FontText(1, 60, Line(272))));
        // the clock at (35, 50) and nothing else left of the text
        EXPECT_TRUE(SameIn(shot, ClockPicture(35, 50, 35, HalfPastSix), 0, 0, 71, 199));
        EXPECT_TRUE(BlankIn(shot, 72, 10, 319, 29)) << "the task's lines are cleared";
        // the pause: one key, then the exercise
        EXPECT_TRUE(Shows(Shot(run, "exercise.bin"), VecText(1, 70, Line(273))));
    }
}

// The exercise of page 15 as a first run shows it: the clock whose time is
// asked and the three times, from the trace.
struct Exercise {
    int k = 0;
    std::vector<ClockTime> times;
};

Exercise ExerciseFromDraws(const std::vector<std::pair<int, int>>& draws, std::size_t i) {
    Exercise e;
    EXPECT_LT(i, draws.size());
    if (i >= draws.size()) return e;
    EXPECT_EQ(draws[i].first, 3);
    e.k = draws[i].second + 1;
    for (std::size_t c = 0; c < 3; ++c) e.times.push_back(DrawnTime(draws, i + 1 + 3 * c));
    return e;
}

// The band of the exercise: the three clocks at their times and the read-out
// of clock k at (35, 120).
Pixels ExercisePicture(const Exercise& e) {
    return Picture([&] {
        const int xs[3] = {105, 182, 260};
        for (std::size_t c = 0; c < 3; ++c) {
            ClockId id = 0;
            CreateClock(xs[c], 120, 35, id);
            ShowClock(id, e.times[c]);
            DisposeClock(id);
        }
        DrawDigitalTime(35, 120, e.times[static_cast<std::size_t>(e.k - 1)]);
    });
}

const std::string ToExercise15 = ToPage15 + "keys , x\n";  // the first task given away

TEST(WhichClockPage, ReadOutShowsClockKAndItsNumberIsTheAnswer) {
    const ReplayRun first = RunReplay(ToExercise15 + "shot exercise.bin\n");
    const auto draws = RandomDraws(first);
    ASSERT_EQ(draws.size(), 3u + 10u) << "page 16's time, then k and three times";
    const Exercise e = ExerciseFromDraws(draws, 3);
    ASSERT_GE(e.k, 1);
    ASSERT_LE(e.k, 3);
    const Pixels shot = Shot(first, "exercise.bin");
    EXPECT_TRUE(SameIn(shot, ExercisePicture(e), 0, 88, 319, 150));
    EXPECT_TRUE(Shows(shot, VecText(1, 155, Line(275))));
    EXPECT_TRUE(Shows(shot, VecText(1, 170, Line(276))));

    const std::string right = std::to_string(e.k);
    const std::string wrong = std::to_string(e.k % 3 + 1);

    // The right number: the praise, then the offer of another exercise.
    const ReplayRun r = RunReplay(ToExercise15 + "keys " + right + "\n" + DismissAndShoot("next.bin"));
    EXPECT_TRUE(Shows(Shot(r, "next.bin"), VecText(1, 180, Line(281))));
    EXPECT_TRUE(Shows(Shot(r, "next.bin"), VecText(1, 190, Line(282))));
    EXPECT_TRUE(BlankIn(Shot(r, "next.bin"), 0, 170, 319, 177)) << "nothing given away";

    // A wrong digit twice: the right number joined to line 279, then a pause.
    const ReplayRun w = RunReplay(ToExercise15 + "keys " + wrong + "\nwait 1\nkeys x\nwait 1\nkeys " + wrong +
                                  "\nwait 1\nkeys x\nwait 1\nshot given.bin\nkeys x\nshot next.bin\n");
    const Pixels given = Shot(w, "given.bin");
    EXPECT_TRUE(Shows(given, VecText(1, 170, Line(278))));
    EXPECT_TRUE(Shows(given, VecText(110, 180, right + Line(279))));
    EXPECT_TRUE(Shows(given, FontText(1, 190, Line(280))));
    EXPECT_TRUE(Shows(Shot(w, "next.bin"), VecText(1, 180, Line(281))));
}

TEST(WhichClockPage, LowerCaseNRepeatsWithNewTimesAndOtherKeysEndTheLoop) {
    // ',' gives the answer away, a key ends its pause, 'n' asks for another.
    const std::string twoExercises = ToExercise15 + "keys , x n\nshot second.bin\nkeys , x\n";
    for (const std::string end : {"N", "<Right>", "<PgUp>"}) {
        SCOPED_TRACE(end);
        const ReplayRun run = RunReplay(twoExercises + "keys " + end + "\nwait 1\nshot end.bin\nkeys x\n");
        const auto draws = RandomDraws(run);
        ASSERT_EQ(draws.size(), 3u + 10u + 10u) << "page 16's time, then two exercises";
        const Exercise second = ExerciseFromDraws(draws, 13);
        EXPECT_TRUE(SameIn(Shot(run, "second.bin"), ExercisePicture(second), 0, 88, 319, 150));

        const Pixels end15 = Shot(run, "end.bin");
        EXPECT_TRUE(Shows(end15, FontText(1, 180, Line(283))));
        EXPECT_TRUE(Shows(end15, FontText(1, 190, Line(284))));
        // the key that ended the loop (with the second half of a key without
        // a character) is gone: the next key ends the page, forward.
        const auto pages = PagesVisited(run);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(pages[pages.size() - 2], 15);
        EXPECT_EQ(pages.back(), 16);
        const auto& trace = run.trace;
        const auto page16 =
            std::find_if(trace.rbegin(), trace.rend(), [](const std::string& l) { return l.ends_with(" page 16"); });
        ASSERT_NE(page16, trace.rend());
        EXPECT_TRUE((page16 + 1)->ends_with(" key x")) << *(page16 + 1);
    }
}

// ---- page 16 ------------------------------------------------------------------

TEST(TypeTheTimePage, QuestionExpectsThree) {
    struct Case {
        const char* keys;
        bool givenAway;
    };
    const Case cases[] = {
        {"keys 3\nwait 1\nkeys x\n", false},  // right: the praise takes the key after it
        {"keys <Space>\n", false},            // skipped
        {"keys v\n", false},                  // skipped as well
        {"keys ,\n", true},
        {"keys 4\nwait 1\nkeys x\nwait 1\nkeys 2\nwait 1\nkeys x\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const ReplayRun run = RunReplay(ToPage16 + c.keys + "wait 1\nshot after.bin\nkeys x\n");
        const Pixels shot = Shot(run, "after.bin");
        if (c.givenAway) {
            EXPECT_TRUE(Shows(shot, VecText(1, 90, Line(296))));
            EXPECT_TRUE(Shows(shot, VecText(1, 100, Line(297))));
            EXPECT_TRUE(Shows(shot, FontText(1, 110, Line(298))));
        } else {
            EXPECT_TRUE(Shows(shot, FontText(1, 110, Line(299)))) << "straight on to the exercise";
            EXPECT_TRUE(BlankIn(shot, 92, 90, 319, 107));
        }
    }
}

const std::string ToExercise16 = ToPage16 + "keys , x\n";  // the question given away

TEST(TypeTheTimePage, TimeIsRightWithinTwoMinutesAndGivenAwayAsASentence) {
    const ReplayRun first = RunReplay(ToExercise16 + "shot exercise.bin\n");
    const auto draws = RandomDraws(first);
    ASSERT_EQ(draws.size(), 3u);
    const ClockTime t = DrawnTime(draws, 0);
    const ClockTime shown = t;
    EXPECT_TRUE(SameIn(Shot(first, "exercise.bin"), ClockPicture(55, 135, 35, shown), 0, 100, 91, 170));

    const int near = t.minute <= 57 ? t.minute + 2 : t.minute - 2;
    const int far = t.minute <= 47 ? t.minute + 12 : t.minute - 12;

    const ReplayRun r = RunReplay(ToExercise16 + TypedTime(t.hour, near) + DismissAndShoot("after.bin"));
    EXPECT_TRUE(Shows(Shot(r, "after.bin"), VecText(1, 170, Line(306)))) << "2 minutes off is right";
    EXPECT_TRUE(BlankIn(Shot(r, "after.bin"), 92, 128, 319, 168)) << "nothing given away";

    const std::string wrongTwice =
        TypedTime(t.hour, far) + "wait 1\nkeys x\nwait 1\n" + TypedTime(t.hour, far) + "wait 1\nkeys x\nwait 1\n";
    for (const std::string& answer : {wrongTwice, std::string("keys ,\n")}) {
        SCOPED_TRACE(answer);
        const ReplayRun w = RunReplay(ToExercise16 + answer + "shot given.bin\nkeys x\nshot more.bin\n");
        const Pixels given = Shot(w, "given.bin");
        EXPECT_TRUE(Shows(given, VecText(1, 130, Line(301))));
        const std::string sentence = Line(302) + IntToStr(t.minute) + Line(303) + IntToStr(t.hour) + Line(304);
        EXPECT_TRUE(Shows(given, FontText(110, 145, sentence)));
        EXPECT_TRUE(Shows(given, FontText(1, 160, Line(305))));
        EXPECT_TRUE(SameIn(given, ClockPicture(55, 135, 35, shown), 0, 100, 91, 170)) << "the clock stays";
        EXPECT_TRUE(Shows(Shot(w, "more.bin"), VecText(1, 180, Line(307))));
    }
    // 12 minutes off: the second try is asked for
    const ReplayRun w = RunReplay(ToExercise16 + TypedTime(t.hour, far) + DismissAndShoot("again.bin"));
    EXPECT_TRUE(Shows(Shot(w, "again.bin"), FontText(250, 180, Line(450))));
}

TEST(TypeTheTimePage, EndsWithTheFootersOfPages16And17) {
    const ReplayRun run = RunReplay(ToExercise16 + "keys , x n , x N\nwait 1\nshot end.bin\nkeys x\n");
    EXPECT_EQ(RandomDraws(run).size(), 6u) << "'n' gave a second time, 'N' none";
    const Pixels shot = Shot(run, "end.bin");
    EXPECT_TRUE(Shows(shot, FontText(1, 180, Line(327))));
    EXPECT_TRUE(Shows(shot, FontText(1, 190, Line(328))));
    EXPECT_TRUE(BlankIn(shot, 0, 170, 319, 179));
    EXPECT_EQ(PagesVisited(run).back(), 17);
}

}  // namespace

// The whole tutorial in one run, as a new pupil goes through it: the name on
// the greeting page, the first topic on the contents page, then every page
// from 2 to 23 answered sensibly and rightly, to the end of the program.
//
// The pupil takes a moment before each key and lets each praise run out
// (ten seconds) before going on. Pages 15 and 16 show random times: the
// script is built page by page, and where a page has drawn its times, the
// run so far is replayed to read them from the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/page_checks.h"

namespace {

using namespace pagecheck;

class Pupil {
public:
    // The pupil looks at the screen for a while, then presses the keys.
    void Keys(const std::string& keys, int lookMs = 1500) {
        if (praised_) lookMs = std::max(lookMs, 10500);
        praised_ = false;
        script_ += "wait " + std::to_string(lookMs) + "\nkeys " + keys + "\n";
    }
    // After a right answer the praise runs its ten seconds before the next key.
    void Praised() { praised_ = true; }
    void KeysAfterPraise(const std::string& keys) {
        Praised();
        Keys(keys);
    }
    void Shot(const std::string& name) { script_ += "shot " + name + "\n"; }
    void Comment(const std::string& text) { script_ += "# " + text + "\n"; }

    // The run so far, to see what the pages have drawn at random.
    std::vector<std::pair<int, int>> DrawsSoFar() const { return RandomDraws(RunReplay(script_)); }
    const std::string& Script() const { return script_; }

private:
    std::string script_;
    bool praised_ = false;
};

// Typed keys of a number, one key per digit.
std::string Digits(int n) {
    std::string keys;
    for (char c : std::to_string(n)) keys += std::string(keys.empty() ? "" : " ") + c;
    return keys;
}

TEST(FullRun, ANewPupilGoesThroughTheWholeTutorial) {
    Pupil p;
    p.Comment("page 0: the name dalet, nun sofit; a turn of the clock; on");
    p.Keys("s i <Enter>", 3000);
    p.Keys("1 2 3 <Enter>");
    p.Comment("page 1: the first topic");
    p.Keys("1");
    p.Comment("page 2: the hands blink a whole cycle, then a key");
    p.Keys("<Enter>", 7500);
    p.Comment("pages 3 and 4: a turn of each clock, then on");
    p.Keys("2 2 <Enter>");
    p.Keys("1 <Enter>");
    p.Comment("page 5: a key; page 6: the sun and the moon cross once");
    p.Keys("<Enter>");
    p.Keys("<Enter>", 8000);
    p.Comment("page 7: a key; page 8: clock C set from 12:00 to 7:00, then on");
    p.Keys("<Enter>");
    p.Keys(Repeat("1", 7) + " <Enter>");
    p.KeysAfterPraise("<Enter>");
    p.Comment("page 9: 19:00 typed; page 10: the clock set to 9:00; page 11: 11:50 typed");
    p.Keys("1 9 <Enter> 0 <Enter>");
    p.KeysAfterPraise("<Enter>");
    p.Keys(Repeat("1", 9) + " <Enter>");
    p.KeysAfterPraise("<Enter>");
    p.Keys("1 1 <Enter> 5 0 <Enter>");
    p.KeysAfterPraise("<Enter>");
    p.Comment("page 12: 3:05, 2:45 and 2:00:02 set on its three clocks");
    p.Keys(Repeat("1", 3) + " " + Repeat("2", 5) + " <Enter>");
    p.KeysAfterPraise(Repeat("1", 2) + " " + Repeat("2", 45) + " <Enter>");
    p.KeysAfterPraise(Repeat("1", 2) + " " + Repeat("3", 2) + " <Enter>");
    p.KeysAfterPraise("<Enter>");
    p.Comment("page 13: a key; page 14: 3 and 3");
    p.Keys("<Enter>");
    p.Keys("3");
    p.KeysAfterPraise("3");
    p.KeysAfterPraise("<Enter>");

    p.Comment("page 15: 6:30 typed, then the clock that the read-out shows, twice");
    p.Keys("6 <Enter> 3 0 <Enter>");
    p.Praised();  // the exercise has drawn its clocks and waits
    auto draws = p.DrawsSoFar();
    ASSERT_EQ(draws.size(), 10u) << "page 15's first exercise: k and three times";
    ASSERT_EQ(draws[0].first, 3);
    p.Keys(std::to_string(draws[0].second + 1));
    p.KeysAfterPraise("n");
    draws = p.DrawsSoFar();
    ASSERT_EQ(draws.size(), 20u);
    ASSERT_EQ(draws[10].first, 3);
    p.Keys(std::to_string(draws[10].second + 1));
    p.KeysAfterPraise("<Enter>");
    p.Keys("<Enter>");

    p.Comment("page 16: 3, then the time of the clock");
    p.Keys("3");
    p.Praised();
    draws = p.DrawsSoFar();
    ASSERT_EQ(draws.size(), 23u);
    const ClockTime t = DrawnTime(draws, 20);
    p.Keys(Digits(t.hour) + " <Enter> " + Digits(t.minute) + " <Enter>");
    p.KeysAfterPraise("<Enter>");
    p.Keys("<Enter>");

    p.Comment("page 17: a few cities, the home clock turned on, then on");
    p.Keys("1");
    p.Keys("3");
    p.Keys("9 " + Repeat("2", 15) + " <Enter>");
    p.Keys("8");
    p.Shot("p17.bin");
    p.Keys("<Space>");
    p.Comment("pages 18, 19 and 20: read, then a key");
    p.Keys("<Enter>", 5000);
    p.Keys("<Enter>", 5000);
    p.Keys("<Enter>", 5000);
    p.Comment("page 21: the date 5/11/25");
    p.Keys("5 <Enter>");
    p.Keys("1 1");
    p.Keys("2 5 <Enter>");
    p.Shot("p21.bin");
    p.Keys("<Enter>");
    p.Comment("page 22: 2, then the first of June 1993");
    p.Keys("2");
    p.KeysAfterPraise("1 <Enter> 6 <Enter> 9 3 <Enter>");
    p.Praised();
    p.Shot("p22.bin");
    p.Keys("<Enter>");
    p.Comment("page 23: the last key");
    p.Shot("p23.bin");
    p.Keys("<Enter>", 3000);
    p.Shot("end.bin");

    const ReplayRun run = RunReplay(p.Script());
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<int> everyPage{0, 1};
    for (int page = 2; page <= 23; ++page) everyPage.push_back(page);
    EXPECT_EQ(PagesVisited(run), everyPage);
    EXPECT_TRUE(TraceEvents(run, "sound").empty()) << "a key was refused somewhere";
    EXPECT_EQ(RandomDraws(run).size(), 23u);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_TRUE(run.trace.back().ends_with(" exit 0"));

    // A few screens on the way.
    EXPECT_TRUE(Shows(Shot(run, "p17.bin"), CentredText(140, 135, Line(336))));
    EXPECT_TRUE(Shows(Shot(run, "p21.bin"), FontText(1, 110, Line(404) + "5" + Line(405) + "11" + Line(405) + "25")));
    EXPECT_TRUE(Shows(Shot(run, "p22.bin"), VecText(12, 120, Line(429) + PupilDan + Line(430))));
    EXPECT_TRUE(Shows(Shot(run, "p23.bin"), FontText(1, 180, Line(440))));
    EXPECT_EQ(Shot(run, "end.bin"), Shot(run, "p23.bin"));
}

}  // namespace

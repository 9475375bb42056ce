// The keys the program says act now (what a touch screen's key pad offers):
// every key a pupil presses on the whole road through the tutorial is among
// those offered when it is read, and the contents page's tap rows lie on its
// topics' lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/fields.h"
#include "kit/keys.h"
#include "lessons/answer_checks.h"
#include "lessons/page_end.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "shell/contents.h"
#include "shell/tutorial.h"
#include "store/lesson_text.h"
#include "support/test_host.h"

namespace {

// The replay script's keys pressed into the host, each its waits after the key before it.
void PressScript(TestHost& host, const std::string& script) {
    std::istringstream in(script);
    std::string word;
    unsigned after = 0;
    while (in >> word) {
        if (word == "wait") {
            unsigned ms = 0;
            in >> ms;
            after += ms;
        } else if (word == "keys") {
            std::string line;
            std::getline(in, line);
            std::istringstream tokens(line);
            std::string t;
            while (tokens >> t) {
                if (t == "<PgUp>") {
                    host.PressScan(keyboard::ScanPgUp, after);
                } else {
                    const char ch = t == "<Enter>"   ? keys::Enter
                                    : t == "<Space>" ? keys::Space
                                    : t == "<Esc>"   ? keys::Esc
                                                     : t[0];
                    ASSERT_TRUE(t.size() == 1 || t[0] == '<') << t;
                    host.Press(ch, after);
                }
                after = 0;
            }
        } else {
            std::string rest;
            std::getline(in, rest);  // a comment
        }
    }
}

bool Acts(const TestHost::Offered& offer, char ch) {
    if (ch == 0) return offer.pgUp || offer.goOn;
    return offer.chars.find(ch) != std::string::npos || offer.goOn;
}

// The whole road through the tutorial, by keys (the benchmark's script).
void RunTheWholeRoad(TestHost& host) {
    std::ifstream file(std::filesystem::path(CT_SOURCE_DIR) / "bench" / "full_run_realtime.txt");
    ASSERT_TRUE(file) << "the road's script";
    std::stringstream script;
    script << file.rdbuf();

    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(CT_LESSON_DIR);  // the program opens tikoda.txt by its bare name
    PressScript(host, script.str());
    EXPECT_EQ(RunTutorial(), 0);
    std::filesystem::current_path(here);
    EXPECT_EQ(host.KeysLeft(), 0u);
    EXPECT_EQ(host.Events("page 23").size(), 1u);
}

TEST(KeyOffer, EveryKeyOfTheWholeRoadIsOfferedWhenItIsRead) {
    TestHost host;
    RunTheWholeRoad(host);

    std::size_t next = 0;
    int checked = 0;
    bool scanHalf = false;
    for (std::size_t i = 0; i < host.events.size(); ++i) {
        while (next < host.offers.size() && host.offers[next].at <= i) ++next;
        if (host.events[i].rfind("key ", 0) != 0) continue;
        if (scanHalf) {  // the scan code of a key without a character
            scanHalf = false;
            continue;
        }
        const char ch = static_cast<char>(std::stoi(host.events[i].substr(4)));
        scanHalf = ch == 0;
        ASSERT_GT(next, 0u) << "a key read before any offer";
        const TestHost::Offered& offer = host.offers[next - 1];
        EXPECT_TRUE(Acts(offer, ch)) << "key " << int(ch) << " (event " << i << ") not among \"" << offer.chars << "\""
                                     << (offer.pgUp ? " PgUp" : "") << (offer.goOn ? " go-on" : "");
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

// The offers of the road's pages, by the page they were made on.
std::vector<std::vector<const TestHost::Offered*>> OffersByPage(const TestHost& host) {
    std::vector<std::vector<const TestHost::Offered*>> pages(24);
    int page = -1;
    std::size_t next = 0;
    for (std::size_t i = 0; i <= host.events.size(); ++i) {
        while (next < host.offers.size() && host.offers[next].at <= i) {
            if (page >= 0) pages[static_cast<std::size_t>(page)].push_back(&host.offers[next]);
            ++next;
        }
        if (i < host.events.size() && host.events[i].rfind("page ", 0) == 0) page = std::stoi(host.events[i].substr(5));
    }
    return pages;
}

// No key is offered that would do nothing: no second-hand key on a clock
// without one, no turn of a clock that is gone, no Enter on an empty field
// that refuses it, no skip where a field is only asked again; and a tap on
// the picture goes on only at a page end where nothing moves or turns.
TEST(KeyOffer, TheRoadsOffersHoldOnlyKeysThatAct) {
    TestHost host;
    RunTheWholeRoad(host);
    const auto pages = OffersByPage(host);
    ASSERT_FALSE(pages[0].empty());
    ASSERT_FALSE(pages[8].empty());
    ASSERT_FALSE(pages[21].empty());

    // The greeting's clock has a second hand and turns at its end: 1, 2, 3, no tap.
    const TestHost::Offered& greetingEnd = *pages[0].back();
    EXPECT_EQ(greetingEnd.chars, "123\x1b");
    EXPECT_TRUE(greetingEnd.turning);
    EXPECT_FALSE(greetingEnd.still);

    // The clocks of pages 8 and 10 have no second hand; page 8's is gone at its end.
    for (const int page : {8, 10}) {
        int turns = 0;
        for (const TestHost::Offered* o : pages[static_cast<std::size_t>(page)]) {
            if (!o->turning) continue;
            ++turns;
            EXPECT_EQ(o->chars.find('3'), std::string::npos) << "page " << page << ": " << o->chars;
            EXPECT_NE(o->chars.find('2'), std::string::npos) << "page " << page << ": " << o->chars;
        }
        EXPECT_GE(turns, 1) << "page " << page;
    }
    EXPECT_EQ(pages[8].back()->chars, "\x1b");
    EXPECT_TRUE(pages[8].back()->still);
    EXPECT_FALSE(pages[8].back()->turning);

    // Page 21: the day's field may be skipped; the month's and the year's are asked again.
    std::vector<const TestHost::Offered*> fields;
    for (const TestHost::Offered* o : pages[21]) {
        if (o->chars.find('0') != std::string::npos) fields.push_back(o);
    }
    ASSERT_GE(fields.size(), 3u);
    EXPECT_NE(fields.front()->chars.find(' '), std::string::npos);
    EXPECT_EQ(fields.back()->chars.find(' '), std::string::npos) << fields.back()->chars;

    // Everywhere: an empty field that refuses Enter does not offer it, and
    // says Enter comes; a clock that turns is never a still page end; the
    // still page ends are the pages that end by PageEnd.
    int stillEnds = 0;
    for (const TestHost::Offered& o : host.offers) {
        if (o.field) {
            EXPECT_EQ(o.chars.find('\r'), std::string::npos) << o.chars;
        }
        if (o.still) {
            ++stillEnds;
            EXPECT_TRUE(o.goOn && o.pgUp && !o.turning) << o.chars;
        }
    }
    EXPECT_GT(stillEnds, 10);
}

TEST(KeyOffer, AnEmptyNumberFieldOffersEnterWithItsFirstDigit) {
    TestHost host;
    std::int16_t value = 0;
    InputCode code = CodeRight;
    host.Press('4');
    host.Press(keys::Enter);
    ReadNumber(10, 10, value, 2, code);
    EXPECT_EQ(value, 4);
    ASSERT_EQ(host.offers.size(), 2u);
    EXPECT_EQ(host.offers[0].chars, "0123456789, ");
    EXPECT_TRUE(host.offers[0].field);
    EXPECT_EQ(host.offers[1].chars, "0123456789\r, ");
    EXPECT_FALSE(host.offers[1].field);
    // ... made once the first digit was read, before Enter was.
    const auto keysBefore =
        std::count_if(host.events.begin(), host.events.begin() + static_cast<long>(host.offers[1].at),
                      [](const std::string& e) { return e.rfind("key ", 0) == 0; });
    EXPECT_EQ(keysBefore, 1);
}

TEST(KeyOffer, PageEndsNamesAndQuestionsOfferTheirKeys) {
    TestHost host;
    PageExit exit = NextPage;
    host.Press(keys::Enter);
    PageEnd(exit);
    ASSERT_FALSE(host.offers.empty());
    EXPECT_EQ(host.offers.back().chars, "\x1b");
    EXPECT_TRUE(host.offers.back().pgUp);
    EXPECT_TRUE(host.offers.back().goOn);

    std::string name;
    host.Press(keys::Enter);
    ReadName(170, 80, 10, name);
    EXPECT_EQ(host.offers.back().chars, std::string(keys::NameKeys) + "\r");
    EXPECT_FALSE(host.offers.back().goOn);

    InputCode code = CodeRight;
    host.Press(keys::Space);
    CheckDigitAnswer('3', code);
    EXPECT_EQ(host.offers.back().chars, "0123456789\r, ");
    {
        const keys::Asking explained(keys::WithExplanation);
        host.Press(keys::Space);
        CheckDigitAnswer('3', code);
        EXPECT_EQ(host.offers.back().chars, "0123456789\r, v");
    }
    host.Press(keys::Space);
    CheckDigitAnswer('3', code);
    EXPECT_EQ(host.offers.back().chars, "0123456789\r, ") << "the explanation key outlived its question";
}

TEST(KeyOffer, TheContentsTapRowsHoldEachTopicsLineAndNothingElse) {
    TestHost host;
    LoadLessonText((std::filesystem::path(CT_LESSON_DIR) / "tikoda.txt").string(), LessonLines, LessonLineCount);
    host.Press('4');
    EXPECT_EQ(ContentsPage(), 12);
    const TestHost::Offered* contents = nullptr;
    for (const auto& o : host.offers) {
        if (!o.taps.empty()) contents = &o;
    }
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->chars, "12345678");
    EXPECT_FALSE(contents->goOn);
    ASSERT_EQ(contents->taps.size(), 8u);
    auto ink = [](int y) {
        for (int x = 0; x < 320; ++x) {
            if (GetPixel(x, y) != 0) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < 8; ++i) {
        const platform::TapRow& row = contents->taps[i];
        SCOPED_TRACE("topic " + std::to_string(i + 1));
        EXPECT_EQ(row.key, static_cast<char>('1' + i));
        const int line = 60 + 10 * static_cast<int>(i);  // where the page draws the topic
        // Every row of the line's letters is inside its band.
        bool any = false;
        for (int y = line; y <= line + 7; ++y) {
            if (!ink(y)) continue;
            any = true;
            EXPECT_TRUE(y >= row.top && y <= row.bottom) << "row " << y;
        }
        EXPECT_TRUE(any) << "no letters at row " << line;
        EXPECT_LE(row.bottom - row.top + 1, 10);
        if (i > 0) {
            EXPECT_EQ(row.top, contents->taps[i - 1].bottom + 1) << "the bands leave no gap";
        }
    }
}

}  // namespace

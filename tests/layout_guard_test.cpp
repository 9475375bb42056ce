// The layout table guard: tools/line_layout.tsv tells the lesson text tool
// where each page draws each lesson line, and the tool fits every line to
// that place. This test runs the whole tutorial in the test process, the way
// pupils go through it (right answers; the answer key, the explanation key or
// the space bar everywhere; wrong answers), records every text the pages
// draw (OutTextXY and OutTextVec are wrapped at link time, see
// tests/CMakeLists.txt), tells which lesson lines each text holds, and checks
// each line's renderer and column against its row in the table. A page and
// its row can then never drift apart unseen.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graph.h"
#include "shell/tutorial.h"
#include "store/lesson_text.h"
#include "support/test_host.h"

// ---- recording the texts drawn ------------------------------------------------

namespace {

enum class Renderer { Vec, Font };

struct Drawn {
    Renderer renderer = Renderer::Vec;
    int size = 1;   // the default font's magnification
    int horiz = 0;  // its horizontal justification
    int x = 0;
    int y = 0;
    int page = -1;
    const char* data = nullptr;  // where the text was, to know a lesson line by its storage
    std::string text;
};

std::vector<Drawn>* Recording = nullptr;
int CurrentPage = -1;

void Record(Renderer r, int x, int y, std::string_view text) {
    if (Recording == nullptr) return;
    Drawn d;
    d.renderer = r;
    if (r == Renderer::Font) {
        const TextSettings ts = GetTextSettings();
        d.size = ts.size;
        d.horiz = ts.horiz;
    }
    d.x = x;
    d.y = y;
    d.page = CurrentPage;
    d.data = text.data();
    d.text = std::string(text);
    Recording->push_back(std::move(d));
}

}  // namespace

// The linker sends the program's calls of the two text functions here
// (--wrap, with their mangled names); __real_ names the functions themselves.
void RealOutTextXY(int x, int y,
                   std::string_view text) __asm__("__real__Z9OutTextXYiiSt17basic_string_viewIcSt11char_traitsIcEE");
void RealOutTextVec(int x, int y,
                    std::string_view text) __asm__("__real__Z10OutTextVeciiSt17basic_string_viewIcSt11char_traitsIcEE");
void WrappedOutTextXY(int x, int y,
                      std::string_view text) __asm__("__wrap__Z9OutTextXYiiSt17basic_string_viewIcSt11char_traitsIcEE");
void WrappedOutTextVec(int x, int y, std::string_view text) __asm__(
    "__wrap__Z10OutTextVeciiSt17basic_string_viewIcSt11char_traitsIcEE");

void WrappedOutTextXY(int x, int y, std::string_view text) {
    Record(Renderer::Font, x, y, text);
    RealOutTextXY(x, y, text);
}

void WrappedOutTextVec(int x, int y, std::string_view text) {
    Record(Renderer::Vec, x, y, text);
    RealOutTextVec(x, y, text);
}

namespace {

// ---- the layout table ---------------------------------------------------------

enum class Mode { Free, Joined, Centre, Overlay };

struct Row {
    int tableLine = 0;
    std::string font;  // vec, f1, f2, f3
    int x = 0;
    int after = 0;       // @N+K: joined on after line N ...
    int afterChars = 0;  // ... and K more characters
    Mode mode = Mode::Free;
};

std::optional<int> Number(std::string_view s) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::map<int, Row> ReadLayout() {
    std::map<int, Row> rows;
    std::ifstream in(std::string(CT_SOURCE_DIR) + "/tools/line_layout.tsv");
    EXPECT_TRUE(in) << "tools/line_layout.tsv cannot be read";
    std::string line;
    for (int tableLine = 1; std::getline(in, line); ++tableLine) {
        std::istringstream fields(line);
        std::string lines, font, x, mode;
        if (!(fields >> lines) || lines.starts_with('#') || !(fields >> font >> x >> mode)) continue;
        Row row;
        row.tableLine = tableLine;
        row.font = font;
        if (x.starts_with('@')) {
            const auto plus = x.find('+');
            row.after = Number(std::string_view(x).substr(1, plus - 1)).value_or(0);
            row.afterChars = Number(std::string_view(x).substr(plus + 1)).value_or(0);
        } else {
            row.x = Number(x).value_or(-1);
        }
        if (mode == "joined")
            row.mode = Mode::Joined;
        else if (mode == "centre")
            row.mode = Mode::Centre;
        else if (mode.starts_with("overlay:"))
            row.mode = Mode::Overlay;
        const auto dash = lines.find('-');
        const int first = Number(std::string_view(lines).substr(0, dash)).value_or(0);
        const int last =
            dash == std::string::npos ? first : Number(std::string_view(lines).substr(dash + 1)).value_or(0);
        for (int n = first; n <= last; ++n) rows[n] = row;
    }
    return rows;
}

// ---- the pupils -----------------------------------------------------------------

// A key of a run: a character, or a key without one (its scan code), pressed
// `after` ms after the key before it was read. `{clock}` stands for the
// number of the clock that page 15's read-out shows, `{time}` for the
// hours, Enter, the minutes and Enter of page 16's clock: both are known
// only once the page has drawn them.
struct Key {
    char ch = 0;
    std::uint8_t scan = 0;
    unsigned after = 0;
    std::string special;
};

// The keys of a script in the replay host's notation ("wait MS", "keys ...").
std::deque<Key> ParseKeys(std::string_view script) {
    std::deque<Key> keys;
    unsigned wait = 0;
    std::istringstream in{std::string(script)};
    std::string word;
    while (in >> word) {
        if (word == "wait") {
            unsigned ms = 0;
            in >> ms;
            wait += ms;
            continue;
        }
        if (word == "keys") continue;
        Key k;
        k.after = wait;
        wait = 0;
        if (word == "<Enter>")
            k.ch = '\r';
        else if (word == "<Space>")
            k.ch = ' ';
        else if (word == "<PgUp>")
            k.scan = 0x49;
        else if (word.starts_with('{'))
            k.special = word;
        else
            k.ch = word[0];
        keys.push_back(k);
    }
    return keys;
}

// Gives the program its keys one at a time: the run's own keys first, then,
// when they are used up, the pupil's habit (the same keys over and over).
// A page that takes more than 300 keys is left with the keys that end any
// page (the answer key, the space bar, Enter, another key).
class PupilHost : public TestHost {
public:
    PupilHost(std::deque<Key> keys, std::string habit) : keys_(std::move(keys)), habit_(std::move(habit)) {}

    void PageStarted(int page) override {
        TestHost::PageStarted(page);
        CurrentPage = page;
        readsOnPage_ = 0;
    }
    void WaitForKey() override {
        Feed(true);
        TestHost::WaitForKey();
    }
    void PollKeys() override {
        Feed(false);
        TestHost::PollKeys();
    }
    void KeyRead(char ch) override {
        TestHost::KeyRead(ch);
        ++readsOnPage_;
    }

private:
    std::deque<Key> keys_;
    std::string habit_;
    int readsOnPage_ = 0;
    int fed_ = 0;

    std::vector<std::pair<int, int>> Draws() const {
        std::vector<std::pair<int, int>> draws;
        for (const auto& e : Events("random")) {
            int n = 0, r = 0;
            if (std::sscanf(e.c_str(), "random %d %d", &n, &r) == 2) draws.emplace_back(n, r);
        }
        return draws;
    }

    void PressKey(const Key& k) {
        if (k.scan != 0)
            PressScan(k.scan, k.after);
        else
            Press(k.ch, k.after);
    }

    // The keys a special key stands for, from the draws the page has made.
    void PressSpecial(const Key& k) {
        const auto draws = Draws();
        std::string typed;
        if (k.special == "{clock}") {
            for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
                if (it->first == 3) {
                    typed = std::to_string(it->second + 1);
                    break;
                }
            }
        } else if (k.special == "{time}" && draws.size() >= 3) {
            const auto& d = draws;
            typed = std::to_string(d[d.size() - 3].second + 1) + "\r" + std::to_string(d[d.size() - 2].second) + "\r";
        }
        if (typed.empty()) ADD_FAILURE() << k.special << " has no draws to stand for";
        for (std::size_t i = 0; i < typed.size(); ++i) Press(typed[i], i == 0 ? k.after : 0);
    }

    void Feed(bool waiting) {
        if (KeysLeft() > 0 || fed_ > 20000) return;
        ++fed_;
        if (!keys_.empty()) {
            if (!keys_.front().special.empty()) {
                if (!waiting) return;  // the page has not asked yet: its draws may still come
                PressSpecial(keys_.front());
            } else {
                PressKey(keys_.front());
            }
            keys_.pop_front();
            return;
        }
        static constexpr std::string_view AnyPageEnds = ", \rx";
        const char ch = readsOnPage_ < 300 ? habit_[static_cast<std::size_t>(fed_) % habit_.size()]
                                           : AnyPageEnds[static_cast<std::size_t>(fed_) % AnyPageEnds.size()];
        Press(ch, 1);
    }
};

// The whole tutorial with right answers, as tests/full_run_test.cpp goes
// through it: the pupil lets animations and each praise run.
constexpr std::string_view RightAnswers = R"(
wait 3000 keys s i <Enter>
wait 1500 keys 1 2 3 <Enter>
wait 1500 keys 1
wait 7500 keys <Enter>
wait 1500 keys 2 2 <Enter>
wait 1500 keys 1 <Enter>
wait 1500 keys <Enter>
wait 8000 keys <Enter>
wait 1500 keys <Enter>
wait 1500 keys 1 1 1 1 1 1 1 <Enter>
wait 10500 keys <Enter>
wait 1500 keys 1 9 <Enter> 0 <Enter>
wait 10500 keys <Enter>
wait 1500 keys 1 1 1 1 1 1 1 1 1 <Enter>
wait 10500 keys <Enter>
wait 1500 keys 1 1 <Enter> 5 0 <Enter>
wait 10500 keys <Enter>
wait 1500 keys 1 1 1 2 2 2 2 2 <Enter>
wait 10500 keys 1 1 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 <Enter>
wait 10500 keys 1 1 3 3 <Enter>
wait 10500 keys <Enter>
wait 1500 keys <Enter>
wait 1500 keys 3
wait 10500 keys 3
wait 10500 keys <Enter>
wait 1500 keys 6 <Enter> 3 0 <Enter>
wait 10500 keys {clock}
wait 10500 keys n
wait 1500 keys {clock}
wait 10500 keys <Enter>
wait 1500 keys <Enter>
wait 1500 keys 3
wait 10500 keys {time}
wait 10500 keys <Enter>
wait 1500 keys <Enter>
wait 1500 keys 1
wait 1500 keys 2 3 4 5 6 7
wait 1500 keys 9 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 <Enter>
wait 1500 keys 8
wait 1500 keys <Space>
wait 5000 keys <Enter>
wait 5000 keys <Enter>
wait 5000 keys <Enter>
wait 1500 keys 5 <Enter>
wait 1500 keys 1 1
wait 1500 keys 2 5 <Enter>
wait 1500 keys <Enter>
wait 1500 keys 2
wait 10500 keys 1 <Enter> 6 <Enter> 9 3 <Enter>
wait 10500 keys <Enter>
wait 3000 keys <Enter>
)";

struct PupilRun {
    const char* name;
    std::string_view keys;  // then the habit, to the end
    const char* habit;
};

// Every run starts with the name דן and goes from the contents page's first
// topic to the end.
constexpr std::array<PupilRun, 5> Runs{{
    {"right answers", RightAnswers, ","},
    {"the answer key everywhere", "keys s i <Enter>", ","},
    {"the explanation key everywhere", "keys s i <Enter>", "v"},
    {"the space bar everywhere", "keys s i <Enter>", " "},
    {"wrong answers (1 and Enter)", "keys s i <Enter>", "1\r"},
}};

std::vector<Drawn> RecordRun(const PupilRun& run) {
    std::vector<Drawn> drawn;
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(CT_LESSON_DIR);  // the program opens tikoda.txt by its bare name
    {
        PupilHost host(ParseKeys(run.keys), run.habit);
        Recording = &drawn;
        EXPECT_EQ(RunTutorial(), 0) << run.name;
        Recording = nullptr;
        EXPECT_EQ(host.Events("page 23").size(), 1u) << run.name << ": the run did not reach the last page";
        EXPECT_EQ(host.outOfKeys, 0) << run.name;
        if (run.keys == RightAnswers) {
            EXPECT_TRUE(host.Events("sound").empty()) << "a right answer was refused somewhere";
            for (const Drawn& d : drawn) {
                EXPECT_NE(d.text, LessonLines[444]) << "page " << d.page << " took a right answer for wrong";
                if (d.text == LessonLines[444]) break;
            }
        }
    }
    std::filesystem::current_path(here);
    return drawn;
}

// ---- telling the lines in a text -------------------------------------------

struct Piece {
    int line = 0;
    int offset = 0;  // characters from the start of the drawn text
};

bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool At(std::string_view text, std::size_t offset, std::string_view piece) {
    return offset <= text.size() && text.substr(offset).starts_with(piece);
}

// A chain of joined rows: a first row with a column, then each row joined on
// after the one before it.
using Chain = std::vector<int>;

std::vector<Chain> Chains(const std::map<int, Row>& rows) {
    std::vector<Chain> chains;
    for (const auto& [n, row] : rows) {
        if (row.mode != Mode::Joined || row.after != 0 || LessonLines[static_cast<std::size_t>(n)].empty()) continue;
        Chain chain{n};
        for (bool more = true; more;) {
            more = false;
            for (const auto& [m, next] : rows) {
                if (next.after == chain.back()) {
                    chain.push_back(m);
                    more = true;
                    break;
                }
            }
        }
        chains.push_back(chain);
    }
    return chains;
}

// Every way the text holds the chain's lines in order: the first one up to
// two characters in (a number joined on before it), each next one after 1..K
// characters (the name, a number), anything after the last.
void Parses(std::string_view text, const Chain& chain, const std::map<int, Row>& rows, std::size_t i,
            std::vector<Piece>& so_far, std::vector<std::vector<Piece>>& out) {
    if (i == chain.size()) {
        out.push_back(so_far);
        return;
    }
    const std::string& piece = LessonLines[static_cast<std::size_t>(chain[i])];
    std::vector<std::size_t> starts;
    if (i == 0) {
        // Blanks are not found by their text: a first piece of blanks only starts the text.
        for (std::size_t p = 0; p <= (Blank(piece) ? 0u : 2u); ++p) starts.push_back(p);
    } else {
        const std::size_t end =
            static_cast<std::size_t>(so_far.back().offset) + LessonLines[static_cast<std::size_t>(chain[i - 1])].size();
        for (int c = 1; c <= rows.at(chain[i]).afterChars; ++c) starts.push_back(end + static_cast<std::size_t>(c));
    }
    for (const std::size_t s : starts) {
        if (!At(text, s, piece)) continue;
        so_far.push_back({chain[i], static_cast<int>(s)});
        Parses(text, chain, rows, i + 1, so_far, out);
        so_far.pop_back();
    }
}

int CharWidth(const Drawn& d) { return d.renderer == Renderer::Vec ? 7 : 8 * d.size; }

// What is wrong with line n drawn in d at the given character offset; empty when it agrees with its row.
std::string Disagreement(const std::map<int, Row>& rows, int n, const Drawn& d, int offset, bool inChain) {
    const auto it = rows.find(n);
    if (it == rows.end()) return "has no row in the table";
    const Row& row = it->second;
    const std::string font = d.renderer == Renderer::Vec ? "vec" : "f" + std::to_string(d.size);
    const int x = d.x + offset * CharWidth(d);
    std::ostringstream why;
    if (font != row.font) why << "is drawn in " << font << ", its row says " << row.font << "; ";
    if (row.mode == Mode::Joined && row.after != 0 && !inChain) {
        why << "is drawn alone, its row joins it on after line " << row.after << "; ";
    } else if (row.mode == Mode::Centre) {
        // The praise shimmers: it is drawn up to two pixels right of its centre.
        if (d.renderer == Renderer::Font && d.horiz != CenterText) why << "is not drawn centred; ";
        if (x < row.x || x > row.x + 2) why << "is centred at x " << x << ", its row says " << row.x << "; ";
    } else if (row.after == 0) {
        if (d.renderer == Renderer::Font && d.horiz != LeftText) why << "is drawn centred; ";
        if (x != row.x) why << "starts at x " << x << ", its row says " << row.x << "; ";
    }
    if (why.str().empty()) return {};
    return why.str() + "(tools/line_layout.tsv line " + std::to_string(row.tableLine) + ")";
}

struct Verdict {
    std::set<int> seen;
    std::set<std::vector<int>> chainsSeen;
    std::set<int> pagesWithLines;
    std::map<std::string, std::string> problems;  // one message per line and place
};

void Judge(const std::vector<Drawn>& drawn, const std::map<int, Row>& rows, const std::vector<Chain>& chains,
           Verdict& v) {
    auto problem = [&](int n, const Drawn& d, const std::string& why) {
        const std::string key = std::to_string(n) + "@" + std::to_string(d.x) + "," + std::to_string(d.y);
        v.problems.emplace(key, "page " + std::to_string(d.page) + ", line " + std::to_string(n) + " at (" +
                                    std::to_string(d.x) + ", " + std::to_string(d.y) + ") " + why);
    };
    for (const Drawn& d : drawn) {
        if (Blank(d.text)) continue;
        // A lesson line drawn as it is: known by its storage, or else by its text.
        std::vector<int> same;
        for (int n = 1; n <= LessonLineCount; ++n) {
            const std::string& l = LessonLines[static_cast<std::size_t>(n)];
            if (d.data == l.data() && d.text.size() == l.size()) {
                same.assign(1, n);
                break;
            }
            if (l == d.text) same.push_back(n);
        }
        if (!same.empty()) {
            std::string why;
            for (const int n : same) {
                why = Disagreement(rows, n, d, 0, false);
                if (why.empty()) {
                    v.seen.insert(n);
                    break;
                }
            }
            if (!why.empty()) problem(same.front(), d, why);
            v.pagesWithLines.insert(d.page);
            continue;
        }
        // A joined text: the lines of one chain in order, with the name or numbers between them.
        bool explained = false;
        std::string firstWhy;
        int firstLine = 0;
        for (const Chain& chain : chains) {
            std::vector<std::vector<Piece>> parses;
            std::vector<Piece> so_far;
            Parses(d.text, chain, rows, 0, so_far, parses);
            for (const auto& parse : parses) {
                std::string why;
                for (const Piece& p : parse) {
                    why = Disagreement(rows, p.line, d, p.offset, true);
                    if (!why.empty()) {
                        if (firstWhy.empty()) firstWhy = why, firstLine = p.line;
                        break;
                    }
                }
                if (why.empty()) {
                    explained = true;
                    for (const Piece& p : parse) v.seen.insert(p.line);
                    v.chainsSeen.insert(chain);
                    break;
                }
            }
            if (explained) break;
        }
        if (explained) {
            v.pagesWithLines.insert(d.page);
            continue;
        }
        if (!firstWhy.empty()) {
            problem(firstLine, d, firstWhy);
            continue;
        }
        // Neither: a number, a letter of the name, a clock's numeral -- unless it holds a joined line.
        for (const Chain& chain : chains) {
            for (const int n : chain) {
                const std::string& l = LessonLines[static_cast<std::size_t>(n)];
                if (l.size() >= 4 && !Blank(l) && d.text.find(l) != std::string::npos) {
                    problem(n, d, "is joined into a text that no chain of joined rows in the table explains");
                }
            }
        }
    }
}

TEST(LayoutGuard, EveryLineThePagesDrawAgreesWithItsRowInTheLayoutTable) {
    const auto rows = ReadLayout();
    ASSERT_GT(rows.size(), 300u);
    Verdict v;
    std::vector<Chain> chains;
    for (const PupilRun& run : Runs) {
        // Judged before the next run loads the lesson text again: a line is known by its storage.
        const auto drawn = RecordRun(run);
        chains = Chains(rows);
        Judge(drawn, rows, chains, v);
    }
    for (const auto& [key, message] : v.problems) ADD_FAILURE() << message;

    for (int page = 0; page <= 23; ++page)
        EXPECT_TRUE(v.pagesWithLines.contains(page)) << "page " << page << " drew no lesson line";
    // The joined texts are where a page and its rows drift apart most easily: each must have been seen.
    for (const Chain& chain : chains) {
        EXPECT_TRUE(v.chainsSeen.contains(chain))
            << "the joined text starting with line " << chain.front() << " was never seen";
    }
    // Lines with text that no run drew are only listed: some states are not reached.
    std::string unseen;
    for (int n = 1; n <= LessonLineCount; ++n) {
        if (!Blank(LessonLines[static_cast<std::size_t>(n)]) && !v.seen.contains(n)) unseen += " " + std::to_string(n);
    }
    std::printf("%zu lesson lines checked where they are drawn; not drawn in these runs:%s\n", v.seen.size(),
                unseen.empty() ? " none" : unseen.c_str());
}

// The guard itself: a row that says another column or renderer than the page is caught.
TEST(LayoutGuard, ARowThatDisagreesWithThePageIsCaught) {
    const auto drawn = RecordRun(Runs[4]);  // wrong answers: the reproach is drawn too
    const auto rows = ReadLayout();
    struct Case {
        int line;
        void (*change)(Row&);
    };
    const std::array<Case, 4> cases{{
        {18, [](Row& r) { r.x += 1; }},           // a footer one pixel off
        {10, [](Row& r) { r.font = "f1"; }},      // a body line in the wrong renderer
        {444, [](Row& r) { r.x = 160; }},         // the reproach centred elsewhere
        {430, [](Row& r) { r.afterChars = 9; }},  // less room for the name than the page joins in
    }};
    for (const Case& c : cases) {
        auto changed = rows;
        c.change(changed.at(c.line));
        Verdict v;
        Judge(drawn, changed, Chains(changed), v);
        bool caught = false;
        for (const auto& [key, message] : v.problems)
            caught = caught || message.find("line " + std::to_string(c.line)) != std::string::npos;
        EXPECT_TRUE(caught) << "a change to the row of line " << c.line << " went unseen";
    }
}

}  // namespace

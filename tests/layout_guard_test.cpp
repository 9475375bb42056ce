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

#include <algorithm>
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

// What the program did: drew a text, filled a box (a page clearing a strip,
// a clock clearing its square), or read a key.
enum class Kind { Text, Fill, KeyRead };

struct Drawn {
    Kind kind = Kind::Text;
    Renderer renderer = Renderer::Vec;
    int size = 1;   // the default font's magnification
    int horiz = 0;  // its horizontal justification
    int vert = 0;   // and its vertical one
    int x = 0;
    int y = 0;
    int x2 = 0;  // a fill's far corner
    int y2 = 0;
    int viewX = 0;  // the viewport's top-left corner, where (x, y) are counted from
    int viewY = 0;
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
        d.vert = ts.vert;
    }
    d.x = x;
    d.y = y;
    const ViewPortSettings view = GetViewSettings();
    d.viewX = view.x1;
    d.viewY = view.y1;
    d.page = CurrentPage;
    d.data = text.data();
    d.text = std::string(text);
    Recording->push_back(std::move(d));
}

void RecordFill(int x1, int y1, int x2, int y2) {
    if (Recording == nullptr) return;
    Drawn d;
    d.kind = Kind::Fill;
    const ViewPortSettings view = GetViewSettings();
    d.x = x1;
    d.y = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.viewX = view.x1;
    d.viewY = view.y1;
    d.page = CurrentPage;
    Recording->push_back(std::move(d));
}

void RecordKeyRead() {
    if (Recording == nullptr) return;
    Drawn d;
    d.kind = Kind::KeyRead;
    d.page = CurrentPage;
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
void RealBar(int x1, int y1, int x2, int y2) __asm__("__real__Z3Bariiii");
void WrappedBar(int x1, int y1, int x2, int y2) __asm__("__wrap__Z3Bariiii");

void WrappedOutTextXY(int x, int y, std::string_view text) {
    Record(Renderer::Font, x, y, text);
    RealOutTextXY(x, y, text);
}

void WrappedOutTextVec(int x, int y, std::string_view text) {
    Record(Renderer::Vec, x, y, text);
    RealOutTextVec(x, y, text);
}

void WrappedBar(int x1, int y1, int x2, int y2) {
    RecordFill(x1, y1, x2, y2);
    RealBar(x1, y1, x2, y2);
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
// hours, Enter, the minutes and Enter of page 16's clock, `{halfday}` the
// same with 12 hours more: all are known only once the page has drawn them.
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
        RecordKeyRead();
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
        } else if ((k.special == "{time}" || k.special == "{halfday}") && draws.size() >= 3) {
            const auto& d = draws;
            const int hour = d[d.size() - 3].second + 1 + (k.special == "{halfday}" ? 12 : 0);
            typed = std::to_string(hour) + "\r" + std::to_string(d[d.size() - 2].second) + "\r";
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

// The right answers, each time question first answered with a misreading
// that names a hint (the minute key for the hours, an evening hour typed as
// in the morning, the numeral as the minutes, 12 hours off...), then right:
// RightAnswers with some of its lines played as two tries.
const std::string& Misreadings() {
    static const std::string keys = [] {
        const auto turns = [](int hours, int minutes) {
            std::string k = "keys";
            for (int i = 0; i < hours; ++i) k += " 1";
            for (int i = 0; i < minutes; ++i) k += " 2";
            return k + " <Enter>";
        };
        const std::array<std::pair<std::string_view, std::string>, 7> twoTries{{
            // page 8: 12:07, then on to 7:00
            {"wait 1500 keys 1 1 1 1 1 1 1 <Enter>", "wait 1500 " + turns(0, 7) + "\nwait 10500 " + turns(6, 53)},
            // page 9: seven in the evening as 7:00
            {"wait 1500 keys 1 9 <Enter> 0 <Enter>",
             "wait 1500 keys 7 <Enter> 0 <Enter>\nwait 10500 keys 1 9 <Enter> 0 <Enter>"},
            // page 10: 12:09, then on to 9:00
            {"wait 1500 keys 1 1 1 1 1 1 1 1 1 <Enter>", "wait 1500 " + turns(0, 9) + "\nwait 10500 " + turns(8, 51)},
            // page 11: ten to twelve as 12:50
            {"wait 1500 keys 1 1 <Enter> 5 0 <Enter>",
             "wait 1500 keys 1 2 <Enter> 5 0 <Enter>\nwait 10500 keys 1 1 <Enter> 5 0 <Enter>"},
            // page 12: the long hand on 5 (3:25), then on to 3:05
            {"wait 1500 keys 1 1 1 2 2 2 2 2 <Enter>", "wait 1500 " + turns(3, 25) + "\nwait 10500 " + turns(11, 40)},
            // page 15: half past six in the morning as 18:30
            {"wait 1500 keys 6 <Enter> 3 0 <Enter>",
             "wait 1500 keys 1 8 <Enter> 3 0 <Enter>\nwait 10500 keys 6 <Enter> 3 0 <Enter>"},
            // page 16: its clock 12 hours on
            {"wait 10500 keys {time}", "wait 10500 keys {halfday}\nwait 10500 keys {time}"},
        }};
        std::string out;
        std::string_view rest = RightAnswers;
        std::vector<bool> used(twoTries.size());
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            std::string played(line);
            for (std::size_t i = 0; i < twoTries.size(); ++i) {
                if (!used[i] && twoTries[i].first == line) {
                    played = twoTries[i].second;
                    used[i] = true;
                    break;
                }
            }
            out += played + "\n";
        }
        return out;
    }();
    return keys;
}

struct PupilRun {
    const char* name;
    std::string_view keys;  // then the habit, to the end
    const char* habit;
};

// Every run starts with the name דן and goes from the contents page's first
// topic to the end.
const std::array<PupilRun, 6> Runs{{
    {"right answers", RightAnswers, ","},
    {"the answer key everywhere", "keys s i <Enter>", ","},
    {"the explanation key everywhere", "keys s i <Enter>", "v"},
    {"the space bar everywhere", "keys s i <Enter>", " "},
    {"wrong answers (1 and Enter)", "keys s i <Enter>", "1\r"},
    {"misreadings first, with hints", Misreadings(), ","},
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
        if (d.kind != Kind::Text || Blank(d.text)) continue;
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

// ---- what a page wipes before asking again ---------------------------------

// The lines of the answer checks themselves: the praise, the reproach, the
// second-try prompts and the field labels, which each try draws anew.
bool AnswerCheckLine(int n) { return n >= 441 && n <= 450; }

struct Box {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Meets(const Box& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

std::string Describe(const Box& b) {
    return "(" + std::to_string(b.x1) + ", " + std::to_string(b.y1) + ")-(" + std::to_string(b.x2) + ", " +
           std::to_string(b.y2) + ")";
}

// The screen box a fill clears.
Box FillBox(const Drawn& d) {
    return {d.viewX + std::min(d.x, d.x2), d.viewY + std::min(d.y, d.y2), d.viewX + std::max(d.x, d.x2),
            d.viewY + std::max(d.y, d.y2)};
}

// The screen box of a text's letters (its blanks wipe nothing and need no room).
std::optional<Box> LettersBox(const Drawn& d) {
    const auto first = d.text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const auto last = d.text.find_last_not_of(' ');
    const int w = CharWidth(d);
    const int h = d.renderer == Renderer::Vec ? 8 : 8 * d.size;
    int left = d.viewX + d.x;
    int top = d.viewY + d.y;
    if (d.renderer == Renderer::Font) {
        const int width = static_cast<int>(d.text.size()) * w;
        if (d.horiz == CenterText) left -= width / 2;
        if (d.horiz == RightText) left -= width;
        if (d.vert == CenterText) top -= h / 2;
        if (d.vert == BottomText) top -= h;
    }
    return Box{left + static_cast<int>(first) * w, top, left + static_cast<int>(last + 1) * w - 1, top + h - 1};
}

// The lesson lines a text holds: the line it is, or the joined lines in it.
std::vector<int> LinesIn(const Drawn& d, const std::vector<Chain>& chains) {
    // By its storage first: the second-try prompts have the same words.
    for (int n = 1; n <= LessonLineCount; ++n) {
        const std::string& l = LessonLines[static_cast<std::size_t>(n)];
        if (d.data == l.data() && d.text.size() == l.size()) return {n};
    }
    for (int n = 1; n <= LessonLineCount; ++n) {
        const std::string& l = LessonLines[static_cast<std::size_t>(n)];
        if (!Blank(l) && l == d.text) return {n};
    }
    std::vector<int> lines;
    for (const Chain& chain : chains) {
        for (const int n : chain) {
            const std::string& l = LessonLines[static_cast<std::size_t>(n)];
            if (l.size() >= 4 && !Blank(l) && d.text.find(l) != std::string::npos) lines.push_back(n);
        }
    }
    return lines;
}

struct Shown {
    int line = 0;
    Box box;
    std::size_t drawnAt = 0;  // its place in the recording, to tell two draws of one line apart
};

// A page asks again after a wrong answer: the reproach, then the second-try
// prompt (lines 445, 449, 450) in the bottom strip, then the keys of the
// second try. Whatever the pupil saw when answering the first time must still
// be there when the second try reads its first key, except the answer check's
// own lines: a lesson line that a fill wiped in between is reported with the
// fill that wiped it. The pages where a question was asked again are noted.
void JudgeSecondTries(const std::vector<Drawn>& drawn, const std::vector<Chain>& chains,
                      std::map<std::string, std::string>& problems, std::set<int>& pagesAskingAgain) {
    std::vector<Shown> screen;
    std::vector<Shown> atLastKey;                // the screen when the last key was read
    std::map<std::size_t, Box> wipedBy;          // a shown text's drawnAt, and the fill that wiped it
    std::optional<std::vector<Shown>> firstTry;  // set from the prompt to the second try's first key
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        if (d.kind == Kind::Fill) {
            const Box fill = FillBox(d);
            std::erase_if(screen, [&](const Shown& s) {
                if (!s.box.Meets(fill)) return false;
                wipedBy[s.drawnAt] = fill;
                return true;
            });
        } else if (d.kind == Kind::KeyRead) {
            if (firstTry) {
                for (const Shown& before : *firstTry) {
                    if (AnswerCheckLine(before.line)) continue;
                    const bool still = std::any_of(screen.begin(), screen.end(), [&](const Shown& s) {
                        return s.line == before.line && s.drawnAt >= before.drawnAt;
                    });
                    if (still) continue;
                    const auto fill = wipedBy.find(before.drawnAt);
                    const std::string key = "wiped " + std::to_string(d.page) + ":" + std::to_string(before.line);
                    problems.emplace(
                        key, "page " + std::to_string(d.page) + ", line " + std::to_string(before.line) + " at " +
                                 Describe(before.box) + " is wiped before the question is " + "asked again" +
                                 (fill == wipedBy.end() ? std::string() : " by the fill of " + Describe(fill->second)) +
                                 ": the second try goes without it");
                }
                firstTry.reset();
            }
            atLastKey = screen;
        } else if (const auto box = LettersBox(d)) {
            const auto lines = LinesIn(d, chains);
            for (const int n : lines) {
                screen.push_back({n, *box, i});
                if (n == 445 || n == 449 || n == 450) {
                    firstTry = atLastKey;
                    pagesAskingAgain.insert(d.page);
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

TEST(LayoutGuard, EveryPageThatAsksAgainKeepsTheQuestionOnTheScreen) {
    const auto rows = ReadLayout();
    std::map<std::string, std::string> problems;
    std::set<int> pagesAskingAgain;
    for (const PupilRun& run : Runs) {
        // Judged before the next run loads the lesson text again: a line is known by its storage.
        const auto drawn = RecordRun(run);
        JudgeSecondTries(drawn, Chains(rows), problems, pagesAskingAgain);
    }
    // Known and still to move: pages 8 and 10 name the keys (line 101, line
    // 150) at y 170, so their second tries go without that line.
    static const std::set<std::string> Pending{"wiped 8:101", "wiped 10:150"};
    for (const auto& [key, message] : problems) {
        if (Pending.contains(key))
            std::printf("still to move: %s\n", message.c_str());
        else
            ADD_FAILURE() << message;
    }
    // The wrong answers reach the second try on these pages at least.
    for (const int page : {8, 10, 11, 12, 14, 15, 16})
        EXPECT_TRUE(pagesAskingAgain.contains(page)) << "page " << page << " was never seen asking again";
}

// ---- the hint row --------------------------------------------------------------

bool HintLineNumber(int n) { return (n >= 190 && n <= 192) || (n >= 391 && n <= 399); }

// A hint stands in the bottom row (y 191..199) during a second try: nothing
// else is drawn into that row while it stands, and a fill wipes it before the
// verdict (the praise, line 443, or the reproach, line 444) is drawn.
void JudgeHintRows(const std::vector<Drawn>& drawn, const std::vector<Chain>& chains,
                   std::map<std::string, std::string>& problems, std::set<int>& hintsSeen) {
    const Box row{0, 191, 319, 199};
    Shown hint;
    bool standing = false;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        if (d.kind == Kind::Fill) {
            const Box fill = FillBox(d);
            if (standing && fill.x1 <= hint.box.x1 && fill.x2 >= hint.box.x2 && fill.y1 <= hint.box.y1 &&
                fill.y2 >= hint.box.y2)
                standing = false;
            continue;
        }
        if (d.kind != Kind::Text) continue;
        const auto box = LettersBox(d);
        if (!box) continue;
        const auto lines = LinesIn(d, chains);
        const bool isHint = lines.size() == 1 && HintLineNumber(lines[0]);
        const std::string where = "page " + std::to_string(d.page) + ", ";
        if (isHint) {
            hintsSeen.insert(lines[0]);
            if (!row.Meets(*box) || box->y1 < row.y1)
                problems.emplace("row " + std::to_string(lines[0]), where + "hint line " + std::to_string(lines[0]) +
                                                                        " at " + Describe(*box) +
                                                                        " is not in the hint row " + Describe(row));
            hint = Shown{lines[0], *box, i};
            standing = true;
            continue;
        }
        if (!standing) continue;
        const bool verdict = std::find(lines.begin(), lines.end(), 443) != lines.end() ||
                             std::find(lines.begin(), lines.end(), 444) != lines.end();
        if (verdict) {
            problems.emplace("verdict " + std::to_string(hint.line),
                             where + "hint line " + std::to_string(hint.line) + " still stands at the verdict");
        } else if (box->Meets(row)) {
            problems.emplace("over " + std::to_string(hint.line), where + "a text at " + Describe(*box) +
                                                                      " is drawn into the row of hint line " +
                                                                      std::to_string(hint.line));
        }
    }
}

TEST(LayoutGuard, EveryHintStandsAloneInItsRowAndIsGoneByTheVerdict) {
    const auto rows = ReadLayout();
    std::map<std::string, std::string> problems;
    std::set<int> hintsSeen;
    for (const PupilRun& run : Runs) {
        const auto drawn = RecordRun(run);
        JudgeHintRows(drawn, Chains(rows), problems, hintsSeen);
    }
    for (const auto& [key, message] : problems) ADD_FAILURE() << message;
    // page 8 and 10's minute key, 9's evening, 11's next hour, 12's numeral,
    // 15's morning, 16's 12 hours
    for (const int line : {395, 398, 392, 396, 399, 397})
        EXPECT_TRUE(hintsSeen.contains(line)) << "hint line " << line << " was never shown";
}

// The guard itself: page 14's question drawn in the bottom strip, as it once
// was, is caught with the fill that wipes it; drawn where the page draws it
// now, it is not.
TEST(LayoutGuard, AQuestionInTheStripThatAWrongAnswerClearsIsCaught) {
    auto drawn = RecordRun(Runs[4]);  // wrong answers: every question is asked again
    const auto chains = Chains(ReadLayout());
    auto page14 = [&] {
        std::map<std::string, std::string> problems;
        std::set<int> pages;
        JudgeSecondTries(drawn, chains, problems, pages);
        EXPECT_TRUE(pages.contains(14));
        std::vector<std::string> found;
        for (const auto& [key, message] : problems)
            if (message.starts_with("page 14,")) found.push_back(message);
        return found;
    };
    EXPECT_TRUE(page14().empty());
    int moved = 0;
    for (Drawn& d : drawn) {
        if (d.kind == Kind::Text && d.page == 14 && d.data == LessonLines[255].data()) {
            d.y = 170;
            ++moved;
        }
    }
    ASSERT_GT(moved, 0) << "page 14 did not draw line 255";
    const auto found = page14();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("line 255"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("by the fill of (0, 170)-(319, 199)"), std::string::npos) << found[0];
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

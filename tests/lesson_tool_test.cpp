// The lesson text tool (ct-lesson-text): what it refuses and where it says so,
// the display order and placement of what it writes, and the built tikoda.txt
// read back by the program's own loader.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "store/lesson_text.h"

namespace fs = std::filesystem;

namespace {

const fs::path Tool = fs::path(CT_BINARY_DIR) / "tools" / "ct-lesson-text";
const fs::path Fixtures = fs::path(CT_FIXTURES_DIR) / "lesson_tool";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ToolRun {
    int exitCode = -1;
    std::string errors;   // standard error
    bool wrote = false;   // whether the output file exists afterwards
    std::string written;  // its bytes
};

// Runs the tool from the fixture folder, so that messages name the fixtures
// by their bare names.
ToolRun RunTool(const std::string& source, const std::string& layout) {
    static int runs = 0;
    const fs::path dir =
        fs::temp_directory_path() / ("ct-lesson-tool-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    fs::create_directories(dir);
    ToolRun run;
    const fs::path output = dir / "tikoda.txt";
    const fs::path errors = dir / "stderr.txt";
    const std::string command = "cd '" + Fixtures.string() + "' && '" + Tool.string() + "' '" + source + "' '" +
                                layout + "' '" + output.string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadAll(errors);
    run.wrote = fs::exists(output);
    run.written = ReadAll(output);
    fs::remove_all(dir);
    return run;
}

// Code page 862 from readable text: ASCII stays, the Hebrew letters U+05D0..
// U+05EA become 0x80..0x9A. Expected texts below are written in display
// order, leftmost character first, as the program draws them.
std::string Cp862(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (b == 0xD7 && i + 1 < utf8.size()) {
            const int code = 0x5C0 + (static_cast<unsigned char>(utf8[++i]) & 0x3F);
            out += static_cast<char>(0x80 + code - 0x5D0);
        } else {
            ADD_FAILURE() << "not ASCII or a Hebrew letter in " << utf8;
        }
    }
    return out;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// ---- refusals ------------------------------------------------------------------

struct Refusal {
    const char* source;
    const char* layout;
    const char* where;   // "file:line:" of the message
    const char* reason;  // a piece of its text
};

const Refusal Refusals[] = {
    {"refuse-latin-in-vector.he.txt", "layout.tsv", "refuse-latin-in-vector.he.txt:2:",
     "line 1: characters 'E' (U+0045), 'n' (U+006E), 't' (U+0074), 'e' (U+0065), 'r' (U+0072) cannot be drawn by "
     "vector text"},
    {"refuse-undrawable-in-font.he.txt", "layout.tsv",
     "refuse-undrawable-in-font.he.txt:2:", "line 2: character '\u00e1' (U+00E1) cannot be drawn by the default font"},
    {"refuse-no-cp862-form.he.txt", "layout.tsv",
     "refuse-no-cp862-form.he.txt:2:", "line 1: character '\u05be' (U+05BE) has no code page 862 form"},
    {"refuse-over-80-bytes.he.txt", "layout.tsv", "refuse-over-80-bytes.he.txt:1:", "line 8: is 81 bytes long"},
    {"refuse-past-right-edge.he.txt", "layout.tsv", "refuse-past-right-edge.he.txt:2:",
     "line 8: runs past the edge of the screen: 17 characters of 8 pixels from x 200 cover columns 200..335"},
    {"refuse-centre-off-screen.he.txt", "layout.tsv", "refuse-centre-off-screen.he.txt:2:",
     "line 5: runs past the edge of the screen: 8 characters of 16 pixels from x -4"},
    {"refuse-free-room.he.txt", "layout.tsv", "refuse-free-room.he.txt:2:",
     "line 6: is 18 characters long; its room 100..200 holds 12 of the default font drawn from x 100"},
    {"refuse-joined-room.he.txt", "layout.tsv", "refuse-joined-room.he.txt:2:",
     "line 3: lies outside its room: its text covers columns 20..51, the room is 84..319"},
    {"refuse-name-over-clock.he.txt", "layout.tsv", "refuse-name-over-clock.he.txt:3:",
     "line 4: the 10 characters joined in before it would cover columns 36..115, outside its room 84..319"},
    {"refuse-duplicate.he.txt", "layout.tsv", "refuse-duplicate.he.txt:2:", "record 1 is there already (at line 1)"},
    {"refuse-number-too-big.he.txt", "layout.tsv",
     "refuse-number-too-big.he.txt:1:", "record number 462 is outside 1..461"},
    {"refuse-number-zero.he.txt", "layout.tsv", "refuse-number-zero.he.txt:1:", "record number 0 is outside 1..461"},
    {"refuse-invalid-utf8.he.txt", "layout.tsv", "refuse-invalid-utf8.he.txt:2:", "record 1: invalid UTF-8 at byte 12"},
    {"refuse-no-layout-row.he.txt", "layout.tsv",
     "refuse-no-layout-row.he.txt:2:", "line 11: has no row in the layout table layout.tsv"},
    {"refuse-not-a-record.he.txt", "layout.tsv", "refuse-not-a-record.he.txt:2:", "not a record"},
    {"one-line.he.txt", "layout-bad-font.tsv", "layout-bad-font.tsv:1:", "font 'f4' is none of vec, f1, f2, f3"},
    {"one-line.he.txt", "layout-bad-room.tsv", "layout-bad-room.tsv:1:", "the room lo..hi should be columns"},
    {"one-line.he.txt", "layout-duplicate.tsv",
     "layout-duplicate.tsv:2:", "line 1 has a layout row already (at line 1)"},
    {"one-line.he.txt", "layout-dangling.tsv",
     "layout-dangling.tsv:1:", "line 1 refers to line 2, which has no layout row"},
};

TEST(LessonTool, RefusesWithFileLineAndReasonAndWritesNothing) {
    for (const Refusal& r : Refusals) {
        SCOPED_TRACE(r.source + std::string(" with ") + r.layout);
        const ToolRun run = RunTool(r.source, r.layout);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find(std::string(r.where) + ' ' + r.reason), std::string::npos) << run.errors;
        EXPECT_FALSE(run.wrote);
    }
}

// ---- what it writes ----------------------------------------------------------------

TEST(LessonTool, WritesDisplayOrderPlacedInEachRoom) {
    const ToolRun run = RunTool("good.he.txt", "layout.tsv");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string& data = run.written;

    // Every line ends with CR LF; no LF stands alone.
    ASSERT_FALSE(data.empty());
    EXPECT_TRUE(data.ends_with("\r\n"));
    for (std::size_t i = data.find('\n'); i != std::string::npos; i = data.find('\n', i + 1)) {
        ASSERT_GT(i, 0u);
        EXPECT_EQ(data[i - 1], '\r') << "at byte " << i;
    }

    LessonStore store;
    ParseLessonText(data, store, LessonLineCount);
    const std::map<int, std::string> expected{
        // free vector text: 45 cells from x 1, right-aligned
        {1, Blanks(45 - 9) + Cp862("םלוע םולש")},
        // the mixed line: the number and the Latin word keep their direction,
        // the comma follows the number on its left
        {2, Blanks(39 - 22) + Cp862("Enter וצחל ,12:05 העשה")},
        // joined lines keep their blanks: the trailing blank of reading order
        // stands at the left
        {3, Blanks(8)},
        {4, Cp862(" םולש")},
        // centred: trimmed, no blanks added
        {5, Cp862("!ןיוצמ")},
        // a room of 12 cells from x 100; brackets mirrored
        {6, Blanks(12 - 5) + Cp862("(העש)")},
        // over line 6: the same blanks in front
        {7, Blanks(7) + Cp862("בוש")},
        {8, Cp862("(תועש 3)")},
        // the base direction is right to left even when a Latin word comes first
        {10, Cp862("האיצי - Esc")},
    };
    for (int n = 1; n <= LessonLineCount; ++n) {
        const auto it = expected.find(n);
        EXPECT_EQ(store[n], it == expected.end() ? std::string{} : it->second) << "line " << n;
    }
    // Line 9 has a layout row and no text: no record is written for it.
    EXPECT_EQ(data.find("\r\n9 "), std::string::npos);
}

// ---- the built file ------------------------------------------------------------------

struct SourceRecord {
    int number;
    std::string text;  // UTF-8, reading order
};

std::vector<SourceRecord> ReadSource(const fs::path& path) {
    std::vector<SourceRecord> records;
    std::istringstream in(ReadAll(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto blank = line.find(' ');
        records.push_back({std::stoi(line.substr(0, blank)), blank == std::string::npos ? "" : line.substr(blank + 1)});
    }
    return records;
}

bool OnlyLettersAndBlanks(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == ' ') continue;
        if (static_cast<unsigned char>(utf8[i]) != 0xD7 || i + 1 >= utf8.size()) return false;
        const int code = 0x5C0 + (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        if (code < 0x5D0 || code > 0x5EA) return false;
    }
    return true;
}

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Brackets are mirrored in display order: count them as one kind.
std::string SortedInk(std::string s) {
    std::replace(s.begin(), s.end(), ')', '(');
    std::erase(s, ' ');
    std::sort(s.begin(), s.end());
    return s;
}

TEST(LessonTool, BuiltFileGivesTheSourceLinesInDisplayOrder) {
    const auto records = ReadSource(fs::path(CT_SOURCE_DIR) / "text" / "lessons.he.txt");
    ASSERT_FALSE(records.empty());
    const std::string data = ReadAll(fs::path(CT_LESSON_DIR) / "tikoda.txt");
    LessonStore store;
    ParseLessonText(data, store, LessonLineCount);

    std::vector<bool> inSource(LessonLineCount + 1, false);
    for (const SourceRecord& r : records) {
        SCOPED_TRACE("line " + std::to_string(r.number) + ": " + r.text);
        ASSERT_TRUE(r.number >= 1 && r.number <= LessonLineCount);
        inSource[static_cast<std::size_t>(r.number)] = true;
        const std::string& shown = store[static_cast<std::size_t>(r.number)];
        EXPECT_LE(shown.size(), static_cast<std::size_t>(LessonLineMax));
        if (OnlyLettersAndBlanks(r.text)) {
            // Words of letters only: display order is reading order reversed.
            std::string reversed = Cp862(Trim(r.text));
            std::reverse(reversed.begin(), reversed.end());
            EXPECT_EQ(Trim(shown), reversed);
        } else {
            // Anything else: the same characters, none lost or added.
            std::string ink;
            for (std::size_t i = 0; i < r.text.size(); ++i) {
                const auto b = static_cast<unsigned char>(r.text[i]);
                if (b == 0xD7 && i + 1 < r.text.size()) {
                    ink += Cp862(r.text.substr(i, 2));
                    ++i;
                } else if (b < 0x80) {
                    ink += static_cast<char>(b);
                }
            }
            EXPECT_EQ(SortedInk(shown), SortedInk(ink));
        }
    }
    for (int n = 1; n <= LessonLineCount; ++n) {
        if (!inSource[static_cast<std::size_t>(n)]) {
            EXPECT_EQ(store[static_cast<std::size_t>(n)], "") << "line " << n;
        }
    }
}

}  // namespace

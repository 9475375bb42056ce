// The lesson text tool against what it must not trust: characters that do not
// show but would change a line, and outputs that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "tools/lesson_text_tool.h"

namespace fs = std::filesystem;

namespace {

const std::string Layout = "1 f1 0 free 0 319\n";

struct Built {
    int problems = 0;
    std::string messages;
    std::string output;
};

Built Build(const std::string& source) {
    Built b;
    std::ostringstream messages;
    b.problems = BuildLessonFile("src.he.txt", source, "layout.tsv", Layout, b.output, &messages);
    b.messages = messages.str();
    return b;
}

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Every one of these, anywhere in a text, is refused by its code point.
constexpr char32_t Invisible[] = {
    0x0000, 0x0009, 0x001A, 0x001B, 0x007F, 0x0080, 0x0085, 0x009F,  // C0, DEL, C1
    0x00AD, 0x034F, 0x061C,                                          // soft hyphen, CGJ, ALM
    0x200B, 0x200C, 0x200D, 0x200E, 0x200F,                          // zero widths, LRM, RLM
    0x2028, 0x2029,                                                  // line and paragraph separators
    0x202A, 0x202B, 0x202C, 0x202D, 0x202E,                          // LRE RLE PDF LRO RLO
    0x2060, 0x2066, 0x2067, 0x2068, 0x2069,                          // WJ, LRI RLI FSI PDI
    0xFE0F, 0xFEFF,                                                  // variation selector, ZWNBSP
    // Known by their Unicode property (ignorable, bidi type BN), not by a list:
    0xE0001, 0xE0020, 0xE007F, 0xE0FFF,  // language tag, tag space and cancel, an unassigned ignorable
    0x1D173, 0x1D17A,                    // musical begin beam .. end phrase
    0x1BCA0, 0x1BCA3,                    // shorthand format letter overlap .. up step
    0x2065, 0xFFF0,                      // unassigned ignorables
};

TEST(LessonToolHostile, RefusesEveryInvisibleCharacterNamingItsCodePoint) {
    // "בשעון" (5 letters, 10 bytes) from byte 3, then the character at byte 13.
    const std::string word = "\u05d1\u05e9\u05e2\u05d5\u05df";
    const std::string clean = "1 " + word + " 12:30\n";
    ASSERT_EQ(Build(clean).problems, 0) << Build(clean).messages;
    for (const char32_t c : Invisible) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        SCOPED_TRACE(code);
        const Built b = Build("# a comment\n1 " + word + Utf8(c) + " 12:30\n");
        EXPECT_EQ(b.problems, 1);
        EXPECT_TRUE(b.output.empty());
        EXPECT_NE(b.messages.find(std::string("src.he.txt:2: record 1: invisible character ") + code + " ("),
                  std::string::npos)
            << b.messages;
        EXPECT_NE(b.messages.find(") at byte 13 of the line"), std::string::npos) << b.messages;
    }
}

TEST(LessonToolHostile, RefusesASourceThatWouldGiveNoWords) {
    // A source saved with CR line ends reads as one comment line: no record,
    // and a tutorial without words. Each refusal is one problem, no output.
    struct Case {
        const char* name;
        std::string source;
        const char* message;
    };
    const Case cases[] = {
        {"CR line ends", "# lessons\r1 one\r2 two\r",
         "src.he.txt:1: the line ends with a CR alone: save the file with LF or CR LF line ends\n"},
        {"a CR alone after LF lines", "# lessons\n1 one\r\n2 two\r3 three\n",
         "src.he.txt:3: the line ends with a CR alone: save the file with LF or CR LF line ends\n"},
        {"only comments", "# lessons\n\n# none yet\n",
         "src.he.txt: holds no record (a record is a line number, one blank and the text)\n"},
        {"empty", "", "src.he.txt: holds no record (a record is a line number, one blank and the text)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Built b = Build(c.source);
        EXPECT_EQ(b.problems, 1);
        EXPECT_EQ(b.messages, c.message);
        EXPECT_TRUE(b.output.empty());
    }
    EXPECT_EQ(Build("1 one\r\n").problems, 0);  // CR LF is fine
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("ct-tool-hostile-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(LessonToolHostile, AFailedWriteLeavesNoNewFileAndTheOldFileWhole) {
    TempDir dir;
    // The output is a folder: nothing can be renamed over it.
    const fs::path folder = dir.path / "tikoda.txt";
    fs::create_directory(folder);
    EXPECT_NE(WriteOutputFile(folder.string(), "1 one\r\n").find("cannot be written"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path / "tikoda.txt.new"));

    // What is not a regular file at the output's name is left as it is.
    const fs::path fifo = dir.path / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(dir.path / "target.txt", dir.path / "link.txt");
    for (const auto& [path, kind] : {std::pair{fifo, "a FIFO"}, std::pair{dir.path / "link.txt", "a symbolic link"},
                                     std::pair{fs::path("/dev/null"), "a device"}}) {
        EXPECT_EQ(WriteOutputFile(path.string(), "1 one\r\n"),
                  std::string("cannot be written: it is ") + kind + ", not a regular file (left as it is)");
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(fs::exists(dir.path / "target.txt"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // The output's folder is missing.
    EXPECT_NE(WriteOutputFile((dir.path / "none" / "tikoda.txt").string(), "x"), "");

    // A stale .new from an earlier run is replaced, the old file replaced whole.
    const fs::path file = dir.path / "other.txt";
    std::ofstream(file) << "old";
    std::ofstream(dir.path / "other.txt.new") << "stale and longer";
    EXPECT_EQ(WriteOutputFile(file.string(), "new"), "");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    EXPECT_FALSE(fs::exists(dir.path / "other.txt.new"));
}

}  // namespace

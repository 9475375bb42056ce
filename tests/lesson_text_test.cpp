// The lesson text loader: the file format's rules, one case a row.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "store/lesson_text.h"

namespace {

// Checks the lesson text loader in two steps: a table of byte strings goes through ParseLessonText
// in memory, then real files go through ReadLessonText. A table row names its input, the slots it
// should fill and optionally a record limit; the test parses it into a fresh store and compares
// the slots one by one. The file tests share one folder per process, which they create at the
// start and remove at the end.
struct LoaderCase {
    const char* name;
    std::string data;
    std::map<int, std::string> expected;  // every other slot stays empty
    // Counts stored records, not lines: with limit 2, the row with comments between its records
    // still fills slots 1 and 2 and drops record 3.
    int limit = LessonLineCount;
};

class LoaderTable : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderTable, StoresExactlyTheExpectedSlots) {
    const LoaderCase& c = GetParam();
    LessonStore store;
    ParseLessonText(c.data, store, c.limit);
    // Starts at 0, which is no valid record number, so a record "0 zero" landing in slot 0 would
    // show.
    for (int slot = 0; slot <= LessonLineCount; ++slot) {
        const auto it = c.expected.find(slot);
        // A slot without an entry must be empty, so {17, ""} and no entry at all check the same
        // thing.
        const std::string want = it == c.expected.end() ? std::string() : it->second;
        EXPECT_EQ(store[static_cast<std::size_t>(slot)], want) << "slot " << slot;
    }
}

const std::string Hundred(100, 'x');

// Literals are split after \x1A because a hex escape would swallow a following 1, 2 or c. In the
// long LF row the kept text is 50 + 3 + 27 = 80 bytes, the LF and "2 " counting as text. In the
// 32-byte row, 31 zeros and the 5 fill the number, so the x after them is ignored and the value is
// 5.
INSTANTIATE_TEST_SUITE_P(
    Format, LoaderTable,
    ::testing::Values(
        LoaderCase{"Empty", "", {}}, LoaderCase{"OnlyBlanksAndEmptyLines", "   \r\n\r\n\t \r\n", {}},
        LoaderCase{"OneRecord", "17 text\r\n", {{17, "text"}}},
        LoaderCase{"TwoBlanksKeepOne", "17  text\r\n", {{17, " text"}}},
        LoaderCase{"TrailingBlanksStay", "17 text  \r\n", {{17, "text  "}}},
        LoaderCase{"EmptyText", "17 \r\n", {{17, ""}}},
        LoaderCase{"NumberThenLineEnd", "17\r\n18 b\r\n", {{17, ""}, {18, "b"}}},
        LoaderCase{"BlankLinesBetweenAndAfter", "\r\n1 a\r\n\r\n\r\n2 b\r\n\r\n  \r\n", {{1, "a"}, {2, "b"}}},
        LoaderCase{"FirstByteEndOfData",
                   "\x1A"
                   "1 a\r\n",
                   {}},
        LoaderCase{"EndOfDataAtLineStart",
                   "1 a\r\n\x1A"
                   "2 b\r\n",
                   {{1, "a"}}},
        LoaderCase{"EndOfDataInsideText",
                   "1 ab\x1A"
                   "cd\r\n2 b\r\n",
                   {{1, "ab"}}},
        LoaderCase{"LaterRecordWins", "5 first\r\n5 second\r\n", {{5, "second"}}},
        LoaderCase{"LongTextCut", "3 " + Hundred + "\r\n4 next\r\n", {{3, std::string(80, 'x')}, {4, "next"}}},
        LoaderCase{"TabSeparator", "5\tA\r\n", {{5, "A"}}},
        LoaderCase{"NumberGluedToLetterIsComment", "5A text\r\n6 b\r\n", {{6, "b"}}},
        LoaderCase{"CommentLines", "# a comment\r\n; another\r\n7 g\r\n", {{7, "g"}}},
        LoaderCase{"HexNumber", "$0A ten\r\n", {{10, "ten"}}},
        LoaderCase{"SignedNumber", "+12 plus\r\n", {{12, "plus"}}},
        LoaderCase{
            "OutOfRangeNotStored", "0 zero\r\n462 over\r\n-3 minus\r\n99999999999 huge\r\n1 one\r\n", {{1, "one"}}},
        LoaderCase{"CrAlone", "1 a\r2 b\r", {{1, "a"}, {2, "b"}}},
        LoaderCase{"LfOnlyIsReadWrongly", "1 a\n2 b\n3 c\r\n4 d\r\n", {{1, "a\n2 b\n3 c"}, {4, "d"}}},
        LoaderCase{"LfOnlyLongRunsToEighty",
                   "1 " + std::string(50, 'a') + "\n2 " + std::string(50, 'b') + "\n3 c\r\n4 d\r\n",
                   {{1, std::string(50, 'a') + "\n2 " + std::string(27, 'b')}, {4, "d"}}},
        LoaderCase{"NoFinalLineEnd", "9 last", {{9, "last"}}},
        LoaderCase{"RecordLimit", "1 a\r\n2 b\r\n3 c\r\n", {{1, "a"}, {2, "b"}}, 2},
        LoaderCase{"CommentsDoNotCount", "x\r\n1 a\r\ny\r\n2 b\r\n3 c\r\n", {{1, "a"}, {2, "b"}}, 2},
        LoaderCase{"OnlyFirst32BytesOfNumberCount", std::string(31, '0') + "5x 5\r\n6 b\r\n", {{5, "5"}, {6, "b"}}},
        LoaderCase{"HighBytesKept", "1 \x80\x81\x9A\r\n", {{1, "\x80\x81\x9A"}}}),
    [](const ::testing::TestParamInfo<LoaderCase>& param) { return std::string(param.param.name); });

// The process id keeps parallel runs apart, but tests in one process get the same path, so each
// must remove the folder when done.
std::filesystem::path TempDir() {
    const auto dir = std::filesystem::temp_directory_path() / ("ct-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(LessonTextFile, ReadsAFileAndReportsMissingOnes) {
    const auto dir = TempDir();
    const auto file = dir / "tikoda.txt";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the read; binary mode keeps CR LF as written.
    std::ofstream(file, std::ios::binary) << "1 one\r\n461 last\r\n";
    LessonStore store;
    EXPECT_EQ(ReadLessonText(file.string(), store, LessonLineCount), 0);
    EXPECT_EQ(store[1], "one");
    EXPECT_EQ(store[461], "last");

    LessonStore untouched;
    EXPECT_EQ(ReadLessonText((dir / "missing.txt").string(), untouched, LessonLineCount), ENOENT);
    EXPECT_EQ(ReadLessonText(dir.string(), untouched, LessonLineCount), EISDIR);
    // Both failed reads must leave the store as it was.
    for (const auto& line : untouched) EXPECT_TRUE(line.empty());
    std::filesystem::remove_all(dir);
}

TEST(LessonTextFile, ALargeFileIsReadPieceByPieceAcrossItsPieces) {
    // Records that straddle the reader's 64 KiB pieces, after megabytes of comments.
    const auto dir = TempDir();
    const auto file = dir / "tikoda.txt";
    // The comment takes 2 + 65530 + 2 = 65534 bytes, so "7 " ends the first 65536-byte piece and
    // its text begins the second.
    std::string data = "; " + std::string(65530, 'c') + "\r\n7 across the edge\r\n";
    for (int i = 0; i < 40000; ++i) data += "# a comment line of some length, again and again\r\n";
    // More than one whole piece follows the end-of-data byte.
    data += "461 last\r\n\x1A" + std::string(100000, 'z');
    std::ofstream(file, std::ios::binary) << data;
    LessonStore store;
    EXPECT_EQ(ReadLessonText(file.string(), store, LessonLineCount), 0);
    EXPECT_EQ(store[7], "across the edge");
    EXPECT_EQ(store[461], "last");
    LessonStore parsed;
    ParseLessonText(data, parsed, LessonLineCount);
    // Reading in pieces must give the same slots as parsing the bytes at once.
    EXPECT_EQ(parsed, store);
    std::filesystem::remove_all(dir);
}

TEST(LessonTextFile, UnreadableFileGivesItsErrorCode) {
    // Root bypasses the mode bits, so the open would succeed and no EACCES could come back.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const auto dir = TempDir();
    const auto file = dir / "tikoda.txt";
    std::ofstream(file, std::ios::binary) << "1 one\r\n";
    ::chmod(file.c_str(), 0);
    LessonStore store;
    EXPECT_EQ(ReadLessonText(file.string(), store, LessonLineCount), EACCES);
    // Deleting needs write permission on the folder, not on the file, so mode 0 does not stop it.
    std::filesystem::remove_all(dir);
}

}  // namespace

// The replay host from the inside: its script reader, the trace's key
// notation, and how script keys meet ReadKey, KeyPressed and Delay on virtual
// time, with the shots they take.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/replay/replay_host.h"
#include "platform/replay/replay_script.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "platform/timer.h"

namespace {

namespace fs = std::filesystem;
using replay::ParseScript;
using replay::Script;
using replay::TraceKeyName;

// ---- The script reader ------------------------------------------------------

Script Parsed(std::string_view text) {
    Script script;
    const auto error = ParseScript(text, script);
    EXPECT_FALSE(error.has_value()) << "line " << error->line << ": " << error->message;
    return script;
}

std::vector<int> Chars(const Script& script) {
    std::vector<int> out;
    for (const auto& p : script.presses)
        out.push_back(p.key.ch == 0 ? -p.key.scan : static_cast<unsigned char>(p.key.ch));
    return out;
}

TEST(ReplayScript, KeysAreCharactersAndNamesWithBlanksIgnored) {
    const Script s = Parsed("keys ab <Enter>\n# a comment\n\n   \nkeys  1 2\r\nkeys <lt>>\n");
    EXPECT_EQ(Chars(s), (std::vector<int>{'a', 'b', 13, '1', '2', '<', '>'}));
    EXPECT_EQ(s.presses[0].line, 1);
    EXPECT_EQ(s.presses[3].line, 5);
    EXPECT_EQ(s.presses[2].key.scan, 0x1C);  // Enter comes with the Enter key's scan code
}

TEST(ReplayScript, NamedKeysGiveTheirCodes) {
    struct Named {
        std::string_view name;
        int ch;
        int scan;
    };
    constexpr std::array<Named, 22> Table{{
        {"Space", ' ', 0x39}, {"Enter", 13, 0x1C}, {"Esc", 27, 0x01}, {"Backspace", 8, 0x0E}, {"Tab", 9, 0x0F},
        {"lt", '<', 0x33},    {"PgUp", 0, 0x49},   {"PgDn", 0, 0x51}, {"Up", 0, 0x48},        {"Down", 0, 0x50},
        {"Left", 0, 0x4B},    {"Right", 0, 0x4D},  {"Home", 0, 0x47}, {"End", 0, 0x4F},       {"Ins", 0, 0x52},
        {"Del", 0, 0x53},     {"F1", 0, 0x3B},     {"F10", 0, 0x44},  {"F11", 0, 0x85},       {"F12", 0, 0x86},
        {"enter", 13, 0x1C},  {"PGUP", 0, 0x49},  // names are read without regard to case
    }};
    for (const Named& n : Table) {
        const auto key = replay::NamedKey(n.name);
        ASSERT_TRUE(key.has_value()) << n.name;
        EXPECT_EQ(static_cast<unsigned char>(key->ch), n.ch) << n.name;
        EXPECT_EQ(key->scan, n.scan) << n.name;
    }
}

TEST(ReplayScript, WaitsAddUpAndShotsBelongToTheNextKey) {
    const Script s =
        Parsed("shot first.png\nwait 100\nwait 50\nshot also.bin\nkeys ab\nwait 7\nkeys c\nshot end.png\nwait 9\n");
    ASSERT_EQ(s.presses.size(), 3U);
    EXPECT_EQ(s.presses[0].waitBefore, 150U);
    EXPECT_EQ(s.presses[1].waitBefore, 0U);
    EXPECT_EQ(s.presses[2].waitBefore, 7U);
    EXPECT_EQ(s.presses[0].shotsBefore, (std::vector<std::string>{"first.png", "also.bin"}));
    EXPECT_TRUE(s.presses[1].shotsBefore.empty());
    EXPECT_EQ(s.finalShots, std::vector<std::string>{"end.png"});
}

TEST(ReplayScript, ErrorsNameTheirLine) {
    struct Bad {
        std::string_view script;
        int line;
        std::string_view mentions;
    };
    const std::string longShot = "shot " + std::string(252, 'a') + ".png\n";
    const std::array<Bad, 28> Table{{
        {"keys a\npress b\n", 2, "unknown command \"press\""},
        {"Keys a\n", 1, "unknown command"},
        {"keys a\n\n# c\nkeys <Foo>\n", 4, "unknown key <Foo>"},
        {"keys <Enter\n", 1, "without its >"},
        {"keys <>\n", 1, "unknown key <>"},
        {"keys <c0>\n", 1, "unknown key"},
        {"keys <c256>\n", 1, "unknown key"},
        {"keys <s0>\n", 1, "unknown key"},
        {"keys \xD7\x90\n", 1, "is not a key"},
        {"wait\n", 1, "wait needs"},
        {"wait -5\n", 1, "wait needs"},
        {"wait 12ms\n", 1, "wait needs"},
        {"wait 4294967296\n", 1, "wait needs"},
        {"shot picture.gif\n", 1, "shot needs"},
        {"shot\n", 1, "shot needs"},
        {"shot .png\n", 1, "shot needs"},
        // A shot is a plain file name in the shots folder, nothing that leads out of it.
        {"shot ../../x.png\n", 1, "plain file name"},
        {"keys a\nshot /tmp/x.png\n", 2, "plain file name"},
        // A script's bytes are shown escaped, never sent to the terminal as they are.
        {"shot a\x1b[2Jb.png\n", 1, "\"a\\x1b[2Jb.png\""},
        {"pr\x1b]0;x\x07"
         "ess\n",
         1, "unknown command \"pr\\x1b]0;x\\x07ess\""},
        // The waits of a script add up to a day at most: the replay draws every frame of them.
        {"wait 4294967295\nkeys a\n", 1, "add up to more than 86400000 ms"},
        {"wait 86400000\nkeys a\nwait 1\n", 3, "add up to more than"},
        // The settings of a recording's head.
        {"topic\n", 1, "topic needs the number of a topic"},
        {"topic two\n", 1, "topic needs the number of a topic of the contents page, not \"two\""},
        {"hints\n", 1, "hints needs on or off"},
        {"hints no\n", 1, "hints needs on or off, not \"no\""},
        {"hints On\n", 1, "hints needs on or off"},
        {longShot, 1, "shot needs a file name of at most 255 bytes"},
    }};
    for (const Bad& b : Table) {
        Script s;
        const auto error = ParseScript(b.script, s);
        ASSERT_TRUE(error.has_value()) << b.script;
        EXPECT_EQ(error->line, b.line) << b.script;
        EXPECT_NE(error->message.find(b.mentions), std::string::npos) << b.script << " gave: " << error->message;
    }
}

// A script's settings: the last line of each counts; absent, none is given.
TEST(ReplayScript, SettingsLinesAreRead) {
    const Script s = Parsed("seed 3\ntopic 5\nhints off\nkeys a\nhints on\ntopic 0\n");
    EXPECT_EQ(s.seed, 3U);
    EXPECT_EQ(s.topic, 0U);
    EXPECT_EQ(s.hints, true);
    const Script none = Parsed("keys a\n");
    EXPECT_FALSE(none.seed || none.topic || none.hints);
}

// A message quotes at most a screenful of the bad text, with its length: a
// line of 16 MiB gives a line of some hundred bytes, not of 64 MiB.
TEST(ReplayScript, MessagesQuoteABoundedPartOfTheText) {
    for (const std::string& line : {"wait " + std::string(16 << 20, '\x01'),
                                    "keys <" + std::string(16 << 20, 'x') + ">", std::string(16 << 20, 'z')}) {
        Script s;
        const auto error = ParseScript(line + "\n", s);
        ASSERT_TRUE(error.has_value());
        EXPECT_LT(error->message.size(), 4 * replay::QuoteMaxBytes + 300) << error->message.substr(0, 300);
        EXPECT_NE(error->message.find(std::to_string(16 << 20)), std::string::npos) << error->message;
    }
    EXPECT_EQ(replay::Quoted(std::string(replay::QuoteMaxBytes, 'a')),
              '"' + std::string(replay::QuoteMaxBytes, 'a') + '"');
}

// Only a recording's last line without a line end counts as cut.
TEST(ReplayScript, ACutRecordingIsKnownByItsNoteAndItsLastLine) {
    const std::string note = "# clock-tutorial 1.0.0: a session recorded 2027-01-03 14:50 UTC\n";
    EXPECT_EQ(replay::CutRecordingLine(note + "seed 1\nkeys a\nke"), 4);
    EXPECT_EQ(replay::CutRecordingLine(note + "seed 1\nkeys a\n"), std::nullopt);
    EXPECT_EQ(replay::CutRecordingLine("seed 1\nkeys a"), std::nullopt);  // written by hand
    EXPECT_EQ(replay::CutRecordingLine(""), std::nullopt);
}

TEST(ReplayScript, TraceNotation) {
    struct Case {
        int ch;
        bool secondHalf;
        std::string_view written;
    };
    constexpr std::array<Case, 15> Table{{
        {'a', false, "a"},
        {'Z', false, "Z"},
        {'5', false, "5"},
        {'~', false, "~"},
        {'>', false, ">"},
        {'<', false, "<lt>"},
        {' ', false, "<Space>"},
        {13, false, "<Enter>"},
        {27, false, "<Esc>"},
        {8, false, "<Backspace>"},
        {9, false, "<Tab>"},
        {0, false, "<0>"},
        {73, true, "<s73>"},
        {1, false, "<c1>"},
        {0x80, false, "<c128>"},
    }};
    for (const Case& c : Table) {
        EXPECT_EQ(TraceKeyName(static_cast<char>(c.ch), c.secondHalf), c.written) << c.ch;
    }
}

// Whatever the trace writes for a character, a script can press.
TEST(ReplayScript, EveryTracedCharacterReadsBackAsThatKey) {
    for (int code = 1; code <= 255; ++code) {
        const std::string name = TraceKeyName(static_cast<char>(code), false);
        const Script s = Parsed("keys " + name + "\n");
        ASSERT_EQ(s.presses.size(), 1U) << name;
        EXPECT_EQ(static_cast<unsigned char>(s.presses[0].key.ch), code) << name;
    }
    const Script scan = Parsed("keys <s73>\n");
    ASSERT_EQ(scan.presses.size(), 1U);
    EXPECT_EQ(scan.presses[0].key.ch, 0);
    EXPECT_EQ(scan.presses[0].key.scan, 73);
}

// ---- The host on virtual time ----------------------------------------------

class ReplayHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(CT_BINARY_DIR) / "replay-runs" / (std::string("host.") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        platform::InstallHost(nullptr);
        if (trace_ != nullptr) std::fclose(trace_);
    }

    // Installs a replay host on the script, with the screen cleared; its
    // trace goes to trace.txt (the host keeps none of it).
    replay::ReplayHost& Start(std::string_view script) {
        replay::ReplaySettings settings;
        std::optional<std::uint32_t> seed;
        const auto error = replay::CheckScript(script, seed);
        EXPECT_FALSE(error.has_value());
        settings.script = std::string(script);
        settings.shotsDir = dir_;
        settings.seed = 7;
        if (trace_ != nullptr) std::fclose(trace_);
        trace_ = std::fopen((dir_ / "trace.txt").c_str(), "w");
        settings.trace = trace_;
        host_ = std::make_unique<replay::ReplayHost>(std::move(settings));
        platform::InstallHost(host_.get());
        keyboard::ResetKeyboard();
        int driver = CGA;
        int mode = CGAC0;
        InitGraph(driver, mode, "");
        ResetGraphState();
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) PutPixel(x, y, 0);
        }
        return *host_;
    }

    std::vector<std::string> Trace() const {
        std::fflush(trace_);
        std::ifstream in(dir_ / "trace.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::vector<std::uint8_t> Bin(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void FlushKeys() {
        while (KeyPressed()) ReadKey();
    }

    fs::path dir_;
    std::unique_ptr<replay::ReplayHost> host_;
    std::FILE* trace_ = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(ReplayHostTest, KeyIsPressedItsWaitAfterTheKeyBeforeWasRead) {
    Start("keys a\nwait 250\nkeys b\nwait 500\nkeys c\n");
    EXPECT_TRUE(KeyPressed());  // the first key at time 0
    EXPECT_EQ(ReadKey(), 'a');
    Delay(100);
    EXPECT_FALSE(KeyPressed());
    Delay(100);
    EXPECT_FALSE(KeyPressed());  // t=200
    Delay(100);                  // b is pressed at 250, inside this Delay
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(host_->NowMs(), 300U);
    EXPECT_EQ(ReadKey(), 'b');  // read at 300: c comes at 800
    Delay(100);
    EXPECT_EQ(ReadKey(), 'c');  // the wait for it jumps to its press
    EXPECT_EQ(Trace(), (Lines{"t=0 key a", "t=300 key b", "t=800 key c"}));
}

TEST_F(ReplayHostTest, KeyWithoutACharacterIsTwoReads) {
    Start("keys <PgUp>\nwait 10\nkeys x<F1>\n");
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyPressed());  // the scan code waits
    Delay(40);
    EXPECT_EQ(static_cast<unsigned char>(ReadKey()), keyboard::ScanPgUp);
    // x counts from the read of the scan code, at 40.
    Delay(5);
    EXPECT_FALSE(KeyPressed());
    Delay(5);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'x');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 0x3B);
    EXPECT_EQ(Trace(), (Lines{"t=0 key <0>", "t=40 key <s73>", "t=50 key x", "t=50 key <0>", "t=50 key <s59>"}));
}

// A key without a wait before it is pressed the moment the key before it is
// read, so a flush right after that read discards it, and each discarded key
// is traced. A wait of 1 ms keeps the next key out of the flush.
TEST_F(ReplayHostTest, FlushDiscardsKeysPressedWithoutAWait) {
    Start("keys a<F2>b\nwait 1\nkeys c\n");
    EXPECT_EQ(ReadKey(), 'a');
    FlushKeys();  // <F2> (both reads) and b are pressed at once and discarded
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'c');
    EXPECT_EQ(Trace(), (Lines{"t=0 key a", "t=0 key <0>", "t=0 key <s60>", "t=0 key b", "t=1 key c"}));
}

TEST_F(ReplayHostTest, FlushDiscardsTheSecondHalfOfAKey) {
    Start("keys <Down>\nwait 1\nkeys q\n");
    EXPECT_EQ(ReadKey(), 0);
    FlushKeys();
    EXPECT_EQ(ReadKey(), 'q');
    EXPECT_EQ(Trace(), (Lines{"t=0 key <0>", "t=0 key <s80>", "t=1 key q"}));
}

// A shot shows the screen at the moment of its key press: inside a Delay, or
// exactly at its end, the screen of that Delay; pressed during the wait for
// it, the screen as the program waits.
TEST_F(ReplayHostTest, ShotShowsTheScreenAtThePress) {
    struct Case {
        int wait;
        std::array<int, 3> firstPixels;
    };
    constexpr std::array<Case, 5> Cases{{
        {50, {1, 0, 0}},   // inside the first Delay
        {100, {1, 0, 0}},  // exactly at its end
        {150, {1, 2, 0}},  // inside the second
        {200, {1, 2, 0}},  // exactly at the end of the second
        {201, {1, 2, 3}},  // after both: while the program waits for the key
    }};
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.wait);
        Start("keys a\nwait " + std::to_string(c.wait) + "\nshot s.bin\nkeys b\n");
        EXPECT_EQ(ReadKey(), 'a');
        PutPixel(0, 0, 1);
        Delay(100);
        PutPixel(1, 0, 2);
        Delay(100);
        PutPixel(2, 0, 3);
        EXPECT_EQ(ReadKey(), 'b');
        const auto bin = Bin("s.bin");
        ASSERT_EQ(bin.size(), 64000U);
        EXPECT_EQ((std::array<int, 3>{bin[0], bin[1], bin[2]}), c.firstPixels);
    }
}

TEST_F(ReplayHostTest, BinShotIsRowsFromTheTop) {
    Start("shot rows.bin\nkeys a\n");
    PutPixel(0, 0, 1);
    PutPixel(319, 0, 2);
    PutPixel(5, 1, 3);
    PutPixel(319, 199, 3);
    ReadKey();
    const auto bin = Bin("rows.bin");
    ASSERT_EQ(bin.size(), 64000U);
    EXPECT_EQ(bin[0], 1);
    EXPECT_EQ(bin[319], 2);
    EXPECT_EQ(bin[320 + 5], 3);
    EXPECT_EQ(bin[63999], 3);
    EXPECT_EQ(std::count(bin.begin(), bin.end(), 0), 64000 - 4);
}

struct PngImage {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indices;  // one a pixel
};

// Reads an indexed PNG; false when libpng refuses it.
bool ReadIndexedPng(const fs::path& path, PngImage& image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    image.colorType = png_get_color_type(png, info);
    png_colorp colors = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colors, &count) != 0) image.palette.assign(colors, colors + count);
    png_set_packing(png);
    png_read_update_info(png, info);
    image.indices.resize(static_cast<std::size_t>(image.width) * image.height);
    std::vector<png_bytep> rows(image.height);
    for (png_uint_32 y = 0; y < image.height; ++y)
        rows[y] = image.indices.data() + static_cast<std::size_t>(y) * image.width;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

TEST_F(ReplayHostTest, PngShotIsIndexedInThePaletteColours) {
    Start("shot screen.png\nkeys a\n");
    Bar(10, 20, 19, 29);  // the fill style of a fresh start
    PutPixel(0, 0, 1);
    PutPixel(1, 0, 2);
    PutPixel(2, 0, 3);
    PutPixel(319, 199, 2);
    const std::vector<std::uint8_t> expected(ScreenPixels().begin(), ScreenPixels().end());
    ReadKey();
    PngImage image;
    ASSERT_TRUE(ReadIndexedPng(dir_ / "screen.png", image));
    EXPECT_EQ(image.width, 320U);
    EXPECT_EQ(image.height, 200U);
    EXPECT_EQ(image.colorType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(image.palette.size(), 4U);
    constexpr std::array<std::array<int, 3>, 4> Colours{
        {{0, 0, 0}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((std::array<int, 3>{image.palette[i].red, image.palette[i].green, image.palette[i].blue}), Colours[i])
            << i;
    }
    EXPECT_EQ(image.indices, expected);
    EXPECT_EQ(image.indices[0], 1);
    EXPECT_EQ(image.indices[2], 3);
    EXPECT_EQ(image.indices[63999], 2);
}

TEST_F(ReplayHostTest, SpeakerRandomAndPagesAreTraced) {
    Start("");
    NotePage(3);
    Sound(400);
    Delay(100);
    NoSound();
    const int r = Random(10);
    Delay(5);
    Random(0);
    const Lines trace = Trace();
    ASSERT_EQ(trace.size(), 5U);
    EXPECT_EQ(trace[0], "t=0 page 3");
    EXPECT_EQ(trace[1], "t=0 sound 400");
    EXPECT_EQ(trace[2], "t=100 nosound");
    EXPECT_EQ(trace[3], "t=100 random 10 " + std::to_string(r));
    EXPECT_EQ(trace[4], "t=105 random 0 0");
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 10);
}

TEST_F(ReplayHostTest, SeedComesFromTheSettings) {
    Start("");
    EXPECT_EQ(host_->RandomSeed(), 7U);
}

TEST_F(ReplayHostTest, FinishTakesTheShotsLeftAndTracesTheExit) {
    Start("keys a\nshot never.bin\nwait 10\nkeys b\nshot last.png\n");
    EXPECT_EQ(ReadKey(), 'a');
    PutPixel(4, 0, 2);
    host_->Finish(0);
    EXPECT_EQ(Bin("never.bin").at(4), 2);  // its key never came: the screen at the end
    EXPECT_TRUE(fs::exists(dir_ / "last.png"));
    EXPECT_EQ(Trace(), (Lines{"t=0 key a", "t=0 exit 0"}));
}

// The runs that end with 100, in a child process each (the replay ends the process).
TEST_F(ReplayHostTest, ReadKeyAfterTheLastKeyEndsWith100) {
    Start("keys a\nshot out.bin\n");
    EXPECT_EXIT(
        {
            ReadKey();
            Delay(30);
            PutPixel(9, 9, 3);
            ReadKey();
        },
        ::testing::ExitedWithCode(100), "");
    EXPECT_EQ(Trace(), (Lines{"t=0 key a", "t=30 exit 100"}));
    const auto bin = Bin("out.bin");
    ASSERT_EQ(bin.size(), 64000U);
    EXPECT_EQ(bin[9 * 320 + 9], 3);
}

// A page that animates until a key comes ends 60,000 ms after the last read
// when the script has no keys left, whether it waits in Delays or only polls.
TEST_F(ReplayHostTest, IdleLimitEndsAnimationsWith100) {
    for (const bool polling : {false, true}) {
        SCOPED_TRACE(polling ? "polling" : "with Delays");
        Start("keys a\n");
        EXPECT_EXIT(
            {
                Delay(1000);
                ReadKey();  // at 1000
                if (polling) {
                    while (!KeyPressed()) {
                    }
                } else {
                    while (!KeyPressed()) Delay(250);
                }
            },
            ::testing::ExitedWithCode(100), "");
        EXPECT_EQ(Trace(), (Lines{"t=1000 key a", "t=61000 exit 100"}));
    }
}

// With keys left, a program that only polls is waiting for the next key.
TEST_F(ReplayHostTest, PollingWithoutDelayReachesTheNextKey) {
    Start("keys a\nwait 5000\nkeys b\n");
    ReadKey();
    while (!KeyPressed()) {
    }
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_EQ(Trace(), (Lines{"t=0 key a", "t=5000 key b"}));
}

}  // namespace

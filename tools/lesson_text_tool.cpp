// ct-lesson-text: writes the program's lesson file tikoda.txt from the
// readable lesson text source and the layout table.
//
//   ct-lesson-text SOURCE LAYOUT OUTPUT
//
// SOURCE is UTF-8 Hebrew in reading order, one record a line ("17 text");
// LAYOUT says for every line number where a page draws it (see the header of
// tools/line_layout.tsv). Each text is put into display order (leftmost
// character first) by FriBidi with a right-to-left base direction, converted
// to code page 862 by iconv, placed in the room its page leaves it, and
// written as "17 text" with CR LF. Anything that would not show as written is
// refused with file, line and reason; then nothing is written and the exit
// status is 1.
#include "tools/lesson_text_tool.h"

#include <fcntl.h>
#include <fribidi.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_read.h"
#include "store/lesson_limits.h"
#include "vectext/vectext.h"

namespace {

// Line numbers start at 1, so slot 0 of the arrays indexed by line stays unused. That frees 0 to
// mean "no line" in afterLine and overlayOf.
constexpr int FirstLine = 1;
constexpr int LastLine = LessonLineCount;
constexpr int MaxTextBytes = LessonLineMax;
// The last visible column, inclusive: the screen is 320 pixels wide, and the right edges computed
// below are inclusive too.
constexpr int ScreenRight = 319;

// ---- problems ----------------------------------------------------------------

struct Problems {
    // A null stream silences the text but not the count, so a caller that wants no messages still
    // learns that the build failed.
    std::ostream* out = &std::cerr;
    int count = 0;
    void Report(std::string_view file, int line, const std::string& reason) {
        if (out != nullptr) *out << file << ':' << line << ": " << reason << '\n';
        ++count;
    }
};

// ---- text helpers ------------------------------------------------------------

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two-byte form: the top five bits, then the low six. The letter alef, U+05D0, gives 0xC0
        // | 0x17 = 0xD7 and 0x80 | 0x10 = 0x90.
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

// "'x' (U+0078)", or only the code point for characters that print badly.
std::string Describe(char32_t c) {
    // Large enough for "U+", the eight hex digits a 32-bit value can need, and the terminator.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return code;
    return "'" + Utf8(c) + "' (" + code + ")";
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// On failure, badByte is the 1-based byte column of the first bad byte.
bool DecodeUtf8(std::string_view s, std::u32string& out, std::size_t& badByte) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        // The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative
        // and fail every range test below.
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs a sequence of this length; anything below it was
        // written in an overlong form.
        char32_t least = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1, c = b0 & 0x1F, least = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2, c = b0 & 0x0F, least = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3, c = b0 & 0x07, least = 0x10000;
        } else {
            // This branch takes stray continuation bytes, 0xC0 and 0xC1 (they could only begin
            // overlong forms) and 0xF5 and above, which lie past U+10FFFF.
            badByte = i + 1;
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                // A sequence that is cut short or broken is reported at its lead byte, not at the
                // byte where the continuation was expected.
                badByte = i + 1;
                return false;
            }
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // These values can only be judged once the sequence is complete. E0 80 80, for example,
        // has a valid shape but decodes to 0, below the 0x800 that three bytes require.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            badByte = i + 1;
            return false;
        }
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Strips U+0020 alone, at both ends. A text of blanks only becomes empty, and an empty text is
// later placed without padding or room checks.
std::u32string TrimBlanks(std::u32string s) {
    const auto first = s.find_first_not_of(U' ');
    if (first == std::u32string::npos) return {};
    const auto last = s.find_last_not_of(U' ');
    return s.substr(first, last - first + 1);
}

// Characters that do not show but change or hide what a line shows: bidi
// controls would reorder it (U+202E before 12:30 shows 03:21), the others
// vanish on the way into display order and join or split its words. A line
// that needed another direction would ask the layout table for it.
// What is refused is decided by FriBidi's Unicode data: every character of
// bidi type BN (the default-ignorable and format characters it drops: tag
// characters, musical and shorthand format controls, unassigned ones too) and
// every explicit or isolate control. The table names the common ones and adds
// what those types miss: controls of other types, the bidi marks (which are
// strong letters to FriBidi), the separators and the invisible combining
// marks.
struct Invisible {
    // Both ends of the range are inclusive; a single character has first equal to last.
    char32_t first;
    char32_t last;
    std::string_view name;
};
// The search takes the first match. The control range at the top includes the tab, so a tab inside
// a record's text is refused as well.
constexpr std::array<Invisible, 29> InvisibleCharacters{{
    {0x0000, 0x001F, "a control character"},
    {0x007F, 0x007F, "the delete control"},
    {0x0080, 0x009F, "a control character"},
    {0x00AD, 0x00AD, "the soft hyphen"},
    {0x034F, 0x034F, "the combining grapheme joiner"},
    {0x061C, 0x061C, "the Arabic letter mark"},
    {0x180E, 0x180E, "the Mongolian vowel separator"},
    {0x200B, 0x200B, "the zero-width space"},
    {0x200C, 0x200C, "the zero-width non-joiner"},
    {0x200D, 0x200D, "the zero-width joiner"},
    {0x200E, 0x200E, "the left-to-right mark"},
    {0x200F, 0x200F, "the right-to-left mark"},
    {0x2028, 0x2028, "the line separator"},
    {0x2029, 0x2029, "the paragraph separator"},
    {0x202A, 0x202A, "the left-to-right embedding"},
    {0x202B, 0x202B, "the right-to-left embedding"},
    {0x202C, 0x202C, "the pop directional formatting"},
    {0x202D, 0x202D, "the left-to-right override"},
    {0x202E, 0x202E, "the right-to-left override"},
    {0x2060, 0x2060, "the word joiner"},
    {0x2061, 0x2064, "an invisible operator"},
    {0x2066, 0x2066, "the left-to-right isolate"},
    {0x2067, 0x2067, "the right-to-left isolate"},
    {0x2068, 0x2068, "the first strong isolate"},
    {0x2069, 0x2069, "the pop directional isolate"},
    {0x206A, 0x206F, "a deprecated format character"},
    {0xFE00, 0xFE0F, "a variation selector"},
    {0xFEFF, 0xFEFF, "the zero-width no-break space"},
    {0xFFF9, 0xFFFB, "an interlinear annotation character"},
}};

// Gives the name of the character if it must be refused, or nothing if it may stay. The table is
// searched before FriBidi is asked, so that a listed character gets its exact name rather than a
// general one. The returned views point at string literals and stay valid.
std::optional<std::string_view> InvisibleName(char32_t c) {
    // Most of a text: printable ASCII and the Hebrew block, none of them invisible.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0x0590 && c <= 0x05FF)) return std::nullopt;
    for (const Invisible& i : InvisibleCharacters) {
        if (c >= i.first && c <= i.last) return i.name;
    }
    const FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
    if (type == FRIBIDI_TYPE_BN) {
        if (c >= 0xE0000 && c <= 0xE007F) return "a tag character";
        return "a default-ignorable or format character";
    }
    if (FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type)) return "a directional control";
    return std::nullopt;
}

// Reading order to display order, right-to-left paragraph: digits and Latin
// words keep their own direction and brackets are mirrored. (The source has
// no bidi marks: they are refused as invisible characters.)
bool ToDisplayOrder(const std::u32string& logical, std::u32string& visual) {
    visual.clear();
    // An empty text is a valid result, so FriBidi is not called with a zero length.
    if (logical.empty()) return true;
    std::vector<FriBidiChar> in(logical.begin(), logical.end());
    std::vector<FriBidiChar> out(in.size() + 1);
    // FriBidi takes the base direction by pointer and may write the resolved one back, hence a
    // local variable and not a constant.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    const auto len = static_cast<FriBidiStrIndex>(in.size());
    // A zero result means failure. As an example of the reordering, alef, bet, blank, 1, 2 in
    // reading order comes out as 1, 2, blank, bet, alef: the words run from the right while the
    // number keeps its digits in order.
    if (fribidi_log2vis(in.data(), len, &base, out.data(), nullptr, nullptr, nullptr) == 0) return false;
    // Compacts the buffer in place and returns the new length; what lies after that length is
    // stale and must not be copied.
    const FriBidiStrIndex kept = fribidi_remove_bidi_marks(out.data(), len, nullptr, nullptr, nullptr);
    if (kept < 0) return false;
    visual.assign(out.begin(), out.begin() + kept);
    return true;
}

// One character to code page 862 through iconv; nothing when it has no form.
class Cp862Encoder {
public:
    // The byte order is named explicitly so that it matches the bytes Encode builds by shifting,
    // whatever the order of the host, and so that no byte order mark is involved.
    Cp862Encoder() : cd_(iconv_open("CP862", "UTF-32LE")) {}
    ~Cp862Encoder() {
        if (Ok()) iconv_close(cd_);
    }
    // A copy would share the conversion handle, and both destructors would close it.
    Cp862Encoder(const Cp862Encoder&) = delete;
    Cp862Encoder& operator=(const Cp862Encoder&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts a single character per call, so that a failure can be tied to that character and
    // the caller can name each offender. Needs Ok() to be true.
    std::optional<unsigned char> Encode(char32_t c) {
        std::array<char, 4> in{static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                               static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
        // More room than the single byte expected, so that a longer result shows up in the length
        // test instead of stopping for lack of space.
        std::array<char, 8> out{};
        char* inPtr = in.data();
        char* outPtr = out.data();
        std::size_t inLeft = in.size();
        std::size_t outLeft = out.size();
        // Puts the converter back into its initial state, so that a character refused in an
        // earlier call cannot affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // On an error iconv returns (size_t)-1, which the test for a nonzero count below catches
        // together with the approximate conversions.
        const std::size_t converted = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
        // A nonzero count means an approximate (irreversible) conversion: refused as well.
        if (converted != 0 || inLeft != 0 || out.size() - outLeft != 1) return std::nullopt;
        return static_cast<unsigned char>(out[0]);
    }

private:
    iconv_t cd_;
};

// ---- the layout table --------------------------------------------------------

enum class Font { Vec, F1, F2, F3 };
// How DoPlace finds the start of a text. Free pads with blanks on the left until the text ends at
// the right of its room; Joined starts at x and keeps its own outer blanks; Centre takes x as the
// middle; Overlay takes over the number of leading blanks of another line.
enum class Mode { Free, Joined, Centre, Overlay };

// One row of the table, copied to every line number in its range. A default row has present false,
// which is how a line without a layout entry is recognised.
struct LayoutRow {
    bool present = false;
    int tableLine = 0;
    Font font = Font::Vec;
    int x = 0;
    int afterLine = 0;   // x given as @N+K: right after line N ...
    int afterChars = 0;  // ... and K more characters (the name, a number)
    Mode mode = Mode::Free;
    int overlayOf = 0;
    // The room, as inclusive pixel columns. Visible characters must stay inside it; padding blanks
    // may begin to the left of it.
    int lo = 0;
    int hi = ScreenRight;
};

using Layout = std::array<LayoutRow, LastLine + 1>;

// The width of one character cell in pixels. All placement arithmetic relies on each font having a
// fixed width, so a wrong value here shifts every line drawn in that font.
int CharWidth(Font f) {
    switch (f) {
        case Font::Vec:
            return 7;
        case Font::F1:
            return 8;
        case Font::F2:
            return 16;
        case Font::F3:
            return 24;
    }
    return 8;
}

std::string_view FontName(Font f) {
    switch (f) {
        case Font::Vec:
            return "vector text";
        case Font::F1:
            return "the default font";
        case Font::F2:
            return "the default font at size 2";
        case Font::F3:
            return "the default font at size 3";
    }
    return "";
}

// Accepts a string only if the whole of it is a number that fits an int. "12a", "+5", " 5" and an
// overflowing value give nothing; "-5" is accepted, so callers check the range themselves.
std::optional<int> ToInt(std::string_view s) {
    int v = 0;
    if (s.empty()) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Splits at runs of blanks and tabs and yields no empty fields. The fields are views into the
// line, which must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        fields.push_back(line.substr(i, j - i));
        i = j;
    }
    return fields;
}

// Keeps empty lines as entries, so that index + 1 is the line number used in messages. A last line
// without LF is kept, and an LF at the very end adds no empty line.
std::vector<std::string> ReadLines(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        // Removes the CR of a CR LF ending, which would otherwise stick to the last field or to
        // the record text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A # counts only as the first character that is not a blank or tab; further on it belongs to the
// row or the text.
bool IsBlankOrComment(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

// Reads the table in two passes. The first checks and stores the rows; a bad row is reported and
// skipped so that a single run shows the problems of the others too. The second checks the
// references between lines, which may point forward and so cannot be judged while reading.
void ParseLayout(const std::string& file, const std::string& data, Layout& layout, Problems& problems) {
    const auto lines = ReadLines(data);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        if (IsBlankOrComment(lines[n])) continue;
        const auto f = SplitFields(lines[n]);
        auto bad = [&](const std::string& why) { problems.Report(file, lineNo, why); };
        // Fields after the sixth are the note and are not looked at.
        if (f.size() < 6) {
            bad("a layout row needs: line font x mode lo hi [note]");
            continue;
        }
        // line: N or N-M
        int first = 0;
        int last = 0;
        // "5-9" splits into 5 and 9. A leading minus, as in "-5", leaves an empty first half,
        // which ToInt refuses, so negative numbers do not get through here.
        if (const auto dash = f[0].find('-'); dash != std::string_view::npos) {
            const auto a = ToInt(f[0].substr(0, dash));
            const auto b = ToInt(f[0].substr(dash + 1));
            if (!a || !b) {
                bad("line '" + std::string(f[0]) + "' is not a number or a range N-M");
                continue;
            }
            first = *a, last = *b;
        } else if (const auto a = ToInt(f[0])) {
            first = last = *a;
        } else {
            bad("line '" + std::string(f[0]) + "' is not a number or a range N-M");
            continue;
        }
        // Must come before the row is stored: first and last are used directly as array indexes
        // below.
        if (first < FirstLine || last > LastLine || first > last) {
            bad("line " + std::string(f[0]) + " is outside 1.." + std::to_string(LastLine));
            continue;
        }
        LayoutRow row;
        row.present = true;
        row.tableLine = lineNo;
        if (f[1] == "vec")
            row.font = Font::Vec;
        else if (f[1] == "f1")
            row.font = Font::F1;
        else if (f[1] == "f2")
            row.font = Font::F2;
        else if (f[1] == "f3")
            row.font = Font::F3;
        else {
            bad("font '" + std::string(f[1]) + "' is none of vec, f1, f2, f3");
            continue;
        }
        if (f[2].starts_with('@')) {
            const auto where = f[2].substr(1);
            const auto plus = where.find('+');
            const auto after = ToInt(where.substr(0, plus));
            const auto chars = plus == std::string_view::npos ? std::optional<int>{0} : ToInt(where.substr(plus + 1));
            if (!after || !chars || *after < FirstLine || *after > LastLine || *chars < 0 || *chars > MaxTextBytes) {
                bad("x '" + std::string(f[2]) + "' should be a column or @N+K (after line N and K characters)");
                continue;
            }
            row.afterLine = *after;
            row.afterChars = *chars;
        } else if (const auto x = ToInt(f[2]); x && *x >= 0 && *x <= ScreenRight) {
            row.x = *x;
        } else {
            bad("x '" + std::string(f[2]) + "' should be a column 0..319 or @N+K");
            continue;
        }
        if (f[3] == "free")
            row.mode = Mode::Free;
        else if (f[3] == "joined")
            row.mode = Mode::Joined;
        else if (f[3] == "centre")
            row.mode = Mode::Centre;
        else if (f[3].starts_with("overlay:")) {
            // Skips the eight characters of "overlay:".
            const auto of = ToInt(f[3].substr(8));
            if (!of || *of < FirstLine || *of > LastLine) {
                bad("mode '" + std::string(f[3]) + "' should name a line 1.." + std::to_string(LastLine));
                continue;
            }
            row.mode = Mode::Overlay;
            row.overlayOf = *of;
        } else {
            bad("mode '" + std::string(f[3]) + "' is none of free, joined, centre, overlay:N");
            continue;
        }
        // This also ensures that a row refers to at most one other line, since a joined row has no
        // overlayOf. The second pass relies on it when it picks a single reference.
        if (row.afterLine != 0 && row.mode != Mode::Joined) {
            bad("x @N+K is only for joined lines");
            continue;
        }
        const auto lo = ToInt(f[4]);
        const auto hi = ToInt(f[5]);
        if (!lo || !hi || *lo < 0 || *hi > ScreenRight || *lo > *hi) {
            bad("the room lo..hi should be columns with 0 <= lo <= hi <= 319");
            continue;
        }
        row.lo = *lo;
        row.hi = *hi;
        // A line that already has a row keeps the first one. The remaining lines of the range are
        // still filled in, so one overlap does not cause follow-up messages about missing rows.
        for (int k = first; k <= last; ++k) {
            if (layout[k].present) {
                bad("line " + std::to_string(k) + " has a layout row already (at line " +
                    std::to_string(layout[k].tableLine) + ")");
                continue;
            }
            layout[k] = row;
        }
    }
    for (int k = FirstLine; k <= LastLine; ++k) {
        const LayoutRow& row = layout[k];
        // Zero here means that the row stands on its own and depends on no other line.
        const int other = row.afterLine != 0 ? row.afterLine : row.overlayOf;
        if (row.present && other != 0 && !layout[other].present) {
            problems.Report(
                file, row.tableLine,
                "line " + std::to_string(k) + " refers to line " + std::to_string(other) + ", which has no layout row");
        }
    }
}

// ---- the source --------------------------------------------------------------

struct Record {
    bool present = false;
    int sourceLine = 0;
    std::u32string text;  // reading order
};

using Records = std::array<Record, LastLine + 1>;

// Fills records with the decoded texts in reading order and leaves reordering and fitting to
// Placer. Takes the data by value because a byte order mark is cut off the front. As with the
// layout, a bad record is reported and skipped and reading goes on.
void ParseSource(const std::string& file, std::string data, Records& records, Problems& problems) {
    if (data.starts_with("\xEF\xBB\xBF")) data.erase(0, 3);  // a byte order mark some editors write
    // A CR alone ends a line for some editors, and would hide the records
    // after it in the line before (a comment): the whole file is refused.
    for (std::size_t cr = data.find('\r'); cr != std::string::npos; cr = data.find('\r', cr + 1)) {
        // The CR of a CR LF pair is fine. A CR as the very last byte of the file has no LF after
        // it and is refused.
        if (cr + 1 < data.size() && data[cr + 1] == '\n') continue;
        // The line number is the count of LFs before the CR, plus one, in agreement with how
        // ReadLines counts.
        const auto lineNo = static_cast<int>(std::count(data.begin(), data.begin() + static_cast<long>(cr), '\n')) + 1;
        problems.Report(file, lineNo, "the line ends with a CR alone: save the file with LF or CR LF line ends");
        return;
    }
    const auto lines = ReadLines(data);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        const std::string_view line = lines[n];
        if (IsBlankOrComment(line)) continue;
        auto bad = [&](const std::string& why) { problems.Report(file, lineNo, why); };
        std::size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
        // The number must start in the first column and be followed by a blank or the end of the
        // line. "17" alone is a record with empty text; "17x" and an indented "17" are refused.
        if (digits == 0 || (digits < line.size() && line[digits] != ' ')) {
            bad("not a record: a record is the line number in the first column, one blank, and the text"
                " (comments start with #)");
            continue;
        }
        // Nine digits fit an int. A longer number is cut only for this call and refused by the
        // length test that follows.
        const auto number = ToInt(line.substr(0, std::min<std::size_t>(digits, 9)));
        if (digits > 9 || !number || *number < FirstLine || *number > LastLine) {
            bad("record number " + std::string(line.substr(0, digits)) + " is outside 1.." + std::to_string(LastLine));
            continue;
        }
        // Drops exactly one blank. Any further blanks belong to the text, which matters for joined
        // lines because they keep them.
        const std::string_view text = digits < line.size() ? line.substr(digits + 1) : std::string_view{};
        Record rec;
        std::size_t badByte = 0;
        if (!DecodeUtf8(text, rec.text, badByte)) {
            // For "17 " digits is 2, so a bad first text byte (badByte 1) is reported as byte 4 of
            // the line.
            bad("record " + std::to_string(*number) + ": invalid UTF-8 at byte " +
                std::to_string(digits + 1 + badByte) + " of the line");
            continue;
        }
        std::size_t byte = digits + 2;  // 1-based column of the text's first byte
        bool invisible = false;
        for (const char32_t c : rec.text) {
            // Checked on the text in reading order, before FriBidi sees it, because reordering may
            // drop such characters and leave no trace to report.
            if (const auto name = InvisibleName(c)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                bad("record " + std::to_string(*number) + ": invisible character " + code + " (" + std::string(*name) +
                    ") at byte " + std::to_string(byte) + " of the line; it would change the line without showing");
                invisible = true;
                // One report per record is enough; the record is dropped as a whole.
                break;
            }
            byte += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;  // its UTF-8 length
        }
        if (invisible) continue;
        // With duplicates the first record stays, and the message points back to its line.
        if (records[*number].present) {
            bad("record " + std::to_string(*number) + " is there already (at line " +
                std::to_string(records[*number].sourceLine) + ")");
            continue;
        }
        rec.present = true;
        rec.sourceLine = lineNo;
        records[*number] = std::move(rec);
    }
}

// ---- placing the lines -------------------------------------------------------

enum class State { Unplaced, Placing, Placed, Failed };

struct Placed {
    State state = State::Unplaced;
    std::string bytes;  // code page 862, display order, blanks of the layout included
    int x = 0;          // the column where the text starts
    // Kept apart from bytes so that an overlay line can use the same padding; stays 0 for joined
    // and centred lines.
    int leadingBlanks = 0;
};

// Computes the final bytes and start column of lines on demand. A line may depend on another
// through @N or overlay:N, so Place recurses and keeps each result, which makes the order of calls
// irrelevant. The files, records, layout, encoder and problems are held by reference and must
// outlive the object.
class Placer {
public:
    Placer(const std::string& sourceFile, const std::string& layoutFile, const Records& records, const Layout& layout,
           Cp862Encoder& encoder, Problems& problems)
        : sourceFile_(sourceFile),
          layoutFile_(layoutFile),
          records_(records),
          layout_(layout),
          encoder_(encoder),
          problems_(problems) {}

    // Places line n (and the lines it depends on). False when it failed.
    bool Place(int n) {
        // The array has a fixed size, so this reference stays valid while the recursion fills
        // other entries.
        Placed& p = placed_[n];
        if (p.state == State::Placed) return true;
        if (p.state == State::Failed) return false;
        if (p.state == State::Placing) {
            problems_.Report(layoutFile_, layout_[n].tableLine,
                             "line " + std::to_string(n) + " depends on itself through @N or overlay:N");
            p.state = State::Failed;
            return false;
        }
        p.state = State::Placing;
        const bool ok = DoPlace(n, p);
        // The state is written only if it is still Placing: a cycle found further down has already
        // set this entry to Failed, and that must stand.
        if (p.state == State::Placing) p.state = ok ? State::Placed : State::Failed;
        return p.state == State::Placed;
    }

    const Placed& Result(int n) const { return placed_[n]; }

private:
    const std::string& sourceFile_;
    const std::string& layoutFile_;
    const Records& records_;
    const Layout& layout_;
    Cp862Encoder& encoder_;
    Problems& problems_;
    std::array<Placed, LastLine + 1> placed_{};

    // For lines that have a record only, because the position in the message comes from it.
    void BadRecord(int n, const std::string& why) {
        problems_.Report(sourceFile_, records_[n].sourceLine, "line " + std::to_string(n) + ": " + why);
    }

    // Works in a fixed order: reorder, encode, find x, pad, check. Later steps count bytes as
    // character cells, which holds because each character has become exactly one byte. Returns
    // false after a report made here or in the line it depends on.
    bool DoPlace(int n, Placed& p) {
        const Record& rec = records_[n];
        const LayoutRow& row = layout_[n];
        const int w = CharWidth(row.font);

        // Lines without a record are empty on the screen: nothing to place.
        if (!rec.present) {
            // Other lines may still be joined to a line without a record, so it needs an x even
            // though it has no bytes.
            p.x = row.x;
            if (row.afterLine != 0) {
                if (!Place(row.afterLine)) return false;
                const Placed& before = placed_[row.afterLine];
                // The end of the earlier line plus the inserted characters. If that line starts at
                // 100 with 10 characters of 7 pixels, and 3 more of 7 pixels come in between, x is
                // 100 + 70 + 21 = 191.
                p.x = before.x + CharWidth(layout_[row.afterLine].font) * static_cast<int>(before.bytes.size()) +
                      w * row.afterChars;
            }
            return true;
        }
        // Tested only after the record is known to exist: a line number that the source does not
        // use needs no row in the table.
        if (!row.present) {
            BadRecord(n, "has no row in the layout table " + layoutFile_ + " (add one there)");
            return false;
        }

        // The outer blanks of a joined line separate it from its neighbour and must stay. In the
        // other modes they would falsify the length from which the position is computed.
        const std::u32string logical = row.mode == Mode::Joined ? rec.text : TrimBlanks(rec.text);
        std::u32string visual;
        if (!ToDisplayOrder(logical, visual)) {
            BadRecord(n, "FriBidi could not reorder the text");
            return false;
        }
        // Every character must have a code page 862 form and a glyph in the
        // line's renderer; each offending character is named once.
        std::string bytes;
        std::vector<char32_t> noForm;
        std::vector<char32_t> noGlyph;
        for (const char32_t c : visual) {
            const auto b = encoder_.Encode(c);
            if (!b) {
                if (std::find(noForm.begin(), noForm.end(), c) == noForm.end()) noForm.push_back(c);
            } else if (!Drawable(row.font, *b)) {
                if (std::find(noGlyph.begin(), noGlyph.end(), c) == noGlyph.end()) noGlyph.push_back(c);
            } else {
                bytes += static_cast<char>(*b);
            }
        }
        if (!noForm.empty()) {
            BadRecord(n, Characters(noForm) + (noForm.size() == 1 ? " has" : " have") + " no code page 862 form");
        }
        if (!noGlyph.empty()) {
            BadRecord(
                n, Characters(noGlyph) + " cannot be drawn by " + std::string(FontName(row.font)) +
                       (row.font == Font::Vec
                            ? " (it draws the Hebrew letters, the digits, the blank and - . , ! ? \" : % = + ( ) / * ')"
                            : " (it draws ASCII and the Hebrew letters)"));
        }
        // Returns only here, so that both kinds of offending characters are reported in one run.
        if (!noForm.empty() || !noGlyph.empty()) return false;

        // Where the text starts, and the blanks the layout puts in front of it.
        int x = row.x;
        int blanks = 0;
        if (row.afterLine != 0) {
            if (!Place(row.afterLine)) return false;
            const Placed& before = placed_[row.afterLine];
            const int insertAt =
                before.x + CharWidth(layout_[row.afterLine].font) * static_cast<int>(before.bytes.size());
            // Each inserted character is counted with the width of this line's font, while the
            // earlier line is measured in its own.
            x = insertAt + w * row.afterChars;
            // With no inserted characters the range insertAt..x - 1 would be empty, so there is
            // nothing to check.
            if (row.afterChars > 0 && (insertAt < row.lo || x - 1 > row.hi)) {
                BadRecord(n, "the " + std::to_string(row.afterChars) +
                                 " characters joined in before it would cover columns " + std::to_string(insertAt) +
                                 ".." + std::to_string(x - 1) + ", outside its room " + std::to_string(row.lo) + ".." +
                                 std::to_string(row.hi) + " (line " + std::to_string(row.afterLine) +
                                 " is too short or too long)");
                return false;
            }
        }
        // The length before padding. An empty text skips the mode switch and gets no blanks.
        const int n0 = static_cast<int>(bytes.size());
        if (n0 > 0) {
            switch (row.mode) {
                case Mode::Free: {
                    // Cells from x that end by hi, less those that would start left of lo.
                    const int cells = row.hi >= x ? (row.hi - x + 1) / w : 0;
                    // Rounded up, because a cell that starts even one pixel left of lo is
                    // unusable. With x 10, lo 24, hi 100 and 7 pixels a cell there are 13 cells,
                    // the first 2 are skipped, and 11 remain for the text.
                    const int skipped = row.lo > x ? (row.lo - x + w - 1) / w : 0;
                    const int fit = std::max(cells - skipped, 0);
                    if (n0 > fit) {
                        BadRecord(n, "is " + std::to_string(n0) + " characters long; its room " +
                                         std::to_string(row.lo) + ".." + std::to_string(row.hi) + " holds " +
                                         std::to_string(fit) + " of " + std::string(FontName(row.font)) +
                                         " drawn from x " + std::to_string(x) + " (" + layoutFile_ + " line " +
                                         std::to_string(row.tableLine) + ")");
                        return false;
                    }
                    // Puts the text into the last cells so that it ends as close to hi as the grid
                    // allows. In the example above, 5 characters get 8 blanks, start at 66 and end
                    // at 100. As n0 is at most fit, there are at least as many blanks as skipped
                    // cells, which keeps the text right of lo.
                    blanks = cells - n0;
                    break;
                }
                case Mode::Overlay:
                    if (!Place(row.overlayOf)) return false;
                    // Only the number of blanks is taken over; x, font and room come from this
                    // line's own row and are checked below.
                    blanks = placed_[row.overlayOf].leadingBlanks;
                    break;
                case Mode::Joined:
                    break;
                case Mode::Centre:
                    // 5 characters of 8 pixels around x 160 start at 160 - 20 = 140 and cover
                    // 140..179. The result can be negative for a long text; the screen check below
                    // refuses that.
                    x = row.x - w * n0 / 2;
                    break;
            }
        }
        // The bytes are already in display order, so blanks at the front shift the text to the
        // right. x stays the column of the first blank.
        bytes.insert(0, static_cast<std::size_t>(blanks), ' ');
        const int len = static_cast<int>(bytes.size());
        // Checked after padding, because the blanks are written to the file and count towards the
        // limit as well.
        if (len > MaxTextBytes) {
            BadRecord(n, "is " + std::to_string(len) + " bytes long in tikoda.txt; the program keeps " +
                             std::to_string(MaxTextBytes));
            return false;
        }
        if (len > 0) {
            const int right = x + w * len - 1;
            // Measures the whole string including its blanks, since the blanks are drawn as cells
            // too.
            if (x < 0 || right > ScreenRight) {
                BadRecord(n, "runs past the edge of the screen: " + std::to_string(len) + " characters of " +
                                 std::to_string(w) + " pixels from x " + std::to_string(x) + " cover columns " +
                                 std::to_string(x) + ".." + std::to_string(right) + " (the screen is 0..319)");
                return false;
            }
            const auto firstInk = bytes.find_first_not_of(' ');
            // A text of blanks alone, possible in a joined line, has no visible part and so
            // nothing that could leave the room.
            if (firstInk != std::string::npos) {
                const auto lastInk = bytes.find_last_not_of(' ');
                const int inkLo = x + w * static_cast<int>(firstInk);
                // The last pixel of the last visible character, hence one cell further and one
                // pixel back.
                const int inkHi = x + w * (static_cast<int>(lastInk) + 1) - 1;
                if (inkLo < row.lo || inkHi > row.hi) {
                    BadRecord(n, "lies outside its room: its text covers columns " + std::to_string(inkLo) + ".." +
                                     std::to_string(inkHi) + ", the room is " + std::to_string(row.lo) + ".." +
                                     std::to_string(row.hi) + " (" + layoutFile_ + " line " +
                                     std::to_string(row.tableLine) + ")");
                    return false;
                }
            }
        }
        // The result is stored only after every check has passed, so a failed line leaves no
        // half-finished bytes behind.
        p.bytes = std::move(bytes);
        p.x = x;
        p.leadingBlanks = blanks;
        return true;
    }

    // "character 'x' (U+0078)" or "characters 'x' (U+0078), 'y' (U+0079)".
    static std::string Characters(const std::vector<char32_t>& chars) {
        std::string s = chars.size() == 1 ? "character " : "characters ";
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (i > 0) s += ", ";
            s += Describe(chars[i]);
        }
        return s;
    }

    static bool Drawable(Font f, unsigned char b) {
        // The vector renderer draws only the characters of its own alphabet, so that string
        // decides and the list in the error message has to agree with it.
        if (f == Font::Vec) return VecAlphabet.find(static_cast<char>(b)) != std::string_view::npos;
        // In code page 862 the bytes 0x80 to 0x9A are the 27 Hebrew letters, final forms included;
        // 0x20 to 0x7E is printable ASCII.
        return (b >= 0x20 && b <= 0x7E) || (b >= 0x80 && b <= 0x9A);
    }
};

// The operating system's reason, as "cannot be read: No such file or directory".
std::string SystemReason(std::string_view what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Expects the mode from lstat. With stat a symbolic link would be followed and its own kind could
// not show up.
std::string_view KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a file";
}

// Closes a descriptor when it goes.
class Descriptor {
public:
    // Takes over the descriptor. A negative value from a failed open is allowed and is not closed.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes it now; the error of closing, or 0.
    int Close() {
        // The member is cleared before closing so that the destructor does not close the same
        // number again; by then it could belong to another open file.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

}  // namespace

// Returns an empty string on success and the reason otherwise, the same convention as
// WriteOutputFile. Input is limited to LessonToolMaxInputBytes.
std::string ReadInputFile(const std::string& path, std::string& data) {
    std::string reason;
    if (platform::ReadWholeFile(path, data, &reason, LessonToolMaxInputBytes) != 0) return reason;
    return "";
}

// Writes to a second file beside the target and renames it over the target at the end. Until that
// rename the old output stays as it was, so an error on the way does not leave a half-written
// lesson file.
std::string WriteOutputFile(const std::string& path, const std::string& bytes) {
    // The output is a regular file, or not there yet: anything else at its
    // name (a device, a FIFO, a folder, a link to somewhere) is left alone.
    if (struct stat info{}; ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return "cannot be written: it is " + std::string(KindOf(info.st_mode)) + ", not a regular file (left as it is)";
    }
    // In the same folder as the target, because rename does not work across file systems.
    const std::string temp = path + ".new";
    // A .new left over from before is removed first, so that only a file this
    // call made is written and, on a failure, removed again.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return SystemReason("cannot be written", errno);
    // O_EXCL makes the call fail if the name has come back since the unlink, so the descriptor
    // belongs to a file created here. The permissions are further reduced by the umask.
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.Get() < 0) return SystemReason("cannot be written", errno);
    // Takes the error as an argument, so errno is read before unlink runs and can overwrite it.
    auto fail = [&](int error) {
        ::unlink(temp.c_str());
        return SystemReason("cannot be written", error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than offered, so the loop goes on from the count reached so
        // far.
        const ssize_t put = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return fail(errno);
        done += static_cast<std::size_t>(put);
    }
    // Asks for the data to reach the disk before the rename makes it the real file. EINVAL and
    // EROFS mean that this kind of file cannot be synchronised, which is no reason to give up.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
    // Closed explicitly before the rename, because some file systems report a failed write only at
    // this point, while the old output can still be kept.
    if (const int error = fd.Close(); error != 0) return fail(error);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    return "";
}

// Runs the whole conversion in memory and returns the number of problems; 0 means that output
// holds the finished file. On any other result output is empty. It touches no files itself: the
// two file names serve only for messages.
int BuildLessonFile(const std::string& sourceFile, std::string sourceData, const std::string& layoutFile,
                    const std::string& layoutData, std::string& output, std::ostream* messages) {
    output.clear();
    Cp862Encoder encoder;
    if (!encoder.Ok()) {
        if (messages != nullptr) *messages << "ct-lesson-text: iconv has no conversion to CP862\n";
        return 1;
    }
    Problems problems;
    problems.out = messages;
    Layout layout{};
    Records records{};
    ParseLayout(layoutFile, layoutData, layout, problems);
    // Runs even if the layout had errors, so that the messages for both files appear together.
    ParseSource(sourceFile, std::move(sourceData), records, problems);
    // Said only when nothing else was reported; otherwise the lack of records may just be a
    // consequence of those errors.
    if (problems.count == 0 &&
        std::none_of(records.begin(), records.end(), [](const Record& r) { return r.present; })) {
        // The program would show a tutorial without words.
        if (messages != nullptr) {
            *messages << sourceFile << ": holds no record (a record is a line number, one blank and the text)\n";
        }
        return 1;
    }

    Placer placer(sourceFile, layoutFile, records, layout, encoder, problems);
    for (int n = FirstLine; n <= LastLine; ++n) {
        // The result can be ignored: every failure has been counted in problems, either for this
        // line or for the one it depends on.
        if (records[n].present) placer.Place(n);
    }
    if (problems.count > 0) return problems.count;

    std::ostringstream out;
    out << "; Made by the build from text/lessons.he.txt and tools/line_layout.tsv: edit those, not this file.\r\n";
    for (int n = FirstLine; n <= LastLine; ++n) {
        // Written in ascending line number, whatever the order in the source. A record with empty
        // text still gets its line, "17 " with CR LF; numbers without a record are left out.
        if (records[n].present) out << n << ' ' << placer.Result(n).bytes << "\r\n";
    }
    output = out.str();
    return 0;
}

#ifndef CT_LESSON_TOOL_NO_MAIN
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: ct-lesson-text SOURCE LAYOUT OUTPUT\n";
        // Status 2 marks a wrong call, to tell it from status 1 for input or output that failed.
        return 2;
    }
    const std::string sourceFile = argv[1];
    const std::string layoutFile = argv[2];
    const std::string outputFile = argv[3];

    std::string sourceData;
    std::string layoutData;
    // The pairs hold pointers, so the loop fills the two strings declared above and not copies.
    // The first file that cannot be read ends the run.
    for (const auto& [file, data] : {std::pair{&sourceFile, &sourceData}, std::pair{&layoutFile, &layoutData}}) {
        if (const std::string reason = ReadInputFile(*file, *data); !reason.empty()) {
            std::cerr << *file << ": " << reason << '\n';
            return 1;
        }
    }
    std::string bytes;
    const int problems = BuildLessonFile(sourceFile, std::move(sourceData), layoutFile, layoutData, bytes, &std::cerr);
    if (problems > 0) {
        std::cerr << "ct-lesson-text: " << problems << (problems == 1 ? " problem" : " problems") << "; "
                  << std::filesystem::path(outputFile).filename().string() << " not written\n";
        return 1;
    }
    // Reached only with no problems, so a faulty source or layout leaves an existing output file
    // untouched.
    if (const std::string reason = WriteOutputFile(outputFile, bytes); !reason.empty()) {
        std::cerr << outputFile << ": " << reason << '\n';
        return 1;
    }
    return 0;
}
#endif

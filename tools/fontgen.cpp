// Makes the program's default 8x8 font from a console font (PSF1 or PSF2,
// uncompressed) and writes it as a C++ table, one glyph per byte of code
// page 862: ASCII at 0x20..0x7E, the Hebrew letters alef..tav (U+05D0..U+05EA)
// at 0x80..0x9A, and the rest of the code page where the font has the glyph.
// Glyphs are found through the font's unicode table; a character the font
// lacks is left blank.
//
//   ct-fontgen FONT.psf OUT.inc
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Code page 862 above 0x9A: the same as the common DOS code page there.
constexpr std::array<char32_t, 0x100 - 0x9B> UpperCodePage = {
    0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,                          // 9B..9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0..A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8..AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0..B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8..BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0..C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8..CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0..D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8..DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0..E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8..EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0..F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8..FF
};

std::optional<char32_t> CodePoint(int byte) {
    if (byte >= 0x20 && byte <= 0x7E) return static_cast<char32_t>(byte);
    if (byte >= 0x80 && byte <= 0x9A) return static_cast<char32_t>(0x05D0 + (byte - 0x80));
    if (byte >= 0x9B) return UpperCodePage[static_cast<std::size_t>(byte - 0x9B)];
    return std::nullopt;
}

struct Font {
    unsigned glyphs = 0;
    unsigned height = 0;
    unsigned bytesPerGlyph = 0;
    std::size_t glyphStart = 0;
    std::map<char32_t, unsigned> byCodePoint;  // code point -> glyph index
    bool hasTable = false;
};

std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool ParsePsf1(const Bytes& b, Font& font, std::string& error) {
    const unsigned mode = b[2];
    font.height = b[3];
    font.bytesPerGlyph = font.height;
    font.glyphs = (mode & 0x01) ? 512 : 256;
    font.glyphStart = 4;
    const std::size_t tableStart = font.glyphStart + std::size_t{font.glyphs} * font.bytesPerGlyph;
    if (b.size() < tableStart) {
        error = "the PSF1 font is shorter than its glyphs";
        return false;
    }
    if ((mode & 0x06) == 0) return true;
    font.hasTable = true;
    std::size_t at = tableStart;
    for (unsigned glyph = 0; glyph < font.glyphs; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at + 2 > b.size()) {
                error = "the PSF1 unicode table ends early";
                return false;
            }
            const unsigned value = b[at] | (unsigned{b[at + 1]} << 8);
            at += 2;
            if (value == 0xFFFF) break;
            if (value == 0xFFFE) {
                inSequence = true;  // combining sequences: not single characters
                continue;
            }
            if (!inSequence) font.byCodePoint.try_emplace(static_cast<char32_t>(value), glyph);
        }
    }
    return true;
}

bool ParsePsf2(const Bytes& b, Font& font, std::string& error) {
    if (b.size() < 32) {
        error = "the PSF2 header is short";
        return false;
    }
    const std::uint32_t headerSize = Le32(b, 8);
    const std::uint32_t flags = Le32(b, 12);
    font.glyphs = Le32(b, 16);
    font.bytesPerGlyph = Le32(b, 20);
    font.height = Le32(b, 24);
    const std::uint32_t width = Le32(b, 28);
    if (width != 8 || font.bytesPerGlyph != font.height) {
        error = "the PSF2 font is not 8 pixels wide";
        return false;
    }
    font.glyphStart = headerSize;
    const std::size_t tableStart = font.glyphStart + std::size_t{font.glyphs} * font.bytesPerGlyph;
    if (b.size() < tableStart) {
        error = "the PSF2 font is shorter than its glyphs";
        return false;
    }
    if ((flags & 0x01) == 0) return true;
    font.hasTable = true;
    std::size_t at = tableStart;
    for (unsigned glyph = 0; glyph < font.glyphs && at < b.size(); ++glyph) {
        bool inSequence = false;
        while (at < b.size() && b[at] != 0xFF) {
            if (b[at] == 0xFE) {
                inSequence = true;
                ++at;
                continue;
            }
            // One UTF-8 character.
            const std::uint8_t lead = b[at];
            int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
            char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
            ++at;
            for (; extra > 0 && at < b.size(); --extra, ++at) cp = (cp << 6) | (b[at] & 0x3F);
            if (!inSequence) font.byCodePoint.try_emplace(cp, glyph);
        }
        ++at;  // the 0xFF that ends this glyph's entry
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ct-fontgen FONT.psf OUT.inc\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        std::fprintf(stderr, "ct-fontgen: cannot read %s\n", argv[1]);
        return 1;
    }
    Font font;
    std::string error;
    bool ok = false;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        ok = ParsePsf1(b, font, error);
    } else if (b.size() >= 4 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) {
        ok = ParsePsf2(b, font, error);
    } else {
        error = "not a PSF font";
    }
    if (ok && font.height != 8) {
        error = "the font is " + std::to_string(font.height) + " pixels high, not 8";
        ok = false;
    }
    if (ok && !font.hasTable) {
        error = "the font has no unicode table";
        ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "ct-fontgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }

    std::string out;
    out += "// Made by ct-fontgen from the console font; do not edit.\n";
    out += "// One glyph per byte of code page 862, eight rows, leftmost pixel in the high bit.\n";
    out += "inline constexpr std::array<platform::Glyph, 256> DefaultFontGlyphs{{\n";
    int missing = 0;
    for (int byte = 0; byte < 256; ++byte) {
        std::array<std::uint8_t, 8> rows{};
        const std::optional<char32_t> cp = CodePoint(byte);
        if (cp) {
            const auto found = font.byCodePoint.find(*cp);
            if (found != font.byCodePoint.end()) {
                const std::size_t at = font.glyphStart + std::size_t{found->second} * font.bytesPerGlyph;
                for (std::size_t r = 0; r < 8; ++r) rows[r] = b[at + r];
            } else if (*cp != U' ') {
                ++missing;
                if ((byte >= 0x20 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0x9A)) {
                    std::fprintf(stderr, "ct-fontgen: the font lacks U+%04X for byte 0x%02X\n",
                                 static_cast<unsigned>(*cp), static_cast<unsigned>(byte));
                    return 1;
                }
            }
        }
        char line[96];
        std::snprintf(line, sizeof line,
                      "    {{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}},  // 0x%02X\n", rows[0],
                      rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], static_cast<unsigned>(byte));
        out += line;
    }
    out += "}};\n";
    char note[96];
    std::snprintf(note, sizeof note,
                  "// %d characters of the code page above 0x9A are not in the font and stay blank.\n", missing);
    out += note;

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out;
    if (!file) {
        std::fprintf(stderr, "ct-fontgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

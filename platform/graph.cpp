// The graphics surface and its drawing state, start-up, pixels, areas,
// images and default-font text. The line and curve rasterisers are in draw.cpp.
#include "platform/graph.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/font.h"
#include "platform/host.h"
#include "platform/surface_internal.h"

namespace {

// Everything the drawing routines share. Each pixel is one byte holding 0..3, stored row by row at
// index y * 320 + x, so pixel (5, 2) is byte 645. Every writer masks its colour to keep that
// range.
struct GraphState {
    std::array<std::uint8_t, ScreenBytes> pixels{};
    int color = 3;
    LineSettings line{SolidLn, 0xFFFF, NormWidth};
    FillSettings fill{SolidFill, 3};
    TextSettings text{DefaultFont, HorizDir, 1, LeftText, TopText};
    // The current position is relative to the viewport; the origin is added only when text is
    // drawn.
    int cpX = 0;
    int cpY = 0;
    // The viewport corners are absolute screen coordinates, and both corners are inside it.
    ViewPortSettings view{0, 0, ScreenWidth - 1, ScreenHeight - 1, ClipOn};
    // This only counts up, even on a reset, so a reader that compares it with its last value
    // notices the change.
    std::uint64_t generation = 0;
};

GraphState state;
int lastResult = grOk;
// Kept apart from lastResult because GraphResult clears the result, while GraphErrorMsg still
// needs the host's reason afterwards. The next InitGraph clears it.
std::string lastReason;
bool displayOpen = false;

constexpr int MaxTextSize = 10;

// Wraps any integer into 0..3 by its two lowest bits: 4 becomes 0, 7 becomes 3 and -1 becomes 3.
int NormalColor(int color) { return color & 3; }

void ResetDrawingState() {
    state.color = GetMaxColor();
    state.line = {SolidLn, 0xFFFF, NormWidth};
    state.fill = {SolidFill, GetMaxColor()};
    state.text = {DefaultFont, HorizDir, 1, LeftText, TopText};
    state.cpX = 0;
    state.cpY = 0;
    state.view = {0, 0, ScreenWidth - 1, ScreenHeight - 1, ClipOn};
    state.pixels.fill(0);
    ++state.generation;
}

// The painting of one solid colour into an absolute clip box.
void FillAbsolute(const draw::ClipBox& box, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  std::uint8_t color) {
    // Intersecting the rectangle with the box makes the loops run zero times when nothing
    // overlaps: x from -5 to 3 becomes 0 to 3. The index below is not checked again, so the box
    // must lie on the screen, as CurrentClip guarantees.
    const std::int64_t left = std::max(x1, box.left);
    const std::int64_t right = std::min(x2, box.right);
    const std::int64_t top = std::max(y1, box.top);
    const std::int64_t bottom = std::min(y2, box.bottom);
    for (std::int64_t y = top; y <= bottom; ++y) {
        for (std::int64_t x = left; x <= right; ++x) {
            state.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] = color;
        }
    }
}

// EmptyFill paints colour 0 whatever colour is set; any other pattern number paints the plain fill
// colour.
std::uint8_t FillColorNow() {
    return state.fill.pattern == EmptyFill ? std::uint8_t{0} : static_cast<std::uint8_t>(NormalColor(state.fill.color));
}

constexpr std::size_t ImageHeader = 4;

}  // namespace

// --- Shared with draw.cpp ---------------------------------------------------

namespace draw {

// The box stays within the screen whether clipping is on or off, and the unchecked pixel indexing
// elsewhere relies on this. With clipping off, drawing may leave the viewport but not the screen.
ClipBox CurrentClip() {
    ClipBox box{0, 0, ScreenWidth - 1, ScreenHeight - 1};
    if (state.view.clip) {
        box.left = std::max<std::int64_t>(box.left, state.view.x1);
        box.top = std::max<std::int64_t>(box.top, state.view.y1);
        box.right = std::min<std::int64_t>(box.right, state.view.x2);
        box.bottom = std::min<std::int64_t>(box.bottom, state.view.y2);
    }
    return box;
}

// The origin applies even when clipping is off. It is 64 bits wide so that adding any int
// coordinate cannot overflow.
std::int64_t OriginX() { return state.view.x1; }
std::int64_t OriginY() { return state.view.y1; }

// Takes absolute coordinates and drops points outside the box. It does not advance the generation;
// PutPixel, for example, calls Touched itself afterwards.
void PlotAbsolute(const ClipBox& box, std::int64_t x, std::int64_t y, int color) {
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return;
    state.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] = static_cast<std::uint8_t>(NormalColor(color));
}

void Touched() { ++state.generation; }

}  // namespace draw

// --- Start and end ------------------------------------------------------------

void InitGraph(int& driver, int& mode, std::string_view /*path*/) {
    lastReason.clear();
    // The chosen driver and mode are written back into the caller's variables.
    if (driver == 0) {  // detection: this machine has the one mode
        driver = CGA;
        mode = CGAC0;
    }
    // A refused mode leaves the display, the pixels and the drawing state as they were; only the
    // result changes.
    if (driver != CGA || mode != CGAC0) {
        lastResult = grInvalidMode;
        return;
    }
    std::string reason;
    if (!platform::CurrentHost().OpenDisplay(reason)) {
        lastResult = grNotDetected;
        lastReason = reason;
        // Cleared so that a later CloseGraph does not close a display that failed to open.
        displayOpen = false;
        return;
    }
    displayOpen = true;
    lastResult = grOk;
    // Reached only on success, so a failed start keeps the earlier picture and settings.
    ResetDrawingState();
}

// A second call returns grOk, so a caller that wants both to test the code and to pass it to
// GraphErrorMsg must keep it.
int GraphResult() {
    const int result = lastResult;
    lastResult = grOk;
    return result;
}

std::string GraphErrorMsg(int code) {
    switch (code) {
        case grOk:
            return "No error";
        case grNotDetected: {
            std::string text = "Graphics hardware not detected";
            if (!lastReason.empty()) text += " (" + lastReason + ")";
            return text;
        }
        case grInvalidMode:
            return "Invalid graphics mode for selected driver";
        default:
            return "Graphics error (" + std::to_string(code) + ")";
    }
}

// Repeated calls, or a call without a successful InitGraph, do nothing. The pixels and drawing
// state are left alone.
void CloseGraph() {
    if (!displayOpen) return;
    displayOpen = false;
    platform::CurrentHost().CloseDisplay();
}

void GetAspectRatio(int& xasp, int& yasp) {
    xasp = draw::AspectX;
    yasp = draw::AspectY;
}

int GetMaxX() { return ScreenWidth - 1; }
int GetMaxY() { return ScreenHeight - 1; }
int GetMaxColor() { return 3; }

void ResetGraphState() { ResetDrawingState(); }

std::span<const std::uint8_t, ScreenBytes> ScreenPixels() {
    // This is a view of the live surface, not a copy, so later drawing shows through it.
    return std::span<const std::uint8_t, ScreenBytes>(state.pixels);
}

std::uint64_t ScreenGeneration() { return state.generation; }

// --- Drawing state ------------------------------------------------------------

void SetColor(int color) { state.color = NormalColor(color); }
int GetColor() { return state.color; }

void SetLineStyle(int style, unsigned pattern, int thickness) {
    state.line.style = style;
    // Any thickness other than ThickWidth falls back to NormWidth, so 2 becomes 1.
    state.line.thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
    // The named styles ignore the pattern argument; only the default case uses it, cut to 16 bits.
    switch (style) {
        case SolidLn:
            state.line.pattern = 0xFFFF;
            break;
        case DottedLn:
            state.line.pattern = 0xCCCC;
            break;
        case 2:
            state.line.pattern = 0xFC78;
            break;  // centre line
        case DashedLn:
            state.line.pattern = 0xF8F8;
            break;
        default:
            state.line.pattern = pattern & 0xFFFF;
            break;  // the caller's own bits
    }
}

void SetFillStyle(int pattern, int color) {
    state.fill.pattern = pattern;
    state.fill.color = NormalColor(color);
}

void SetTextStyle(int font, int direction, int size) {
    state.text.font = font;
    state.text.direction = direction;
    // The size is kept in 1..10, so 0 becomes 1 and 12 becomes 10; text measures never collapse to
    // zero height.
    state.text.size = std::clamp(size, 1, MaxTextSize);
}

void SetTextJustify(int horiz, int vert) {
    // Each direction is checked by itself: an out-of-range value keeps the former setting without
    // blocking the other one.
    if (horiz >= LeftText && horiz <= RightText) state.text.horiz = horiz;
    if (vert >= BottomText && vert <= TopText) state.text.vert = vert;
}

void MoveTo(int x, int y) {
    state.cpX = x;
    state.cpY = y;
}

int GetX() { return state.cpX; }
int GetY() { return state.cpY; }

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
    // A viewport must lie on the screen with its corners in order; others are refused.
    if (x1 < 0 || y1 < 0 || x2 > GetMaxX() || y2 > GetMaxY() || x1 > x2 || y1 > y2) return;
    state.view = {x1, y1, x2, y2, clip};
    // The position is relative to the viewport, so it returns to the new top left corner. A
    // refused viewport keeps the old position too.
    state.cpX = 0;
    state.cpY = 0;
}

LineSettings GetLineSettings() { return state.line; }
FillSettings GetFillSettings() { return state.fill; }
TextSettings GetTextSettings() { return state.text; }
ViewPortSettings GetViewSettings() { return state.view; }

// --- Areas ------------------------------------------------------------------

void Bar(int x1, int y1, int x2, int y2) {
    // FillAbsolute needs ordered corners; without the swaps a reversed bar would paint nothing.
    // Both corners are painted, so 10..12 covers three columns.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const std::int64_t ox = draw::OriginX();
    const std::int64_t oy = draw::OriginY();
    FillAbsolute(draw::CurrentClip(), ox + x1, oy + y1, ox + x2, oy + y2, FillColorNow());
    draw::Touched();
}

void FloodFill(int x, int y, int border) {
    const draw::ClipBox box = draw::CurrentClip();
    const std::int64_t sx = draw::OriginX() + x;
    const std::int64_t sy = draw::OriginY() + y;
    // A start outside the clip box, or on a border pixel, ends the call without painting or
    // advancing the generation.
    if (sx < box.left || sx > box.right || sy < box.top || sy > box.bottom) return;
    const std::uint8_t edge = static_cast<std::uint8_t>(NormalColor(border));
    const auto at = [](std::int64_t px, std::int64_t py) { return static_cast<std::size_t>(py * ScreenWidth + px); };
    if (state.pixels[at(sx, sy)] == edge) return;

    // Scanline fill with an explicit stack: every run of non-border pixels is
    // marked once, then its neighbours above and below are searched.
    std::vector<bool> seen(ScreenBytes, false);
    // Pixels are collected here and painted only after the search, so the fill colour cannot
    // disturb the border test, even when it equals the border colour.
    std::vector<std::size_t> region;
    std::vector<std::pair<std::int64_t, std::int64_t>> stack{{sx, sy}};
    // The callers check the bounds first, because this indexes both arrays directly. Every colour
    // but the border counts as fillable, not just the colour at the start point.
    const auto open = [&](std::int64_t px, std::int64_t py) {
        return !seen[at(px, py)] && state.pixels[at(px, py)] != edge;
    };
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        // The same run can be pushed from several neighbouring runs; once it has been marked,
        // later entries for it are dropped here.
        if (!open(px, py)) continue;
        std::int64_t left = px;
        while (left > box.left && open(left - 1, py)) --left;
        std::int64_t right = px;
        while (right < box.right && open(right + 1, py)) ++right;
        for (std::int64_t cx = left; cx <= right; ++cx) {
            seen[at(cx, py)] = true;
            region.push_back(at(cx, py));
        }
        // Only the rows directly above and below are searched, over the same columns, so the fill
        // does not leak through diagonal gaps.
        for (const std::int64_t ny : {py - 1, py + 1}) {
            if (ny < box.top || ny > box.bottom) continue;
            bool inRun = false;
            for (std::int64_t cx = left; cx <= right; ++cx) {
                const bool free = open(cx, ny);
                // One seed per run is enough, because popping it widens it to the full run. For
                // columns 10..20 with a border pixel at 15, the seeds are 10 and 16.
                if (free && !inRun) stack.emplace_back(cx, ny);
                inRun = free;
            }
        }
    }
    const std::uint8_t paint = FillColorNow();
    for (const std::size_t i : region) state.pixels[i] = paint;
    draw::Touched();
}

// --- Pixels -----------------------------------------------------------------

void PutPixel(int x, int y, int color) {
    draw::PlotAbsolute(draw::CurrentClip(), draw::OriginX() + x, draw::OriginY() + y, color);
    draw::Touched();
}

// Outside the clip box the answer is 0, which cannot be told apart from a pixel of colour 0.
int GetPixel(int x, int y) {
    const draw::ClipBox box = draw::CurrentClip();
    const std::int64_t ax = draw::OriginX() + x;
    const std::int64_t ay = draw::OriginY() + y;
    if (ax < box.left || ax > box.right || ay < box.top || ay > box.bottom) return 0;
    return state.pixels[static_cast<std::size_t>(ay * ScreenWidth + ax)];
}

// --- Images -----------------------------------------------------------------

unsigned ImageSize(int x1, int y1, int x2, int y2) {
    // Corners may come in either order and both count. Widening before the subtraction avoids
    // overflow for distant corners. From (0, 0) to (15, 9) is 16 by 10 pixels, giving 4 + 160 =
    // 164 bytes.
    const std::int64_t w = (x1 > x2 ? std::int64_t{x1} - x2 : std::int64_t{x2} - x1) + 1;
    const std::int64_t h = (y1 > y2 ? std::int64_t{y1} - y2 : std::int64_t{y2} - y1) + 1;
    if (w > 0xFFFF || h > 0xFFFF) return 0;  // the header holds 16-bit sizes
    const std::int64_t size = std::int64_t{ImageHeader} + w * h;
    if (size > 0xFFFFFFFF) return 0;
    return static_cast<unsigned>(size);
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    const unsigned size = ImageSize(x1, y1, x2, y2);
    if (size == 0 || buffer.size() < size) return;  // refused: never written past its end
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const std::int64_t w = std::int64_t{x2} - x1 + 1;
    const std::int64_t h = std::int64_t{y2} - y1 + 1;
    // Width and height are stored low byte first: a width of 320 becomes 64, 1. PutImage reads
    // them back in the same order.
    buffer[0] = static_cast<std::uint8_t>(w & 0xFF);
    buffer[1] = static_cast<std::uint8_t>(w >> 8);
    buffer[2] = static_cast<std::uint8_t>(h & 0xFF);
    buffer[3] = static_cast<std::uint8_t>(h >> 8);
    std::size_t i = ImageHeader;
    for (std::int64_t row = 0; row < h; ++row) {
        for (std::int64_t col = 0; col < w; ++col) {
            // Reading through GetPixel stores 0 for the parts outside the clip box, so the image
            // keeps its full size.
            buffer[i++] = static_cast<std::uint8_t>(GetPixel(static_cast<int>(x1 + col), static_cast<int>(y1 + row)));
        }
    }
}

void PutImage(int x, int y, std::span<const std::uint8_t> buffer, int op) {
    if (buffer.size() < ImageHeader) return;
    const std::int64_t w = buffer[0] | (std::int64_t{buffer[1]} << 8);
    const std::int64_t h = buffer[2] | (std::int64_t{buffer[3]} << 8);
    // The size comes from the buffer's own header, so it is checked against the real length before
    // any pixel is read. Extra bytes at the end are ignored.
    if (buffer.size() < ImageHeader + static_cast<std::size_t>(w * h)) return;  // refused: too short
    const draw::ClipBox box = draw::CurrentClip();
    const std::int64_t ox = draw::OriginX() + x;
    const std::int64_t oy = draw::OriginY() + y;
    for (std::int64_t row = 0; row < h; ++row) {
        const std::int64_t ay = oy + row;
        if (ay < box.top || ay > box.bottom) continue;
        for (std::int64_t col = 0; col < w; ++col) {
            const std::int64_t ax = ox + col;
            if (ax < box.left || ax > box.right) continue;
            std::uint8_t& pixel = state.pixels[static_cast<std::size_t>(ay * ScreenWidth + ax)];
            // The source index comes from row and col, so skipped rows and columns do not shift
            // the visible rest. The mask keeps the surface within 0..3 whatever the buffer holds.
            const std::uint8_t value = buffer[ImageHeader + static_cast<std::size_t>(row * w + col)] & 3;
            switch (op) {
                case XORPut:
                    // For example 2 ^ 3 gives 1, and putting the same value again gives 1 ^ 3 = 2.
                    pixel = pixel ^ value;
                    break;
                case 2:
                    pixel = pixel | value;
                    break;  // OR
                case 3:
                    pixel = pixel & value;
                    break;  // AND
                case 4:
                    // The complement sets the high bits as well, so the mask is needed: 1 becomes
                    // 2 and 0 becomes 3.
                    pixel = static_cast<std::uint8_t>(~value & 3);
                    break;  // NOT (copy inverted)
                default:
                    pixel = value;
                    break;  // copy
            }
        }
    }
    draw::Touched();
}

// --- Default-font text --------------------------------------------------------

int TextWidth(std::string_view text) {
    // Computed in 64 bits and then capped at the largest int; five characters at size 2 give 80.
    const std::int64_t width = std::int64_t{8} * state.text.size * static_cast<std::int64_t>(text.size());
    return static_cast<int>(std::min<std::int64_t>(width, 0x7FFFFFFF));
}

int TextHeight(std::string_view /*text*/) { return 8 * state.text.size; }

void OutTextXY(int x, int y, std::string_view text) {
    const std::int64_t size = state.text.size;
    const std::int64_t width = std::int64_t{8} * size * static_cast<std::int64_t>(text.size());
    const std::int64_t height = 8 * size;
    std::int64_t left = draw::OriginX() + x;
    std::int64_t top = draw::OriginY() + y;
    // With right or bottom justification the given point lies just past the text. Text 80 pixels
    // wide moves left by 40 when centred and by 80 when right-justified.
    if (state.text.horiz == CenterText) left -= width / 2;
    if (state.text.horiz == RightText) left -= width;
    if (state.text.vert == CenterText) top -= height / 2;
    if (state.text.vert == BottomText) top -= height;

    const draw::ClipBox box = draw::CurrentClip();
    const auto color = static_cast<std::uint8_t>(state.color);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int64_t cellLeft = left + static_cast<std::int64_t>(i) * 8 * size;
        // Skips characters wholly left or right of the box. At size 1, a cell starting at -7 still
        // reaches column 0 and is drawn.
        if (cellLeft > box.right || cellLeft + 8 * size - 1 < box.left) continue;
        const platform::Glyph& glyph = platform::FontGlyph(static_cast<unsigned char>(text[i]));
        for (std::int64_t row = 0; row < 8; ++row) {
            for (std::int64_t col = 0; col < 8; ++col) {
                // Column 0 tests the highest bit. Clear bits paint nothing, so the background
                // shows between the strokes.
                if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> col)) == 0) continue;
                // Each set bit becomes a block of size by size pixels, clipped pixel by pixel, so
                // partly visible characters are cut cleanly.
                FillAbsolute(box, cellLeft + col * size, top + row * size, cellLeft + col * size + size - 1,
                             top + row * size + size - 1, color);
            }
        }
    }
    draw::Touched();
}

void OutText(std::string_view text) {
    OutTextXY(state.cpX, state.cpY, text);
    // With centred or right justification the position stays put, so a second call draws over the
    // same place. The vertical position does not move in any case.
    if (state.text.horiz == LeftText) {
        const std::int64_t moved = std::int64_t{state.cpX} + TextWidth(text);
        // The sum is formed in 64 bits and clamped, so very long text stops at the int limit
        // instead of wrapping.
        state.cpX = static_cast<int>(std::clamp<std::int64_t>(moved, INT32_MIN, INT32_MAX));
    }
}

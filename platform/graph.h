// The graphics surface: 320x200 pixels of palette indices 0..3, and the one
// global drawing state that every routine of the program shares (colour, line
// and fill style, text style and justification, current position, viewport).
//
// Drawing is pure: it knows no window. Hosts read the pixels back through
// ScreenPixels() and show them; tests draw and read pixels with GetPixel().
// Nothing here can write outside the surface or read outside a buffer:
// everything is clipped to the viewport (when clipping is on) and the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr int ScreenBytes = ScreenWidth * ScreenHeight;

// Driver and mode numbers, results.
inline constexpr int CGA = 1;
inline constexpr int CGAC0 = 0;
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidMode = -10;

// Line styles and thicknesses.
inline constexpr int SolidLn = 0;
inline constexpr int DottedLn = 1;
inline constexpr int DashedLn = 3;
inline constexpr int NormWidth = 1;
inline constexpr int ThickWidth = 3;

// Fill patterns.
inline constexpr int EmptyFill = 0;
inline constexpr int SolidFill = 1;

// Text.
inline constexpr int DefaultFont = 0;
inline constexpr int HorizDir = 0;
inline constexpr int LeftText = 0;
inline constexpr int CenterText = 1;
inline constexpr int RightText = 2;
inline constexpr int BottomText = 0;
inline constexpr int TopText = 2;

inline constexpr bool ClipOn = true;

// Start and end. InitGraph asks the installed host to open its display; when
// the host cannot, GraphResult() reports grNotDetected and the surface stays
// unusable. CloseGraph goes back to "text mode" (the host closes its display).
void InitGraph(int& driver, int& mode, std::string_view path);
int GraphResult();  // the result of the last InitGraph; reading it resets it to grOk
std::string GraphErrorMsg(int code);
void CloseGraph();
void GetAspectRatio(int& xasp, int& yasp);  // Xasp / Yasp = 5 / 6: pixels are 1.2 times as tall as wide

int GetMaxX();      // 319
int GetMaxY();      // 199
int GetMaxColor();  // 3

// Drawing state.
void SetColor(int color);
int GetColor();
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int color);
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horiz, int vert);
void MoveTo(int x, int y);
int GetX();
int GetY();
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);

struct LineSettings {
    int style;
    unsigned pattern;
    int thickness;
};
struct FillSettings {
    int pattern;
    int color;
};
struct TextSettings {
    int font;
    int direction;
    int size;
    int horiz;
    int vert;
};
struct ViewPortSettings {
    int x1;
    int y1;
    int x2;
    int y2;
    bool clip;
};
LineSettings GetLineSettings();
FillSettings GetFillSettings();
TextSettings GetTextSettings();
ViewPortSettings GetViewSettings();

// Shapes in the current colour and line style; coordinates relative to the
// viewport. Circle and Arc scale their vertical radius by the aspect ratio;
// angles are degrees counter-clockwise from 3 o'clock.
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void Arc(int x, int y, int startAngle, int endAngle, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);

// Areas.
void Bar(int x1, int y1, int x2, int y2);  // fills with the fill style, no outline
void FloodFill(int x, int y, int border);  // iterative: no recursion depth limit

// Pixels.
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);  // 0 outside the viewport/screen

// Images: a header (width, height) and one byte per pixel. PutImage with
// XORPut combines by exclusive-or, so putting an image twice restores the
// screen; an image partly off the screen or viewport is clipped.
inline constexpr int XORPut = 1;
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
void PutImage(int x, int y, std::span<const std::uint8_t> buffer, int op);

// Default 8x8 font (ASCII and the Hebrew letters of code page 862),
// magnification 1..3, drawn with the current justification.
void OutTextXY(int x, int y, std::string_view text);
void OutText(std::string_view text);    // at the current position, which moves on (left justification)
int TextWidth(std::string_view text);   // 8 * magnification * length
int TextHeight(std::string_view text);  // 8 * magnification

// For hosts and tests: the pixels, rows from top to bottom, and a counter
// that changes whenever a pixel may have changed (hosts present only then).
std::span<const std::uint8_t, ScreenBytes> ScreenPixels();
std::uint64_t ScreenGeneration();
// Puts the whole drawing state back to what InitGraph sets (tests use it).
void ResetGraphState();

// Graphics start-up and the small screen helpers every page uses.
#pragma once

#include <cstdint>
#include <string>

// Xasp / Yasp of the graphics mode, stored by StartGraphics.
extern double AspectRatio;

void StartGraphics(double& aspect);              // enters graphics or ends the program with exit code 1
void ClearScreen();                              // leaves the fill style (empty, current colour)
void ClearArea(int x1, int y1, int x2, int y2);  // leaves the fill style (empty, 3)
void ClearBottomBar();                           // ClearArea over (0, 170)-(319, 199)
void Beep();                                     // 400 Hz for 100 ms
std::string IntToStr(std::int32_t n);

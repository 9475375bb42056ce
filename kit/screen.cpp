// Graphics start-up and the small screen helpers every page uses.
#include "kit/screen.h"

#include "platform/graph.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "platform/timer.h"

// 1 until StartGraphics has measured the mode.
double AspectRatio = 1.0;

void StartGraphics(double& aspect) {
    int driver = CGA;
    int mode = CGAC0;
    InitGraph(driver, mode, "");
    const int result = GraphResult();
    if (result != grOk) {
        ConsoleWriteLine("Graphics error:" + GraphErrorMsg(result));
        Halt(1);
    }
    int xasp = 0;
    int yasp = 0;
    GetAspectRatio(xasp, yasp);
    if (yasp != 0) aspect = static_cast<double>(xasp) / static_cast<double>(yasp);
}

void ClearScreen() {
    // The empty pattern paints the background, whatever the colour.
    SetFillStyle(EmptyFill, GetColor());
    Bar(0, 0, GetMaxX(), GetMaxY());
}

void ClearArea(int x1, int y1, int x2, int y2) {
    SetFillStyle(EmptyFill, 3);
    Bar(x1, y1, x2, y2);
}

void ClearBottomBar() { ClearArea(0, 170, 319, 199); }

void Beep() {
    Sound(400);
    Delay(100);
    NoSound();
}

std::string IntToStr(std::int32_t n) { return std::to_string(n); }

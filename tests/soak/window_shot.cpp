// window_shot: the tests' eyes and hands on a real X screen.
//
//   window_shot snap OUT.ppm
//       the whole screen as a binary PPM
//   window_shot compare SCREEN.ppm SHOT.bin X Y W H [FIRST_ROW LAST_ROW]
//       the window at X,Y of W x H pixels shows the 320x200 picture as a 4:3
//       picture as large as fits, centred; the colour at the centre of every
//       picture pixel's rectangle must be the palette colour of that pixel in
//       SHOT.bin (the replay host's 64,000-byte shot). Only the picture rows
//       FIRST_ROW..LAST_ROW when given. Exit 0 when all agree, 1 otherwise,
//       with the first disagreements on standard output.
//   window_shot count SCREEN.ppm X Y W H FIRST_ROW LAST_ROW
//       how many picture pixels of those rows show colours 0, 1, 2, 3 and
//       something else
//   window_shot close WINDOW
//       asks the window to close, as a desktop's close button does
//       (WM_DELETE_WINDOW)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;
// Black, light green, light red, yellow.
constexpr std::array<std::uint32_t, 4> Palette{0x000000U, 0x55FF55U, 0xFF5555U, 0xFFFF55U};
// A sample a little off a palette colour still counts as it (rounding of the smooth pass).
constexpr int Tolerance = 16;

struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFU;
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
};

int Snap(const char* file) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fputs("window_shot: no X display\n", stderr);
        return 2;
    }
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    XImage* image =
        XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fputs("window_shot: cannot read the screen\n", stderr);
        return 2;
    }
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << a.width << ' ' << a.height << "\n255\n";
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const char bytes[3] = {static_cast<char>((p >> 16) & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                                   static_cast<char>(p & 0xFF)};
            out.write(bytes, 3);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(d);
    return out ? 0 : 2;
}

bool ReadPpm(const char* file, Screen& screen) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> screen.width >> screen.height >> maxValue;
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || screen.width <= 0 || screen.height <= 0) return false;
    screen.rgb.resize(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height) * 3);
    in.read(reinterpret_cast<char*>(screen.rgb.data()), static_cast<std::streamsize>(screen.rgb.size()));
    return static_cast<bool>(in);
}

// The palette index a screen colour stands for, or -1.
int PaletteIndex(std::uint32_t colour) {
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        bool near = true;
        for (int shift : {16, 8, 0}) {
            const int a = static_cast<int>((colour >> shift) & 0xFF);
            const int b = static_cast<int>((Palette[i] >> shift) & 0xFF);
            if (std::abs(a - b) > Tolerance) near = false;
        }
        if (near) return static_cast<int>(i);
    }
    return -1;
}

// Where the centre of picture pixel (px, py) lands on the screen, for a
// window at (x, y) of w x h: the picture is 4:3, as large as fits, centred.
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    void Fit(int wx, int wy, int ww, int wh) {
        if (static_cast<long>(ww) * 3 >= static_cast<long>(wh) * 4) {
            h = wh;
            w = (wh * 4 + 1) / 3;
        } else {
            w = ww;
            h = (ww * 3 + 2) / 4;
        }
        x = wx + (ww - w) / 2;
        y = wy + (wh - h) / 2;
    }
    int CentreX(int px) const { return x + static_cast<int>((px + 0.5) * w / PictureWidth); }
    int CentreY(int py) const { return y + static_cast<int>((py + 0.5) * h / PictureHeight); }
};

bool ParseInts(char** args, int count, int* values) {
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const long v = std::strtol(args[i], &end, 10);
        if (end == args[i] || *end != '\0') return false;
        values[i] = static_cast<int>(v);
    }
    return true;
}

int Compare(const char* ppm, const char* bin, const int* geometry, int firstRow, int lastRow) {
    Screen screen;
    if (!ReadPpm(ppm, screen)) {
        std::fprintf(stderr, "window_shot: cannot read %s\n", ppm);
        return 2;
    }
    std::ifstream in(bin, std::ios::binary);
    const std::vector<char> shot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (shot.size() != static_cast<std::size_t>(PictureWidth * PictureHeight)) {
        std::fprintf(stderr, "window_shot: %s is not a 64,000-byte shot\n", bin);
        return 2;
    }
    Placement place;
    place.Fit(geometry[0], geometry[1], geometry[2], geometry[3]);
    long wrong = 0;
    for (int py = firstRow; py <= lastRow; ++py) {
        for (int px = 0; px < PictureWidth; ++px) {
            const int expected = shot[static_cast<std::size_t>(py * PictureWidth + px)] & 3;
            const std::uint32_t seen = screen.At(place.CentreX(px), place.CentreY(py));
            if (PaletteIndex(seen) == expected) continue;
            if (++wrong <= 10) {
                std::printf("picture pixel (%d, %d) at screen (%d, %d): %06X, not colour %d (%06X)\n", px, py,
                            place.CentreX(px), place.CentreY(py), seen, expected,
                            Palette[static_cast<std::size_t>(expected)]);
            }
        }
    }
    if (wrong > 0) {
        std::printf("%ld of %d picture pixels differ\n", wrong, (lastRow - firstRow + 1) * PictureWidth);
        return 1;
    }
    return 0;
}

int Count(const char* ppm, const int* geometry, int firstRow, int lastRow) {
    Screen screen;
    if (!ReadPpm(ppm, screen)) {
        std::fprintf(stderr, "window_shot: cannot read %s\n", ppm);
        return 2;
    }
    Placement place;
    place.Fit(geometry[0], geometry[1], geometry[2], geometry[3]);
    std::array<long, 5> counts{};
    for (int py = firstRow; py <= lastRow; ++py) {
        for (int px = 0; px < PictureWidth; ++px) {
            const int index = PaletteIndex(screen.At(place.CentreX(px), place.CentreY(py)));
            ++counts[index < 0 ? 4 : static_cast<std::size_t>(index)];
        }
    }
    std::printf("%ld %ld %ld %ld %ld\n", counts[0], counts[1], counts[2], counts[3], counts[4]);
    return 0;
}

int Close(const char* window) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 2;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = std::strtoul(window, nullptr, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}

int Usage() {
    std::fputs(
        "usage: window_shot snap OUT.ppm\n"
        "       window_shot compare SCREEN.ppm SHOT.bin X Y W H [FIRST_ROW LAST_ROW]\n"
        "       window_shot count SCREEN.ppm X Y W H FIRST_ROW LAST_ROW\n"
        "       window_shot close WINDOW\n",
        stderr);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view mode = argv[1];
    if (mode == "snap" && argc == 3) return Snap(argv[2]);
    if (mode == "close" && argc == 3) return Close(argv[2]);
    if (mode == "compare" && (argc == 8 || argc == 10)) {
        int numbers[6] = {0, 0, 0, 0, 0, PictureHeight - 1};
        if (!ParseInts(argv + 4, argc - 4, numbers)) return Usage();
        if (numbers[4] < 0 || numbers[5] >= PictureHeight || numbers[4] > numbers[5]) return Usage();
        return Compare(argv[2], argv[3], numbers, numbers[4], numbers[5]);
    }
    if (mode == "count" && argc == 9) {
        int numbers[6] = {};
        if (!ParseInts(argv + 3, 6, numbers)) return Usage();
        if (numbers[4] < 0 || numbers[5] >= PictureHeight || numbers[4] > numbers[5]) return Usage();
        return Count(argv[2], numbers, numbers[4], numbers[5]);
    }
    return Usage();
}

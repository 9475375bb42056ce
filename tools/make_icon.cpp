// Makes the desktop icon from a screen shot of the tutorial: crops the
// clock's square out of a 64,000-byte shot (one palette index a pixel),
// scales it to an N x N picture as the 4:3 monitor shows it (each pixel 1.2
// times as tall as wide), averaging the pixels each icon pixel covers, and
// writes an RGBA PNG whose background is transparent.
//
//   ct-make-icon SHOT.bin X1 Y1 X2 Y2 SIZE OUT.png
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/palette.h"

namespace {

constexpr int Width = 320;
constexpr int Height = 200;
constexpr double PixelAspect = 1.2;  // a pixel's height over its width on the screen

struct Rgb {
    double r, g, b;
};

bool WritePng(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y) {
            png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size) * 4);
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    // maskable: a full square for launchers that cut their own shape (a
    // circle, a rounded square) out of it: the dark ground everywhere and the
    // clock within the middle circle that every such shape keeps.
    const bool maskable = argc == 9 && std::string_view(argv[8]) == "maskable";
    if (argc != 8 && !maskable) {
        std::fprintf(stderr, "usage: ct-make-icon SHOT.bin X1 Y1 X2 Y2 SIZE OUT.png [maskable]\n");
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> shot{std::istreambuf_iterator<char>(in), {}};
    if (shot.size() != static_cast<std::size_t>(Width * Height)) {
        std::fprintf(stderr, "ct-make-icon: %s is not a 64,000-byte shot\n", argv[1]);
        return 1;
    }
    const int x1 = std::atoi(argv[2]), y1 = std::atoi(argv[3]);
    const int x2 = std::atoi(argv[4]), y2 = std::atoi(argv[5]);
    const int size = std::atoi(argv[6]);
    if (x1 < 0 || y1 < 0 || x2 >= Width || y2 >= Height || x2 < x1 || y2 < y1 || size < 1 || size > 1024) {
        std::fprintf(stderr, "ct-make-icon: bad crop or size\n");
        return 64;
    }
    // The crop as it looks on the screen, centred in a square.
    const double cropW = x2 - x1 + 1;
    const double cropH = (y2 - y1 + 1) * PixelAspect;
    constexpr double SafeZone = 0.72;  // of the side: the clock within the circle of 80 % (radius 40 %)
    const double side = std::max(cropW, cropH) / (maskable ? SafeZone : 1.0);
    const double left = x1 - (side - cropW) / 2;  // in source pixels
    const double top = y1 - (side - cropH) / 2 / PixelAspect;
    const double step = side / size;  // source widths per icon pixel
    constexpr int Samples = 8;

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int oy = 0; oy < size; ++oy) {
        for (int ox = 0; ox < size; ++ox) {
            double r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double fx = left + (ox + (sx + 0.5) / Samples) * step;
                    const double fy = top + (oy + (sy + 0.5) / Samples) * step / PixelAspect;
                    const int px = static_cast<int>(std::floor(fx));
                    const int py = static_cast<int>(std::floor(fy));
                    if (px < x1 || px > x2 || py < y1 || py > y2) continue;
                    const int index = shot[static_cast<std::size_t>(py * Width + px)] & 3;
                    if (index == 0) continue;
                    r += platform::Palette[static_cast<std::size_t>(index)].r;
                    g += platform::Palette[static_cast<std::size_t>(index)].g;
                    b += platform::Palette[static_cast<std::size_t>(index)].b;
                    cover += 1;
                }
            }
            std::uint8_t* out =
                rgba.data() +
                (static_cast<std::size_t>(oy) * static_cast<std::size_t>(size) + static_cast<std::size_t>(ox)) * 4;
            // A dark disc behind the face, so that the clock reads on light panels too.
            const double lit = cover / (Samples * Samples);
            const double cx = (ox + 0.5) / size - 0.5, cy = (oy + 0.5) / size - 0.5;
            const bool inDisc = maskable || cx * cx + cy * cy <= 0.25;
            const Rgb mean = cover > 0 ? Rgb{r / cover, g / cover, b / cover} : Rgb{0, 0, 0};
            constexpr Rgb Back{24, 24, 40};
            const auto channel = [&](double fore, double back) {
                const double v = inDisc ? back * (1 - lit) + fore * lit : fore;
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
            };
            out[0] = channel(mean.r, Back.r);
            out[1] = channel(mean.g, Back.g);
            out[2] = channel(mean.b, Back.b);
            out[3] = static_cast<std::uint8_t>(std::lround((inDisc ? 1.0 : lit) * 255));
        }
    }
    if (!WritePng(argv[7], size, rgba)) {
        std::fprintf(stderr, "ct-make-icon: cannot write %s\n", argv[7]);
        return 1;
    }
    return 0;
}

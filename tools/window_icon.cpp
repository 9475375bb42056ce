// Makes the window's icon from the desktop icon: reads a square PNG and
// writes its pixels as a C++ table of 0xAARRGGBB words for the window host.
//
//   ct-window-icon ICON.png OUT.inc
#include <png.h>

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ct-window-icon ICON.png OUT.inc\n");
        return 64;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
        std::fprintf(stderr, "ct-window-icon: %s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    if (image.width != image.height || image.width == 0 || image.width > 256) {
        std::fprintf(stderr, "ct-window-icon: %s is not a square icon of at most 256 pixels\n", argv[1]);
        png_image_free(&image);
        return 1;
    }
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "ct-window-icon: %s: %s\n", argv[1], image.message);
        return 1;
    }
    std::ofstream out(argv[2]);
    const unsigned size = image.width;
    out << "// Made by ct-window-icon from " << argv[1] << "; do not edit.\n";
    out << "inline constexpr int WindowIconSize = " << size << ";\n";
    out << "inline constexpr std::array<std::uint32_t, " << size * size << "> WindowIconPixels{\n";
    char word[16];
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned long argb = (static_cast<unsigned long>(rgba[i + 3]) << 24) |
                                   (static_cast<unsigned long>(rgba[i]) << 16) |
                                   (static_cast<unsigned long>(rgba[i + 1]) << 8) | rgba[i + 2];
        std::snprintf(word, sizeof word, "0x%08lXU,", argb);
        out << word << ((i / 4) % 8 == 7 ? "\n" : " ");
    }
    out << "};\n";
    return out ? 0 : 1;
}

// Writing screen shots: raw palette indices, or an indexed PNG through libpng.
#include "platform/replay/replay_shots.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/palette.h"

namespace replay {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through a callback; it must not return, so it jumps
// back to the setjmp in WritePng with the message kept here.
struct PngError {
    std::string message;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    if (error != nullptr) error->message = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Kept apart from everything with a destructor, because of the setjmp.
bool WritePngRows(std::FILE* file, const std::vector<png_bytep>& rows, PngError& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (png == nullptr) {
        error.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error.message = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 2, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, platform::Palette.size()> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = png_color{platform::Palette[i].r, platform::Palette[i].g, platform::Palette[i].b};
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    png_set_packing(png);  // one index a byte in, four pixels a byte out
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteShot(const std::filesystem::path& path, std::span<const std::uint8_t, ScreenBytes> pixels,
               std::string& reason) {
    // Indices outside the palette cannot be in a PNG of four colours.
    std::vector<std::uint8_t> indices(pixels.begin(), pixels.end());
    for (std::uint8_t& p : indices) p &= 3U;

    // The last part of the name is never followed as a link, and nothing it
    // opens can make it wait (a FIFO); only a regular file is written.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        reason = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = "it is not a regular file";
        return false;
    }
    File file(::fdopen(fd, "wb"));
    if (!file) {
        reason = std::strerror(errno);
        ::close(fd);
        return false;
    }
    bool ok = false;
    if (path.extension() == ".png") {
        std::vector<png_bytep> rows(ScreenHeight);
        for (int y = 0; y < ScreenHeight; ++y) {
            rows[static_cast<std::size_t>(y)] = indices.data() + static_cast<std::size_t>(y) * ScreenWidth;
        }
        PngError error;
        ok = WritePngRows(file.get(), rows, error);
        if (!ok) reason = error.message;
    } else {
        ok = std::fwrite(indices.data(), 1, indices.size(), file.get()) == indices.size();
        if (!ok) reason = std::strerror(errno);
    }
    if (std::fclose(file.release()) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    return ok;
}

}  // namespace replay

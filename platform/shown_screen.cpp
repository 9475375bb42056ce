// The changed box: a row that compares equal as a whole is passed over;
// in the others the first and last differing columns are found.
#include "platform/shown_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/graph.h"

namespace platform {

ShownScreen::ShownScreen() : held_(ScreenBytes) {}

bool ShownScreen::MayHaveChanged() const { return !holding_ || ScreenGeneration() != generation_; }

std::optional<ScreenBox> ShownScreen::TakeChanges() {
    generation_ = ScreenGeneration();
    const auto pixels = ScreenPixels();
    ScreenBox box{ScreenWidth, ScreenHeight, -1, -1};
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::uint8_t* now = pixels.data() + static_cast<std::ptrdiff_t>(y) * ScreenWidth;
        const std::uint8_t* held = held_.data() + static_cast<std::ptrdiff_t>(y) * ScreenWidth;
        int first = 0;
        int last = ScreenWidth - 1;
        if (holding_) {
            if (std::memcmp(now, held, ScreenWidth) == 0) continue;
            while (now[first] == held[first]) ++first;
            while (now[last] == held[last]) --last;
        }
        box.top = std::min(box.top, y);
        box.bottom = y;
        box.left = std::min(box.left, first);
        box.right = std::max(box.right, last);
    }
    if (box.bottom < 0) return std::nullopt;
    // Columns outside left..right are the same in every row: whole rows can be kept.
    std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(box.top) * ScreenWidth,
              pixels.begin() + static_cast<std::ptrdiff_t>(box.bottom + 1) * ScreenWidth,
              held_.begin() + static_cast<std::ptrdiff_t>(box.top) * ScreenWidth);
    holding_ = true;
    return box;
}

void ShownScreen::Forget() { holding_ = false; }

}  // namespace platform

// What a host's display shows of the screen, and the box of pixels that
// changed since: the scan that every host which shows the screen shares.
// A host keeps one ShownScreen beside its display; when it presents, it asks
// for the changed box and sends only that part of ScreenPixels() on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Inclusive screen coordinates.
struct ScreenBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    friend constexpr bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

class ShownScreen {
public:
    ShownScreen();

    // Pixels may have been drawn since the last TakeChanges (the screen's
    // generation moved on), or the display shows nothing yet: worth a present.
    bool MayHaveChanged() const;

    // The box around the pixels that differ from those the display shows (the
    // whole screen the first time and after Forget); from now on the display
    // counts as showing them. Nothing when no pixel differs.
    std::optional<ScreenBox> TakeChanges();

    // The display lost its picture (a new texture, a closed window).
    void Forget();

private:
    std::vector<std::uint8_t> held_;  // the palette indices the display shows
    bool holding_ = false;            // held_ is what the display shows
    std::uint64_t generation_ = 0;    // the screen's generation at the last TakeChanges
};

}  // namespace platform

// Screen shots of the replay host: the 320x200 palette indices as an indexed
// PNG in the four palette colours, or as 64,000 raw bytes (.bin), rows from
// top to bottom.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/graph.h"

namespace replay {

// Writes the pixels to path, as PNG when its name ends in .png and raw bytes
// otherwise. false with a reason when the file cannot be written; a link or
// anything but a regular file at path is not written through.
bool WriteShot(const std::filesystem::path& path, std::span<const std::uint8_t, ScreenBytes> pixels,
               std::string& reason);

}  // namespace replay

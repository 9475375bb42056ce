// The timing service.
#pragma once

void Delay(unsigned ms);  // waits ms milliseconds; the host presents the screen meanwhile

#include <cstdint>

// Milliseconds since the program started, as the host counts them (virtual
// time in replays); reading it changes nothing the host traces.
std::uint64_t ElapsedMs();

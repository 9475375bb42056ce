// Delay: the host decides how time passes (real time, or virtual time in replays and tests).
#include "platform/timer.h"

#include "platform/host.h"

void Delay(unsigned ms) { platform::CurrentHost().Wait(ms); }

std::uint64_t ElapsedMs() { return platform::CurrentHost().NowMs(); }

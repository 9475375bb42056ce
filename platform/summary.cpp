/*
 * Passes the installed composer the recorded end time, or the host's clock while none is recorded.
 */
#include "platform/summary.h"

#include <optional>

#include "platform/host.h"

namespace platform {
namespace {

SummaryComposer installed = nullptr;
std::optional<std::uint64_t> endedAt;

}  // namespace

void SetSummaryComposer(SummaryComposer composer) {
    installed = composer;
    // A leftover end time would freeze the new composer's clock.
    endedAt.reset();
}

void SessionEnded(std::uint64_t nowMs) { endedAt = nowMs; }

std::string SessionSummary(SummaryForm form) {
    if (installed == nullptr) return {};
    // Once an end time is set, the host is not called.
    return installed(form, endedAt ? *endedAt : CurrentHost().NowMs());
}

}  // namespace platform

// The session's summary for the grown-ups: the program gives the platform a
// function that composes it; a host that writes one (a file at the end, the
// browser's closing screen) asks for it when the program ends.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class SummaryForm {
    Text,  // UTF-8 text for people
    Json,  // one JSON object a line, a question each
};

// nowMs: the program's time (ElapsedMs) at the moment of the summary.
using SummaryComposer = std::string (*)(SummaryForm form, std::uint64_t nowMs);

void SetSummaryComposer(SummaryComposer composer);
// The program ends (Halt): a summary asked for later, as the process exits
// and its host is gone, counts the time up to here.
void SessionEnded(std::uint64_t nowMs);
// Empty until the program has set a composer.
std::string SessionSummary(SummaryForm form);

}  // namespace platform

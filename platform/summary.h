// The session's summary for the grown-ups: the program gives the platform a
// function that composes it; a host that writes one (a file at the end, the
// browser's closing screen) asks for it when the program ends.
#pragma once

#include <string>

namespace platform {

enum class SummaryForm {
    Text,  // UTF-8 text for people
    Json,  // one JSON object a line, a question each
};

using SummaryComposer = std::string (*)(SummaryForm form);

void SetSummaryComposer(SummaryComposer composer);
// Empty until the program has set a composer.
std::string SessionSummary(SummaryForm form);

}  // namespace platform

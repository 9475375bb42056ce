// The session's summary for the teacher and the parent, composed from the
// tally (store/tally.h): the pupil's name, a row per topic visited (the
// questions, right at the first try, after a second try, not yet, the time),
// and each question not right at the first try with the pupil's answers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/summary.h"

// UTF-8 Hebrew text, a line each, for people.
std::string SummaryText(std::uint64_t nowMs);
// One JSON object a line, one for each question asked.
std::string SummaryJson();
// Either, now: what the program gives the platform for its hosts.
std::string ComposeSummary(platform::SummaryForm form, std::uint64_t nowMs);

// The pupil's name as UTF-8 in reading order, from the name the greeting
// stored (code page 862, display order, blanks in front).
std::string NameInUtf8(const std::string& stored);

// The session's summary written to a file when the program ends (the window
// program's and the replay host's --summary): a new file only, as a
// recording, never over an existing one; every write is checked.
#pragma once

#include <string>
#include <string_view>

#include "platform/summary.h"

namespace replay {

// Makes path ("-": standard output) a new file that receives the summary in
// the given form when the program ends. false with the reason, in words to
// follow the file's name, when it cannot be made. program: its name for the
// console line of a write that fails at the end (the program then ends with
// exit code 64 whatever its own).
bool WriteSummaryAtEnd(std::string_view path, platform::SummaryForm form, std::string_view program,
                       std::string& reason);

}  // namespace replay

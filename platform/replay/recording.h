// Recording a session: one call puts a recorder (recorder.h) in front of a
// host, so that any host that reads a pupil's keys can record them.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/replay/recorder.h"

namespace replay {

// Makes path a new recording and installs a recorder in front of inner as
// the program's host. The file must not be there yet: it is made new,
// without following a symbolic link, and never replaces anything (another
// file, a second session's recording, a FIFO or a device). false with the
// reason, in words to follow the file's name, when it cannot be made.
// program: the program's name and version (the recording's first note);
// settings: the session's, for the recording's head.
bool StartRecording(platform::Host& inner, std::string_view path, std::string_view program,
                    const RecordedSettings& settings, std::string& reason);

// Makes path a new file for writing, as a recording is made (never over
// anything, no link followed, nothing that can make it wait): its descriptor,
// or -1 with the reason in words to follow the file's name.
int OpenNewFile(std::string_view path, std::string& reason);

}  // namespace replay

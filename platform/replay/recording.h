// Recording a session: one call puts a recorder (recorder.h) in front of a
// host, so that any host that reads a pupil's keys can record them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/replay/recorder.h"

namespace replay {

// Makes path a new file for writing, as a recording is made (below): never
// over anything that is there, never through a link. The file, every write
// and the close checked; or nothing, with the reason in words to follow the
// file's name. The session's summary files are made so too.
std::unique_ptr<RecordingOutput> NewOutputFile(std::string_view path, std::string& reason);

// Makes path a new recording and installs a recorder in front of inner as
// the program's host. The file must not be there yet: it is made new,
// without following a symbolic link, and never replaces anything (another
// file, a second session's recording, a FIFO or a device). false with the
// reason, in words to follow the file's name, when it cannot be made.
// program: the program's name and version (the recording's first note);
// settings: the session's, for the recording's head.
bool StartRecording(platform::Host& inner, std::string_view path, std::string_view program,
                    const RecordedSettings& settings, std::string& reason);

}  // namespace replay

// The workings of the lesson text tool (ct-lesson-text), as a library for the
// tool's main, its tests and its fuzz target.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "store/lesson_limits.h"

// The largest source or layout file the tool reads (16 MiB).
inline constexpr std::size_t LessonToolMaxInputBytes = LessonFileMaxBytes;

// Builds the lesson file's bytes from the source and the layout table; the
// number of problems found (then output is left empty). Problems are written
// to messages, when it is not null, as "file:line: reason".
int BuildLessonFile(const std::string& sourceFile, std::string sourceData, const std::string& layoutFile,
                    const std::string& layoutData, std::string& output, std::ostream* messages);

// Reads a whole regular file of at most LessonToolMaxInputBytes into data
// without ever blocking on it (platform/file_read.h); "" when it did, or the
// reason it did not ("is a folder", "is not a regular file (a FIFO)", ...).
std::string ReadInputFile(const std::string& path, std::string& data);

// Writes bytes to path through path + ".new", renamed over path at the end;
// "" when it did, or the reason it did not. path must be a regular file or
// absent: anything else there (a device, a FIFO, a folder, a symbolic link)
// is refused and left as it is. The .new file never stays behind, and path
// is never left partly written.
std::string WriteOutputFile(const std::string& path, const std::string& bytes);

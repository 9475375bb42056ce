// The limits of the lesson text, shared by the program's store and the
// lesson text tool that writes tikoda.txt.
#pragma once

#include <cstddef>

#include "platform/file_read.h"

inline constexpr int LessonLineCount = 461;  // lines 1..461
inline constexpr int LessonLineMax = 80;     // bytes of text a line keeps
// The largest lesson file read, the house limit of a file from outside
// (16 MiB); a larger one, or one that grows past it while read, is the
// error EFBIG.
inline constexpr std::size_t LessonFileMaxBytes = platform::FileReadMaxBytes;

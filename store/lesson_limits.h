// The limits of the lesson text, shared by the program's store and the
// lesson text tool that writes tikoda.txt.
#pragma once

inline constexpr int LessonLineCount = 461;  // lines 1..461
inline constexpr int LessonLineMax = 80;     // bytes of text a line keeps
// The largest lesson file read (16 MiB); a larger one, or one that grows
// past it while read, is the error EFBIG.
inline constexpr long LessonFileMaxBytes = 16L * 1024 * 1024;

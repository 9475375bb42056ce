// The lesson text store: every line of the tutorial's prose, read once from
// tikoda.txt (code page 862, display order) before graphics start.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int LessonLineCount = 461;
inline constexpr int LessonLineMax = 80;
// The largest lesson file read (16 MiB); a larger one, or one that grows
// past it while read, is the error EFBIG.
inline constexpr long LessonFileMaxBytes = 16L * 1024 * 1024;

// Slots 1..461; slot 0 is never used.
using LessonStore = std::array<std::string, LessonLineCount + 1>;
extern LessonStore LessonLines;

// The pupil's name as the greeting page stored it (one blank until then).
extern std::string PupilName;

// Reads the file into the store; 0, or the operating system's error code
// when the file cannot be opened or read: EISDIR for a folder, ENXIO for a
// FIFO, device or socket. Fills nothing outside 1..461.
int ReadLessonText(std::string_view fileName, LessonStore& store, int recordLimit);
// The same from bytes already in memory (the fuzzer and the tests use it).
void ParseLessonText(std::string_view data, LessonStore& store, int recordLimit);
// Reads the file or ends the program with the run-time error of the failure.
void LoadLessonText(std::string_view fileName, LessonStore& store, int recordLimit);

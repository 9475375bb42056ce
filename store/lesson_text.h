// The lesson text store: every line of the tutorial's prose, read once from
// tikoda.txt (code page 862, display order) before graphics start.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "store/lesson_limits.h"

// Slots 1..461; slot 0 is never used.
using LessonStore = std::array<std::string, LessonLineCount + 1>;
extern LessonStore LessonLines;

// Line n of the lesson text (an empty text for numbers outside 1..461).
inline const std::string& LessonText(int line) {
    static const std::string none;
    if (line < 1 || line > LessonLineCount) return none;
    return LessonLines[static_cast<std::size_t>(line)];
}

// Reads the file into the store; 0, or the operating system's error code
// when the file cannot be opened or read: EISDIR for a folder, ENXIO for a
// FIFO, device or socket. Fills nothing outside 1..461.
int ReadLessonText(std::string_view fileName, LessonStore& store, int recordLimit);
// The same from bytes already in memory (the fuzzer and the tests use it).
void ParseLessonText(std::string_view data, LessonStore& store, int recordLimit);
// Reads the file or ends the program with the run-time error of the failure.
void LoadLessonText(std::string_view fileName, LessonStore& store, int recordLimit);

// The page table of the sequencer: the procedure behind each page number.
#pragma once

#include <array>

#include "lessons/page_exit.h"

using PageProc = void (*)(PageExit& exit);

inline constexpr int FirstLessonPage = 2;
inline constexpr int LastLessonPage = 23;
inline constexpr int EndOfTutorialPage = 30;

// The lesson pages 2..23 (index 0 and 1 are the greeting and the contents
// page, which the sequencer calls itself).
extern const std::array<PageProc, LastLessonPage + 1> LessonPages;

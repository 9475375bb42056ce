// The session's tally, for the summary a teacher or parent reads: each
// question asked (its page, its kind, what it asked, each try's answer, the
// hint shown after the first, how it ended), the pages seen and the time on
// each. Kept for this session only; filled by the answer checks and the
// sequencer; it draws, plays and traces nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

enum class Kind : std::uint8_t { SetClock, ReadClock, TypeAsked, Digit };

enum class Outcome : std::uint8_t {
    Open,         // the session ended during the question
    RightFirst,   // right at the first try
    RightSecond,  // right at the second
    WrongTwice,   // wrong at both tries (the page then shows the answer)
    AnswerShown,  // the pupil asked for the answer (ת)
    Explained,    // the pupil asked for the explanation (ה)
    Skipped,      // the space bar, or another key that ends the question
};

struct Question {
    int page = 0;
    Kind kind = Kind::TypeAsked;
    std::string asked;                 // the target: "7:00", "19:00", "2:00:02", "3"
    std::vector<std::string> answers;  // each try's answer, as the pupil gave it
    std::string hint;                  // the misreading the hint named after the first try ("" for none)
    Outcome outcome = Outcome::Open;
};

inline constexpr int PageCount = 24;  // pages 0..23

// A new session at the program's start: nothing asked, nothing seen.
void Reset(std::uint64_t nowMs);
// The sequencer shows a page; the time since the last one counts to that one.
void PageShown(int page, std::uint64_t nowMs);

// An answer check begins, ends a try, shows a hint and ends.
void QuestionAsked(Kind kind, std::string asked);
void TryAnswered(std::string answer);
void HintShown(std::string_view misreading);
void QuestionEnded(Outcome outcome);

const std::vector<Question>& Questions();
bool PageSeen(int page);
// The time spent on a page, the page showing now counted up to nowMs.
std::uint64_t TimeOnPage(int page, std::uint64_t nowMs);
// The page showing now (-1 before the first).
int CurrentPage();

}  // namespace tally

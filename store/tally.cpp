/*
 * Keeps one session's record in file-level state. PageShown books the elapsed time to the page
 * before and starts the next, while QuestionAsked appends a record that the later calls fill in
 * through questions.back(). Those calls do nothing once QuestionEnded or another PageShown has
 * closed the question.
 */
#include "store/tally.h"

#include <array>
#include <cstddef>
#include <utility>

namespace tally {
namespace {

// A session of a child holds some tens of questions; a script that answers
// for ever is kept to this many, the first ones.
constexpr std::size_t MaxQuestions = 10000;

std::vector<Question> questions;
std::array<bool, PageCount> seen{};
std::array<std::uint64_t, PageCount> msOnPage{};
int current = -1;
std::uint64_t since = 0;
bool asking = false;  // the last question has not ended

bool Valid(int page) { return page >= 0 && page < PageCount; }

}  // namespace

void Reset(std::uint64_t nowMs) {
    questions.clear();
    seen.fill(false);
    msOnPage.fill(0);
    current = -1;
    since = nowMs;
    asking = false;
}

void PageShown(int page, std::uint64_t nowMs) {
    // A time earlier than since adds nothing, as the unsigned difference would wrap. Shown at 1000
    // and left at 4000, a page gains 3000, on top of earlier visits.
    if (Valid(current) && nowMs >= since) msOnPage.at(static_cast<std::size_t>(current)) += nowMs - since;
    since = nowMs;
    current = Valid(page) ? page : -1;
    if (Valid(page)) seen.at(static_cast<std::size_t>(page)) = true;
    asking = false;
}

void QuestionAsked(Kind kind, std::string asked) {
    // False at the limit, so a dropped question's tries and outcome cannot land on the last one
    // kept.
    asking = questions.size() < MaxQuestions;
    if (!asking) return;
    Question q;
    q.page = current;
    q.kind = kind;
    q.asked = std::move(asked);
    questions.push_back(std::move(q));
}

void TryAnswered(std::string answer) {
    if (asking) questions.back().answers.push_back(std::move(answer));
}

void HintShown(std::string_view misreading) {
    if (asking) questions.back().hint = misreading;
}

void QuestionEnded(Outcome outcome) {
    if (asking) questions.back().outcome = outcome;
    asking = false;
}

const std::vector<Question>& Questions() { return questions; }

bool PageSeen(int page) { return Valid(page) && seen.at(static_cast<std::size_t>(page)); }

std::uint64_t TimeOnPage(int page, std::uint64_t nowMs) {
    if (!Valid(page)) return 0;
    std::uint64_t ms = msOnPage.at(static_cast<std::size_t>(page));
    // The running visit is added without being stored, so repeated calls don't count it twice.
    if (page == current && nowMs >= since) ms += nowMs - since;
    return ms;
}

int CurrentPage() { return current; }

}  // namespace tally

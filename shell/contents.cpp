// Page 1, the contents: eight topics, one digit to choose among them. The
// page returns the lesson page to show next.
#include <array>
#include <cstdint>

#include "kit/fields.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "lessons/page_text.h"
#include "platform/graph.h"
#include "shell/contents.h"
#include "shell/page_table.h"
#include "store/lesson_text.h"
#include "vectext/vectext.h"

namespace {

struct Choice {
    std::int16_t typed;
    std::int16_t page;
};

// The digit typed and the page it leads to; anything else leads to page 2.
constexpr std::array<Choice, 8> ContentsChoices{{
    {1, 2},
    {2, 6},
    {3, 10},
    {4, 12},
    {5, 14},
    {6, 17},
    {7, 18},
    {8, 20},
}};

constexpr int TitleLine = 451;
constexpr int FirstTopicLine = 452;
constexpr int TopicsY = 60;  // the first topic's line; each next one 10 rows lower
constexpr int TopicStep = 10;
// A topic's letters fill the rows y to y + 7 of its line; its band of rows
// for a tap takes a row of the gap above and below as well.
constexpr int TopicBandTop = TopicsY - 1;

// A tap on a topic's line types its digit.
constexpr std::array<platform::TapRow, ContentsChoices.size()> TopicRows = [] {
    std::array<platform::TapRow, ContentsChoices.size()> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int top = TopicBandTop + static_cast<int>(i) * TopicStep;
        rows[i] = {top, top + TopicStep - 1, static_cast<char>('0' + ContentsChoices[i].typed)};
    }
    return rows;
}();
// Only the topics' digits act (the other keys lead to the first topic or beep).
constexpr keys::Question TopicQuestion{.digits = "12345678", .extras = "", .enter = false, .taps = TopicRows};

}  // namespace

int ContentsPage() {
    ClearArea(0, 0, 319, 199);
    SetTextStyle(DefaultFont, HorizDir, 1);
    FontLine(1, 40, TitleLine);
    VecLines(1, TopicsY, FirstTopicLine, FirstTopicLine + static_cast<int>(ContentsChoices.size()) - 1, TopicStep);

    // One character; the field refuses (beeps at) anything but a digit and
    // the three special keys, which all lead to the first topic.
    std::int16_t choice = 0;
    InputCode code = CodeEnter;
    const keys::Asking asking(TopicQuestion);
    ReadNumber(150, 180, choice, 1, code);
    if (EndedBySpecialKey(code)) choice = 1;

    for (const Choice& c : ContentsChoices) {
        if (c.typed == choice) return c.page;
    }
    return FirstLessonPage;
}

int TopicPage(int topic) {
    for (const Choice& c : ContentsChoices) {
        if (c.typed == topic) return c.page;
    }
    return 0;
}

// The keys the pupil presses and what each means: the one place the fields,
// the answer checks, the page ends and the pages look them up. Before each
// wait the program also tells the host which keys act now (OfferKeys), so
// that a touch screen's key pad can offer only those.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/key_offer.h"
#include "platform/keyboard.h"

// How an input field or an answer check ended.
enum InputCode : std::uint8_t {
    CodeRight = 0,    // right answer
    CodeWrong = 1,    // wrong on the last try
    CodeComma = 2,    // the ',' key
    CodeLetterV = 3,  // the 'v' key
    CodeEnter = 4,    // Enter, or the field became full
    CodeOther = 5,    // the space bar in a field; any other key while a clock is turned
};

namespace keys {

inline constexpr char Enter = '\r';   // ends a field, answers a question
inline constexpr char Esc = 27;       // at a page end: leaves the tutorial
inline constexpr char Space = ' ';    // skips a question
inline constexpr char Answer = ',';   // shows the answer (ת on a Hebrew keyboard)
inline constexpr char Explain = 'v';  // shows an explanation (ה)
inline constexpr char Another = 'n';  // another exercise (מ)
inline constexpr char TurnHour = '1';
inline constexpr char TurnMinute = '2';
inline constexpr char TurnSecond = '3';
inline constexpr std::uint8_t BackScan = keyboard::ScanPgUp;  // at a page end: back one page

// The name field's letters: the keys in their places on a Hebrew keyboard.
inline constexpr std::string_view NameKeys = "ertyuiopasdfghjkl;zxcvbnm,.";

// How a key ends a field or a question being asked: Enter answers; ',', 'v'
// and the space bar end it unanswered (the page decides what they mean).
constexpr std::optional<InputCode> QuestionEnd(char key) {
    switch (key) {
        case Enter:
            return CodeEnter;
        case Answer:
            return CodeComma;
        case Explain:
            return CodeLetterV;
        case Space:
            return CodeOther;
        default:
            return std::nullopt;
    }
}

// The keys a question takes besides its field's own: by default ',' shows
// the answer and the space bar skips. A page says otherwise for the
// questions it asks while an Asking lives (one with an explanation adds 'v';
// the contents page takes its topic digits and nothing else).
struct Question {
    std::string_view digits = "0123456789";  // the digits a number field offers
    std::string_view extras = ", ";          // the keys that end the question unanswered
    bool enter = true;                       // Enter ends the field
    std::span<const platform::TapRow> taps{};
};
inline constexpr Question WithExplanation{.extras = ", v"};

class Asking {
public:
    explicit Asking(const Question& question);
    ~Asking();
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

private:
    const Question* outer_;
};

// What acts at the next waits, told to the host.
// The turn keys that act on a clock: "123", "12" (no second hand), or none
// (no clock on the screen); the page says which (lessons' TurnKeys).
void Offer(std::string_view chars, bool pgUp, bool goOn, std::span<const platform::TapRow> taps = {});
void OfferField(bool hasText);  // a field: its digits, the question's keys, Enter once it has text
void OfferName();               // the name field: its letters and Enter
void OfferClockTurn(std::string_view turns, bool asked);  // the turns and Enter; the question's keys when asked
void OfferPageEnd(std::string_view turns = {});           // go on, PgUp and Esc, and the turns; still without turns
void OfferAnimation();                                    // a page that animates before its end: any key ends it
void OfferGoOn();                                         // any key goes on (a pause, a praise)
void OfferAnotherOrGoOn();                                // 'n' for another exercise, any other key goes on

}  // namespace keys

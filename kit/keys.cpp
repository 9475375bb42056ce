// What acts now, composed from the keys' meanings and told to the host.
#include "kit/keys.h"

#include <string>

namespace keys {

namespace {

constexpr Question DefaultQuestion{};
const Question* current = &DefaultQuestion;

// The characters of the last offer (the host copies them, but one buffer
// keeps no allocation in the waits).
std::string offered;

std::string Joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

constexpr char EnterText[] = {Enter, 0};
constexpr char EscText[] = {Esc, 0};

}  // namespace

void Offer(std::string_view chars, bool pgUp, bool goOn, std::span<const platform::TapRow> taps) {
    offered.assign(chars);
    platform::OfferKeys(platform::KeyOffer{offered, pgUp, goOn, taps});
}

Asking::Asking(const Question& question) : outer_(current) { current = &question; }

Asking::~Asking() { current = outer_; }

void OfferField() {
    const std::string_view enter = current->enter ? std::string_view(EnterText) : std::string_view();
    Offer(Joined(current->digits, enter, current->extras), false, false, current->taps);
}

void OfferName() { Offer(Joined(NameKeys, EnterText), false, false); }

void OfferClockTurn(bool asked) {
    constexpr char Turn[] = {TurnHour, TurnMinute, TurnSecond, Enter, 0};
    Offer(Joined(Turn, asked ? current->extras : std::string_view()), false, false);
}

void OfferPageEnd(bool clock) {
    constexpr char Turn[] = {TurnHour, TurnMinute, TurnSecond, 0};
    Offer(Joined(clock ? std::string_view(Turn) : std::string_view(), EscText), true, true);
}

void OfferGoOn() { Offer({}, false, true); }

void OfferAnotherOrGoOn() {
    constexpr char AnotherText[] = {Another, 0};
    Offer(AnotherText, false, true);
}

}  // namespace keys

// What acts now, composed from the keys' meanings and told to the host.
#include "kit/keys.h"

#include <string>

namespace keys {

namespace {

// Turns each kind of wait into a set of acting keys and passes it to the host through Send. The
// field and clock-turn offers also read the current question, which an Asking replaces for its
// lifetime.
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

// Points the offer at the shared buffer, so callers may pass a temporary string; each offer
// overwrites the one before.
void Send(platform::KeyOffer offer, std::string_view chars) {
    offered.assign(chars);
    offer.chars = offered;
    platform::OfferKeys(offer);
}

}  // namespace

void Offer(std::string_view chars, bool pgUp, bool goOn, std::span<const platform::TapRow> taps) {
    Send(platform::KeyOffer{.pgUp = pgUp, .goOn = goOn, .taps = taps}, chars);
}

// Only the address is kept, so the question must outlive this object. Nested ones must end in
// reverse order, since each restores its predecessor.
Asking::Asking(const Question& question) : outer_(current) { current = &question; }

Asking::~Asking() { current = outer_; }

void OfferField(bool hasText) {
    // By default an empty field offers the digits, ',' and space with field set; once it has text,
    // Enter joins them and field is cleared.
    const bool enter = current->enter && hasText;
    Send(platform::KeyOffer{.field = current->enter && !hasText, .taps = current->taps},
         Joined(current->digits, enter ? std::string_view(EnterText) : std::string_view(), current->extras));
}

// Here ',' is a letter key, so the question's extras stay out.
void OfferName() { Offer(Joined(NameKeys, EnterText), false, false); }

void OfferClockTurn(std::string_view turns, bool asked) {
    Send(platform::KeyOffer{.turning = !turns.empty()},
         Joined(turns, EnterText, asked ? current->extras : std::string_view()));
}

void OfferPageEnd(std::string_view turns) {
    Send(platform::KeyOffer{.pgUp = true, .goOn = true, .still = turns.empty(), .turning = !turns.empty()},
         Joined(turns, EscText));
}

void OfferAnimation() { Offer(EscText, true, true); }

void OfferGoOn() { Offer({}, false, true); }

void OfferAnotherOrGoOn() {
    constexpr char AnotherText[] = {Another, 0};
    Offer(AnotherText, false, true);
}

}  // namespace keys

// The web host's program half; the browser half is web_host.js (ctWeb).
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/graph.h"
#include "platform/key_offer.h"
#include "platform/key_table.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/summary.h"

// clang-format off
EM_JS(int, ct_web_open, (), { return ctWeb.open() ? 1 : 0; });
EM_JS(void, ct_web_name_keys, (const char* names, int length), {
    ctWeb.nameKeys(UTF8ToString(names, length));
});
EM_JS(void, ct_web_put, (const std::uint8_t* rgba, int x, int y, int w, int h), {
    ctWeb.put(HEAPU8.subarray(rgba, rgba + w * h * 4), x, y, w, h);
});
EM_JS(int, ct_web_next_key, (), { return ctWeb.nextKey(); });
EM_JS(double, ct_web_now, (), { return performance.now(); });
EM_JS(double, ct_web_epoch_ms, (), {  // the seed: the page's ?seed=N, else the time of day
    var fixed = typeof ctLoader === 'undefined' ? undefined : ctLoader.seed;
    return fixed !== undefined ? fixed : Date.now();
});
EM_JS(void, ct_web_tone, (int hz), { ctWeb.tone(hz); });
EM_JS(void, ct_web_key_read, (), { ctWeb.keyRead(); });
EM_JS(void, ct_web_page, (int page), { ctWeb.pageStarted(page); });
EM_JS(void, ct_web_offer, (const char* chars, int length, int flags, const int* taps, int count), {
    ctWeb.offer(String.fromCharCode.apply(null, HEAPU8.subarray(chars, chars + length)), flags,
                Array.from(HEAP32.subarray(taps >> 2, (taps >> 2) + count * 3)));
});
EM_JS(void, ct_web_finish, (int code), { ctWeb.finish(code); });
// The session's summary for the closing screen, kept only in the page.
EM_JS(void, ct_web_summary, (const char* text, int length), { Module['ctSummary'] = UTF8ToString(text, length); });
// The two waits (ASYNCIFY_IMPORTS): the program's stack set aside until the
// key or the timer, then resumed through ctWeb.resume, which keeps the end
// of the program inside a resumed wait from reaching the browser as an error.
EM_JS(void, ct_web_wait_key, (), {
    Asyncify.handleSleep(function(wakeUp) { ctWeb.keyArrived().then(function() { ctWeb.resume(wakeUp); }); });
});
EM_JS(void, ct_web_sleep, (double ms), {
    Asyncify.handleSleep(function(wakeUp) { ctWeb.sleep(ms).then(function() { ctWeb.resume(wakeUp); }); });
});
// clang-format on

namespace webhost {

namespace {

// The palette as the canvas takes it: R, G, B, A in memory, one 32-bit
// value a pixel (WebAssembly is little-endian).
constexpr auto CanvasPalette = [] {
    std::array<std::uint32_t, platform::Palette.size()> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const platform::Rgb& c = platform::Palette[i];
        packed[i] = c.r | static_cast<std::uint32_t>(c.g) << 8U | static_cast<std::uint32_t>(c.b) << 16U | 0xFF000000U;
    }
    return packed;
}();

// The changed box, as the canvas takes it (at most the whole screen).
std::array<std::uint32_t, static_cast<std::size_t>(ScreenWidth) * ScreenHeight> Rgba;

// KeyPressed gives the browser a turn (to deliver keys, to show the picture)
// when the program has gone on this long without one, as after Delays that
// all came too late in a tab the browser slowed down.
constexpr double PollYieldAfterMs = 100;

// The bits of a key press's modifiers, as ctWeb packs them.
constexpr int ModShift = 1 << 8;
constexpr int ModCtrl = 1 << 9;
constexpr int ModAlt = 1 << 10;
constexpr int ModCaps = 1 << 11;
constexpr int ModNum = 1 << 12;

}  // namespace

WebHost::WebHost() : start_(ct_web_now()) {}

std::uint64_t WebHost::NowMs() { return static_cast<std::uint64_t>(std::max(0.0, ct_web_now() - start_)); }

std::uint32_t WebHost::RandomSeed() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ct_web_epoch_ms()));
}

bool WebHost::OpenDisplay(std::string& reason) {
    if (ct_web_open() == 0) {
        reason = "no canvas";
        return false;
    }
    // The key table as the browser names the keys, in one call: "code position" a line.
    std::string names;
    for (const keytable::KeyRow& row : keytable::KeyTable) {
        names.append(row.webCode).append(" ").append(std::to_string(row.pos)).append("\n");
    }
    ct_web_name_keys(names.data(), static_cast<int>(names.size()));
    open_ = true;
    shown_.Forget();
    return true;
}

void WebHost::CloseDisplay() { open_ = false; }

void WebHost::Finish(int code) {
    if (open_) Present();
    open_ = false;
    const std::string summary = platform::SessionSummary(platform::SummaryForm::Text);
    ct_web_summary(summary.data(), static_cast<int>(summary.size()));
    ct_web_finish(code);
}

void WebHost::TakeKeys() {
    for (int packed = ct_web_next_key(); packed >= 0; packed = ct_web_next_key()) {
        const keytable::Modifiers mods{(packed & ModShift) != 0, (packed & ModCtrl) != 0, (packed & ModAlt) != 0,
                                       (packed & ModCaps) != 0, (packed & ModNum) != 0};
        if (const auto key = keytable::TranslateKey(packed & 0xFF, mods)) {
            keyboard::PushKey(*key);  // refused when the buffer is full: dropped, as on a PC
        }
    }
}

void WebHost::Present() {
    if (!open_ || !shown_.MayHaveChanged()) return;
    const auto box = shown_.TakeChanges();
    if (!box) return;
    const auto pixels = ScreenPixels();
    const int w = box->right - box->left + 1;
    const int h = box->bottom - box->top + 1;
    std::uint32_t* out = Rgba.data();
    for (int y = box->top; y <= box->bottom; ++y) {
        const std::uint8_t* from = pixels.data() + static_cast<std::ptrdiff_t>(y) * ScreenWidth + box->left;
        out = std::transform(from, from + w, out, [](std::uint8_t index) { return CanvasPalette[index & 3U]; });
    }
    ct_web_put(reinterpret_cast<const std::uint8_t*>(Rgba.data()), box->left, box->top, w, h);
}

void WebHost::WaitForKey() {
    Present();
    TakeKeys();
    // One promise a wait, resolved by the next key press: no timer runs meanwhile.
    while (keyboard::PendingReads() == 0) {
        ct_web_wait_key();
        TakeKeys();
    }
    delays_.Break();
    lastYield_ = ct_web_now();
}

void WebHost::PollKeys() {
    if (ct_web_now() - lastYield_ >= PollYieldAfterMs) {
        Present();
        ct_web_sleep(0);
        lastYield_ = ct_web_now();
    }
    TakeKeys();
}

void WebHost::Wait(unsigned ms) {
    Present();
    // One timer for the whole Delay; none when the ones before ran late by at
    // least this one's length (the picture is shown at the next Delay).
    const double wait = delays_.Begin(ct_web_now(), ms);
    if (wait > 0) {
        ct_web_sleep(wait);
        lastYield_ = ct_web_now();
    }
    TakeKeys();
}

void WebHost::KeyRead(char /*ch*/) { ct_web_key_read(); }

void WebHost::PageStarted(int page) { ct_web_page(page); }

void WebHost::KeysOffered(const platform::KeyOffer& offer) {
    // The page's key pad shows these keys; a tap on a row of the picture presses its key.
    offerTaps_.clear();
    for (const platform::TapRow& row : offer.taps) {
        offerTaps_.insert(offerTaps_.end(), {row.top, row.bottom, static_cast<unsigned char>(row.key)});
    }
    ct_web_offer(offer.chars.data(), static_cast<int>(offer.chars.size()),
                 (offer.pgUp ? 1 : 0) | (offer.goOn ? 2 : 0) | (offer.still ? 4 : 0) | (offer.turning ? 8 : 0) |
                     (offer.field ? 16 : 0),
                 offerTaps_.data(), static_cast<int>(offer.taps.size()));
}

void WebHost::StartSound(unsigned hz) { ct_web_tone(static_cast<int>(hz)); }

void WebHost::StopSound() { ct_web_tone(0); }

}  // namespace webhost

// Fuzzing the replay script's reader: any bytes as a script, as a parent's
// recording may come. The reader either gives a script or one error (the
// same when the script is only checked through, as the replay does); an
// error names a line of the text and its message carries no byte outside
// printable ASCII (a script's bytes are shown escaped); a script's shots are
// plain .png/.bin names, its waits add up to a day at most, its keys come in
// the order of its lines; written back in the script's notation it reads as
// the same keys (a key with a character by that character), waits, shots,
// seed, topic and hints. A message quotes a bounded part of the text, however
// long its line. A recording cut in its last line is known only by a last
// line without a line end. Nothing crashes or reads past the data (the
// sanitizers watch that).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replay/replay_script.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

bool PlainShotName(const std::string& name) {
    if (name.size() <= 4 || !(name.ends_with(".png") || name.ends_with(".bin"))) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

// The script in its own notation, as the recorder writes one.
std::string Written(const replay::Script& script) {
    std::string out;
    if (script.seed) out += "seed " + std::to_string(*script.seed) + "\n";
    if (script.topic) out += "topic " + std::to_string(*script.topic) + "\n";
    if (script.hints) out += *script.hints ? "hints on\n" : "hints off\n";
    for (const replay::ScriptPress& press : script.presses) {
        if (press.waitBefore > 0) out += "wait " + std::to_string(press.waitBefore) + "\n";
        for (const std::string& shot : press.shotsBefore) out += "shot " + shot + "\n";
        out += "keys " + replay::ScriptKeyText(press.key) + "\n";
    }
    for (const std::string& shot : script.finalShots) out += "shot " + shot + "\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (const auto cut = replay::CutRecordingLine(text)) Check(*cut == lines && !text.ends_with('\n'));

    replay::Script script;
    const auto error = replay::ParseScript(text, script);
    // Checked through without keeping it (as the replay host checks a script
    // before it plays it a key at a time): the same verdict and seed.
    replay::ScriptSettings settings;
    const auto checked = replay::CheckScript(text, settings);
    Check(error.has_value() == checked.has_value());
    if (error) {
        Check(checked->line == error->line && checked->message == error->message);
        Check(error->line >= 1 && error->line <= lines);
        Check(!error->message.empty());
        Check(error->message.size() <= 4 * replay::QuoteMaxBytes + 400);
        for (const char c : error->message) {
            const auto byte = static_cast<unsigned char>(c);
            Check(byte >= 0x20 && byte < 0x7F);
        }
        return 0;
    }

    Check(settings.seed == script.seed && settings.topic == script.topic && settings.hints == script.hints);

    std::uint64_t waits = 0;
    int line = 1;
    for (const replay::ScriptPress& press : script.presses) {
        Check(press.line >= line && press.line <= lines);
        line = press.line;
        waits += press.waitBefore;
        Check(std::all_of(press.shotsBefore.begin(), press.shotsBefore.end(), PlainShotName));
    }
    Check(waits <= replay::ScriptWaitsMaxMs);
    Check(std::all_of(script.finalShots.begin(), script.finalShots.end(), PlainShotName));

    // Read back from its own notation: the same script.
    replay::Script again;
    Check(!replay::ParseScript(Written(script), again).has_value());
    Check(again.seed == script.seed && again.topic == script.topic && again.hints == script.hints);
    Check(again.presses.size() == script.presses.size());
    for (std::size_t i = 0; i < script.presses.size(); ++i) {
        const replay::ScriptPress& a = script.presses[i];
        const replay::ScriptPress& b = again.presses[i];
        // A key with a character is written by its character alone.
        Check(a.key.ch == b.key.ch && (a.key.ch != 0 || a.key.scan == b.key.scan));
        Check(a.waitBefore == b.waitBefore && a.shotsBefore == b.shotsBefore);
    }
    Check(again.finalShots == script.finalShots);
    return 0;
}

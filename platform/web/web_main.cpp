// clock-tutorial for the browser: the web host and the tutorial. The page
// starts it once the module and the lesson text have loaded (the program is
// built without a file system: the page hands it the lesson text's bytes). The page's
// teachers' links give the topic to start at (?topic=N) and the seed
// (?seed=N, in the web host); the keys the program reads are recorded as the
// window program's --record does, into the page's memory, where the pupil's
// "save" button finds them (nothing is written or sent otherwise).
#include <emscripten.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host.h"
#include "platform/replay/recorder.h"
#include "platform/system.h"
#include "platform/web/web_host.h"
#include "shell/tutorial.h"

// clang-format off
EM_JS(int, ct_web_topic, (), { return typeof ctLoader === 'undefined' ? 0 : ctLoader.topic; });
EM_JS(int, ct_web_hints, (), { return typeof ctLoader === 'undefined' || ctLoader.hints ? 1 : 0; });
EM_JS(int, ct_web_lesson_size, (), {
    var bytes = Module['ctLessonBytes'];
    return bytes ? bytes.length : -1;
});
EM_JS(int, ct_web_lesson_denied, (), { return Module['ctLessonError'] === 'denied' ? 1 : 0; });
EM_JS(void, ct_web_lesson_copy, (char* to), {
    HEAPU8.set(Module['ctLessonBytes'], to);
    Module['ctLessonBytes'] = null;
});
EM_JS(void, ct_web_record, (const char* text, int length), {
    if (typeof ctLoader !== 'undefined') ctLoader.record(UTF8ToString(text, length));
});
// clang-format on

namespace {

// The recording's lines into the page's memory.
class PageOutput final : public replay::RecordingOutput {
public:
    int Write(std::string_view text) override {
        ct_web_record(text.data(), static_cast<int>(text.size()));
        return 0;
    }
    int Close() override { return 0; }
};

}  // namespace

int main() {
    // exit() leaves main's frame in place, so the host outlives every end.
    static webhost::WebHost host;
    static std::string lessonText;
    StartOptions options;
    options.topic = ct_web_topic();
    options.hints = ct_web_hints() != 0;
    // The page always has the text or knows why not: the program has no
    // file system to read one from.
    if (const int size = ct_web_lesson_size(); size >= 0) {
        lessonText.resize(static_cast<std::size_t>(size));
        ct_web_lesson_copy(lessonText.data());
        options.lessonText = lessonText;
    } else {
        options.lessonTextError = ct_web_lesson_denied() != 0 ? EACCES : ENOENT;
    }

    // The recording's head holds the topic and the hints, which the replay applies.
    static std::optional<replay::Recorder> recorder;
    recorder.emplace(host, std::make_unique<PageOutput>(), "clock-tutorial for the browser " CT_VERSION, "in the page",
                     replay::RecordedSettings{options.topic, options.hints});
    platform::InstallHost(&*recorder);
    Halt(RunTutorial(options));
}

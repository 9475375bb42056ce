// clock-tutorial for the browser: the web host and the tutorial. The page
// starts it once the module and the lesson text have loaded. The page's
// teachers' links give the topic to start at (?topic=N) and the seed
// (?seed=N, in the web host); the keys the program reads are recorded as the
// window program's --record does, into the page's memory, where the pupil's
// "save" button finds them (nothing is written or sent otherwise).
#include <emscripten.h>
#include <stdio.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/replay/recorder.h"
#include "platform/system.h"
#include "platform/web/web_host.h"
#include "shell/tutorial.h"

// clang-format off
EM_JS(int, ct_web_topic, (), { return typeof ctLoader === 'undefined' ? 0 : ctLoader.topic; });
EM_JS(int, ct_web_lesson_size, (), {
    var bytes = Module['ctLessonBytes'];
    return bytes ? bytes.length : -1;
});
EM_JS(void, ct_web_lesson_copy, (char* to), {
    HEAPU8.set(Module['ctLessonBytes'], to);
    Module['ctLessonBytes'] = null;
});
EM_JS(void, ct_web_record, (const char* text, int length), {
    if (typeof ctLoader !== 'undefined') ctLoader.record(UTF8ToString(text, length));
});
// clang-format on

namespace {

ssize_t WriteRecording(void* /*cookie*/, const char* text, std::size_t length) {
    ct_web_record(text, static_cast<int>(length));
    return static_cast<ssize_t>(length);
}

}  // namespace

int main() {
    // exit() leaves main's frame in place, so the host outlives every end.
    static webhost::WebHost host;
    static std::string lessonText;
    StartOptions options;
    options.topic = ct_web_topic();
    if (const int size = ct_web_lesson_size(); size >= 0) {
        lessonText.resize(static_cast<std::size_t>(size));
        ct_web_lesson_copy(lessonText.data());
        options.lessonText = lessonText;
    }

    static std::optional<replay::Recorder> recorder;
    std::FILE* recording = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, WriteRecording, nullptr, nullptr});
    if (recording != nullptr) {
        recorder.emplace(host, recording, "clock-tutorial for the browser " CT_VERSION);
        if (options.topic != 0) {
            std::fprintf(recording, "# It began at topic %d of the contents page: play it with --topic %d\n",
                         options.topic, options.topic);
            std::fflush(recording);
        }
        platform::InstallHost(&*recorder);
    } else {
        platform::InstallHost(&host);
    }
    Halt(RunTutorial(options));
}

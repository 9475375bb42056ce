// Fuzzing the lesson text tool: any bytes as the UTF-8 source, with the
// project's own layout table. The tool either writes a file that the loader
// reads back with every text within 80 bytes, or refuses with a message and
// writes nothing; it never crashes.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "store/lesson_text.h"
#include "tools/lesson_text_tool.h"

namespace {

const std::string& Layout() {
    static const std::string layout = [] {
        std::ifstream in(CT_SOURCE_DIR "/tools/line_layout.tsv", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string output;
    std::ostringstream messages;
    const int problems = BuildLessonFile("source", std::string(reinterpret_cast<const char*>(data), size), "layout",
                                         Layout(), output, &messages);
    if (problems > 0) {
        if (!output.empty() || messages.str().empty()) std::abort();  // refused: a message, no file
        return 0;
    }
    if (!messages.str().empty()) std::abort();
    // Every record line of the written file: a number, a blank, at most 80 bytes, CR LF.
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find("\r\n", start);
        if (end == std::string::npos) std::abort();
        const std::string line = output.substr(start, end - start);
        if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos) std::abort();
        if (!line.starts_with(";")) {
            const std::size_t blank = line.find(' ');
            if (blank == std::string::npos || line.size() - blank - 1 > 80) std::abort();
        }
        start = end + 2;
    }
    static LessonStore store;
    ParseLessonText(output, store, LessonLineCount);
    return 0;
}

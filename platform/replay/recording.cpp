// Opening a recording and putting its recorder in front of a host.
#include "platform/replay/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/replay/recorder.h"

namespace replay {

namespace {

// Why an existing name cannot be the recording.
std::string Existing(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "it is there already";
    if (S_ISLNK(info.st_mode)) return "it is a symbolic link (it is made a new file: give another name)";
    if (S_ISDIR(info.st_mode)) return "it is a folder (give the name of a new file in it)";
    if (S_ISREG(info.st_mode)) {
        return "a file of that name is there already (it is never written over: give a new name, or move the old "
               "file away)";
    }
    return "it is not a regular file but a FIFO, a device or a socket (it is made a new file: give another name)";
}

}  // namespace

int OpenNewFile(std::string_view path, std::string& reason) {
    const std::string name(path);
    if (name.empty()) {
        reason = "no file name";
        return -1;
    }
    // O_EXCL: made here and now, or not at all (with O_CREAT it follows no
    // link); O_NONBLOCK: nothing it opens can make it wait.
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int error = errno;
        reason = error == EEXIST ? Existing(name) : std::strerror(error);
    }
    return fd;
}

bool StartRecording(platform::Host& inner, std::string_view path, std::string_view program,
                    const RecordedSettings& settings, std::string& reason) {
    const std::string name(path);
    const int fd = OpenNewFile(path, reason);
    if (fd < 0) return false;
    static std::optional<Recorder> recorder;
    recorder.emplace(inner, fd, program, name, settings);
    platform::InstallHost(&*recorder);
    return true;
}

}  // namespace replay

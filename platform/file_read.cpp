// Reading a file from outside: a regular file, without blocking, within a limit.
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Opens a file, judges it by its descriptor and hands out its bytes against a falling allowance.
// Open or OpenDescriptor starts a reader afresh through Reset, Read then spends left_, and Close
// gives the first error met, which Reason words using the kind and limit kept from opening.
// ReadWholeFile runs that sequence for one name.
FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

// Whole MiB are shortened, the rest stays exact: 16777216 gives "16 MiB", 1536 gives "1536 bytes".
std::string Size(std::size_t bytes) {
    constexpr std::size_t MiB = std::size_t{1024} * 1024;
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

FileReader::~FileReader() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

// Closes a descriptor the reader owns, so that one reader can serve several files; a borrowed one
// stays open.
void FileReader::Reset(int fd, bool owned, std::size_t most) {
    if (owned_ && fd_ >= 0) ::close(fd_);
    fd_ = fd;
    owned_ = owned;
    most_ = most;
    left_ = most;
    error_ = 0;
    kind_ = FileKind::Regular;
}

int FileReader::Open(std::string_view name, std::size_t most) {
    Reset(-1, false, most);
    const std::string path(name);
    // Without waiting, so that a FIFO with no writer cannot hold the caller
    // before it has looked at what it opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because the stat below may overwrite errno.
        error_ = errno;
        // A socket cannot even be opened (ENXIO); say what it is.
        if (struct stat info{}; error_ == ENXIO && ::stat(path.c_str(), &info) == 0) kind_ = KindOf(info.st_mode);
        return error_;
    }
    fd_ = fd;
    owned_ = true;
    struct stat info {};
    // Asks the open descriptor, not the name, so the file judged is the one read even if the name
    // now leads elsewhere.
    if (::fstat(fd, &info) != 0) {
        error_ = errno;
    } else {
        kind_ = KindOf(info.st_mode);
        if (kind_ == FileKind::Folder) {
            error_ = EISDIR;
        } else if (kind_ != FileKind::Regular) {
            // The same number that opening a socket gives; FileErrorReason tells the cases apart
            // by kind.
            error_ = ENXIO;
        } else if (static_cast<std::uintmax_t>(info.st_size) > most) {
            error_ = EFBIG;
        }
    }
    if (error_ != 0) {
        ::close(fd_);
        fd_ = -1;
        owned_ = false;
    }
    return error_;
}

void FileReader::OpenDescriptor(int fd, std::size_t most) { Reset(fd, false, most); }

std::size_t FileReader::Read(std::span<char> buffer) {
    // An error sticks: later calls return 0 and leave the first error in place.
    if (fd_ < 0 || error_ != 0 || buffer.empty()) return 0;
    // One byte past the limit tells a file that is larger, or grew larger.
    const std::size_t want = std::min(buffer.size(), left_ + 1);
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data(), want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error_ = errno;
            return 0;
        }
        const auto count = static_cast<std::size_t>(got);
        // With 4 bytes left and a large buffer, 5 are asked for; getting all 5 proves the file too
        // large, and none are counted as read.
        if (count > left_) {
            error_ = EFBIG;
            return 0;
        }
        left_ -= count;
        return count;
    }
}

int FileReader::Close() {
    // A failing close counts only when nothing failed earlier. Clearing fd_ keeps the destructor
    // from closing it again.
    if (owned_ && fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    owned_ = false;
    return error_;
}

std::string FileReader::Reason() const { return FileErrorReason(error_, kind_, most_); }

int ReadWholeFile(std::string_view name, std::string& data, std::string* reason, std::size_t most) {
    data.clear();
    FileReader reader;
    std::string bytes;
    if (reader.Open(name, most) == 0) {
        // Read in pieces that grow with what came, so that a small file
        // costs little and a large one few calls.
        std::size_t room = 65536;
        for (;;) {
            const std::size_t have = bytes.size();
            bytes.resize(have + room);
            const std::size_t got = reader.Read(std::span<char>(bytes.data() + have, room));
            bytes.resize(have + got);
            if (got == 0) break;
            // Room follows the bytes held: 65536, 65536, 131072, 262144 when reads come back full.
            // The cap keeps one byte beyond the limit, which Read needs to notice an excess.
            room = std::min(std::max(room, bytes.size()), most + 1);
        }
    }
    const int error = reader.Close();
    if (error != 0) {
        if (reason != nullptr) *reason = reader.Reason();
        return error;
    }
    // Reached only without an error, so a partly read file never gets into data.
    data = std::move(bytes);
    return 0;
}

std::string FileErrorReason(int error, FileKind kind, std::size_t most) {
    switch (error) {
        case 0:
            return "";
        case EISDIR:
            return "is a folder, not a file";
        case EFBIG:
            return "is larger than " + Size(most);
        case ENXIO:
            switch (kind) {
                case FileKind::Fifo:
                    return "is not a regular file (a FIFO)";
                case FileKind::Device:
                    return "is not a regular file (a device)";
                case FileKind::Socket:
                    return "is not a regular file (a socket)";
                case FileKind::Other:
                case FileKind::Regular:
                case FileKind::Folder:
                    break;
            }
            return "is not a regular file";
        default:
            break;
    }
    return std::string("cannot be read: ") + std::strerror(error);
}

}  // namespace platform

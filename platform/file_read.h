// Reading a file that comes from outside (the lesson text, a lesson source, a
// replay script): the one set of rules the program and its tools keep.
//
//   - Only a regular file is read. A folder is refused (EISDIR); a FIFO, a
//     device or a socket (or a link to one, such as /dev/zero) is refused
//     (ENXIO) without ever blocking on it: the file is opened without
//     waiting and looked at before a byte is read.
//   - At most a limit of bytes (FileReadMaxBytes unless told otherwise): a
//     larger file, or one that grows past it while it is read, is EFBIG.
//   - Otherwise the system's own error of opening, reading or closing it.
//
// The status is the error number (0 when all is well), which the lesson
// text store shows as its run-time error; FileErrorReason puts it in words.
// No exceptions.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t FileReadMaxBytes = std::size_t{16} * 1024 * 1024;  // 16 MiB

// What kind of file a refused one was, for the words of its reason.
enum class FileKind { Regular, Folder, Fifo, Device, Socket, Other };

class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens the file name for reading at most `most` bytes: 0, or the error.
    int Open(std::string_view name, std::size_t most = FileReadMaxBytes);
    // Reads from a descriptor that is already open (standard input: a pipe
    // is fine there), at most `most` bytes; it is not closed.
    void OpenDescriptor(int fd, std::size_t most = FileReadMaxBytes);

    // Up to buffer.size() bytes; 0 at the end, and on an error (Error()).
    std::size_t Read(std::span<char> buffer);
    // The first error so far (of opening or reading), or 0.
    int Error() const { return error_; }
    // Closes the file: the first error of opening, reading or closing, or 0.
    int Close();
    // The error in words, as FileErrorReason gives it, with the file's kind.
    std::string Reason() const;

private:
    void Reset(int fd, bool owned, std::size_t most);

    int fd_ = -1;
    bool owned_ = false;
    std::size_t most_ = 0;
    std::size_t left_ = 0;  // bytes still allowed
    int error_ = 0;
    FileKind kind_ = FileKind::Regular;
};

// Reads the whole file into data (which it replaces; left empty on an
// error): 0, or the error. With the reason in words when reason is given.
int ReadWholeFile(std::string_view name, std::string& data, std::string* reason = nullptr,
                  std::size_t most = FileReadMaxBytes);

// An error of reading a file in words, to follow its name: "is a folder, not
// a file", "is not a regular file (a FIFO)", "is larger than 16 MiB",
// "cannot be read: Permission denied".
std::string FileErrorReason(int error, FileKind kind = FileKind::Other, std::size_t most = FileReadMaxBytes);

}  // namespace platform

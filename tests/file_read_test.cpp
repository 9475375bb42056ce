// The one reader of files from outside: only a regular file, never blocking
// on what is not one, never past its limit, each refusal with its error and
// its words.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_read.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("ct-file-read-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

TEST(FileRead, EachKindOfFileGivesItsErrorAndReason) {
    TempDir dir;
    WriteFile(dir.path / "ten", "0123456789");
    WriteFile(dir.path / "eleven", "0123456789A");
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);  // no writer: opening it must not wait
    fs::create_symlink("/dev/zero", dir.path / "zero");
    fs::create_symlink(dir.path / "ten", dir.path / "link-to-ten");
    // A socket file, which cannot even be opened.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir.path / "sock").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        int error;
        const char* reason;
        const char* data;
    };
    const Case cases[] = {
        {"ten", 0, "", "0123456789"},  // exactly the limit
        {"link-to-ten", 0, "", "0123456789"},
        {"eleven", EFBIG, "is larger than 10 bytes", ""},
        {"", EISDIR, "is a folder, not a file", ""},
        {"fifo", ENXIO, "is not a regular file (a FIFO)", ""},
        {"zero", ENXIO, "is not a regular file (a device)", ""},
        {"sock", ENXIO, "is not a regular file (a socket)", ""},
        {"missing", ENOENT, "cannot be read: No such file or directory", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = "stale";
        std::string reason;
        EXPECT_EQ(platform::ReadWholeFile((dir.path / c.name).string(), data, &reason, 10), c.error);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(data, c.data);
    }
    ::close(sock);
}

TEST(FileRead, TheHouseLimitIsSixteenMiBAndNamedSo) {
    EXPECT_EQ(platform::FileErrorReason(EFBIG), "is larger than 16 MiB");
    TempDir dir;
    const fs::path file = dir.path / "big";
    WriteFile(file, std::string(platform::FileReadMaxBytes, 'x'));
    std::string data;
    EXPECT_EQ(platform::ReadWholeFile(file.string(), data), 0);
    EXPECT_EQ(data.size(), platform::FileReadMaxBytes);
    std::ofstream(file, std::ios::app) << 'y';
    EXPECT_EQ(platform::ReadWholeFile(file.string(), data), EFBIG);
    EXPECT_TRUE(data.empty());
}

TEST(FileRead, AStreamIsCutAtItsLimitAndReadInPieces) {
    // A pipe (standard input) has no size to look at: the limit holds as it is read.
    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(::pipe(pipeEnds.data()), 0);
    ASSERT_EQ(::write(pipeEnds[1], "abcdefgh", 8), 8);
    ::close(pipeEnds[1]);
    platform::FileReader reader;
    reader.OpenDescriptor(pipeEnds[0], 5);
    std::array<char, 3> piece{};
    EXPECT_EQ(reader.Read(piece), 3U);
    EXPECT_EQ(reader.Read(piece), 0U);  // the piece that crosses the limit is refused
    EXPECT_EQ(reader.Error(), EFBIG);
    EXPECT_EQ(reader.Read(piece), 0U);
    EXPECT_EQ(reader.Close(), EFBIG);
    EXPECT_EQ(reader.Reason(), "is larger than 5 bytes");
    ::close(pipeEnds[0]);  // not the reader's to close
}

}  // namespace

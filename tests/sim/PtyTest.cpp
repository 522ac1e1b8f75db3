// The panel-sim executable on a real pseudo-terminal, talked to as a program would talk to it.
#include "Requests.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace simtest;

namespace {

// The program's end of the line, raw.
class Terminal {
public:
    // Opens the terminal read-write without making it the test's controlling terminal. cfmakeraw
    // turns off echo, line editing and byte translation, so frames pass byte for byte. If open
    // fails, fd_ stays negative and IsOpen reports it.
    explicit Terminal(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY))
    {
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
    ~Terminal()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }

    void Write(std::span<const std::uint8_t> bytes)
    {
        // A short write fails the test. A fatal assertion here returns only from this helper, so
        // the calling test goes on.
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Writes the frame in pieces of the given sizes, one write each.
    void WriteInPieces(const sim::Bytes& frame, std::initializer_list<std::size_t> sizes)
    {
        // Each piece starts where the one before ended, and the bytes left after the listed sizes
        // go out in one last write. For the 8-byte read request and sizes {3, 2}, the writes are
        // 3, 2, then 3 bytes. For the 200-byte function 16 frame and sizes {1, 6, 100}, the last
        // write is 93 bytes.
        std::size_t at = 0;
        for (std::size_t n : sizes) {
            Write(std::span(frame).subspan(at, n));
            at += n;
        }
        Write(std::span(frame).subspan(at));
    }

    // Reads until n bytes have come, or the patience runs out.
    sim::Bytes Read(std::size_t n)
    {
        // Each wait lasts up to kPatienceMs. A time-out, end of file or error ends the loop and
        // the result is cut to what came, so a short reply shows as a wrong size rather than a
        // hang.
        sim::Bytes bytes(n);
        std::size_t got = 0;
        while (got < n) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, SimProcess::kPatienceMs) <= 0)
                break;
            const ssize_t r = ::read(fd_, bytes.data() + got, n - got);
            if (r <= 0)
                break;
            got += static_cast<std::size_t>(r);
        }
        bytes.resize(got);
        return bytes;
    }

private:
    int fd_;
};

std::string TempPath(const std::string& name)
{
    // The process id in the name keeps test runs that go on side by side from sharing files.
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}

TEST(PtyServer, ServesAProgramOnItsTerminalAndDumpsOnStop)
{
    const std::string dump = TempPath("panel-sim-dump");
    const std::string log = TempPath("panel-sim-log");
    SimProcess process({"--address", "17", "--dump", dump, "--log=" + log});
    ASSERT_TRUE(process.Started());
    const std::string path = process.FirstLine();
    // The simulator's first output line is its terminal's path. rfind at position 0 tests only the
    // prefix.
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;
    {
        // The terminal is closed at the end of this block, before the process is told to stop.
        Terminal line(path);
        ASSERT_TRUE(line.IsOpen());

        // This asks address 17 for 24 registers from 0, split into writes of 3, 2 and 3 bytes, so
        // the server must join one frame from several reads.
        line.WriteInPieces(Read(0, 24, 17), {3, 2});
        // The reply is address, function and byte count (3 bytes), 24 registers × 2 = 48 data
        // bytes, and the CRC (2 bytes): 53 in all.
        const sim::Bytes block = line.Read(53);
        ASSERT_EQ(block.size(), 53u);
        EXPECT_TRUE(sim::CrcMatches(block));
        EXPECT_EQ(sim::Word(block, 3), 11);

        const sim::Bytes page = WriteMany(0x0F00 + 6, 1, Page(6), 17);
        line.WriteInPieces(page, {1, 6, 100});
        // The reply to function 16 is the request's first six bytes (address, function, start,
        // quantity) under a new CRC: 8 bytes.
        EXPECT_EQ(line.Read(8), Sealed(sim::Bytes(page.begin(), page.begin() + 6)));

        line.Write(WriteOne(17, 0, 17));
        // The exception reply is address, function with its high bit set, code and CRC: 5 bytes.
        EXPECT_EQ(line.Read(5), sim::ExceptionReply(17, 0x06, sim::Exception::IllegalValue));
    }
    // Exit sends SIGTERM by default. A status of 0 means the simulator stopped by itself, having
    // written its dump.
    EXPECT_EQ(process.Exit(), 0);

    std::ifstream dumped(dump, std::ios::binary);
    const sim::Bytes memory((std::istreambuf_iterator<char>(dumped)), std::istreambuf_iterator<char>());
    std::filesystem::remove(dump);
    ASSERT_EQ(memory.size(), sim::ModbusSlave::kConfigSize);
    // Page 6 must sit in the dump as the 192 bytes from offset 384 (64 × 6).
    EXPECT_EQ(sim::Bytes(memory.begin() + 64 * 6, memory.begin() + 64 * 6 + 192), Page(6));

    std::ifstream logged(log);
    const std::string text((std::istreambuf_iterator<char>(logged)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    // 0x11 is address 17 and 0x18 is the count 24. In the reply, 0x30 is its 48 data bytes and 00
    // 0B is the first register, 11.
    EXPECT_NE(text.find(" in  11 03 00 00 00 18"), std::string::npos) << text;
    EXPECT_NE(text.find(" out 11 03 30 00 0B"), std::string::npos) << text;
    EXPECT_NE(text.find("refused: register 17 := 0"), std::string::npos) << text;
}

TEST(PtyServer, BadOptionsStopItBeforeItServes)
{
    // Each malformed option list must stop the simulator before it opens a terminal.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--address", "0"},
                                               {"--drop", "1.5"},
                                               {"--baud"},
                                               {"--config", "/nonexistent/image.bin"},
                                               {"--colour"},
                                               {"--drop-replies", "0"},
                                               {"--drop-replies", "5-3"},
                                               {"--drop-replies", "1,,2"},
                                               {"--drop-replies", "7-"},
                                               {"--late-answers", "0"},
                                               {"--packets", "0"},
                                               {"--packets", "256"}}) {
        SimProcess process(args);
        ASSERT_TRUE(process.Started());
        // An empty first line means the output closed, or stayed silent for kPatienceMs, with no
        // path printed.
        EXPECT_EQ(process.FirstLine(), "") << args[0];
        // Exit(0) sends no signal, so the process must end by itself, with status 2.
        EXPECT_EQ(process.Exit(0), 2) << args[0];
    }
}

} // namespace

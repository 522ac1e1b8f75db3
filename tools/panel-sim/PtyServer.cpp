#include "PtyServer.h"

#include "FrameSplitter.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <sys/epoll.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int)
{
    g_stop = 1;
}

constexpr std::int64_t kMinSilenceUs = 20'000;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

std::string Failed(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// The line between the terminal's master side and the panel: received bytes become requests,
// replies wait for their time and go out while a program has the terminal open.
class Line {
public:
    Line(sim::PanelSim& panel, int baud, std::ostream* log)
        : panel_(panel), baud_(baud), log_(log),
          splitter_([&panel](std::span<const std::uint8_t> p) { return panel.CompleteFrame(p); },
                    std::max(kMinSilenceUs, sim::PanelSim::LineTimeUs(1, baud) * 35 / 10)),
          start_(std::chrono::steady_clock::now())
    {
    }

    std::int64_t NowUs() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
    }

    void Received(std::span<const std::uint8_t> bytes)
    {
        open_ = true;
        const std::int64_t now = NowUs();
        for (const sim::Bytes& frame : splitter_.Feed(bytes, now))
            Serve(frame, now);
    }

    void HungUp()
    {
        open_ = false;
        if (const std::size_t n = splitter_.Drop())
            log_.Note(NowUs(), "line closed: " + std::to_string(n) + " bytes of a request dropped");
    }

    // Ends a request at a pause and sends what is due; returns microseconds to the next duty,
    // or -1 when there is none.
    std::int64_t Tick(int master)
    {
        const std::int64_t now = NowUs();
        if (auto frame = splitter_.Flush(now))
            Serve(*frame, now);
        while (!out_.empty() && out_.front().dueUs <= now) {
            Send(master, out_.front().bytes, now);
            out_.pop_front();
        }
        std::int64_t next = -1;
        if (!out_.empty())
            next = out_.front().dueUs;
        if (const auto deadline = splitter_.Deadline(); deadline && (next < 0 || *deadline < next))
            next = *deadline;
        return next < 0 ? -1 : std::max<std::int64_t>(0, next - now);
    }

private:
    struct Due {
        std::int64_t dueUs;
        sim::Bytes bytes;
    };

    void Serve(const sim::Bytes& frame, std::int64_t arrivedUs)
    {
        // The panel has a request when a line at this speed would have carried its last byte.
        std::int64_t at = arrivedUs + sim::PanelSim::LineTimeUs(frame.size(), baud_);
        for (sim::Chunk& chunk : panel_.Handle(frame, at, baud_)) {
            at += chunk.delayUs;
            auto pos = out_.begin();
            while (pos != out_.end() && pos->dueUs <= at)
                ++pos;
            out_.insert(pos, Due{at, std::move(chunk.bytes)});
        }
    }

    void Send(int master, const sim::Bytes& bytes, std::int64_t now)
    {
        if (!open_) {
            log_.Note(now, "line closed: reply of " + std::to_string(bytes.size()) + " bytes lost");
            return;
        }
        const ssize_t n = ::write(master, bytes.data(), bytes.size());
        if (n != static_cast<ssize_t>(bytes.size()))
            log_.Note(now,
                      "line full: " + std::to_string(bytes.size() - static_cast<std::size_t>(std::max<ssize_t>(n, 0)))
                          + " bytes of a reply lost");
    }

    sim::PanelSim& panel_;
    int baud_;
    sim::FrameLog log_;
    sim::FrameSplitter splitter_;
    std::deque<Due> out_;
    bool open_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

bool ServeOnPty(sim::PanelSim& panel, int baud, std::ostream* log, std::string* why)
{
    int masterFd = -1;
    int slaveFd = -1;
    if (::openpty(&masterFd, &slaveFd, nullptr, nullptr, nullptr) != 0) {
        *why = Failed("openpty");
        return false;
    }
    const Fd master(masterFd);
    termios raw{};
    ::tcgetattr(slaveFd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slaveFd, TCSANOW, &raw);
    const std::string path = ::ttyname(slaveFd) ? ::ttyname(slaveFd) : "";
    // Only the program holds the terminal open, so that its closing shows here as a hang-up.
    ::close(slaveFd);
    ::fcntl(masterFd, F_SETFL, ::fcntl(masterFd, F_GETFL) | O_NONBLOCK);

    // Hang-ups and data as edges: a terminal nobody holds open reports a hang-up only once.
    const Fd epoll(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event interest{};
    interest.events = EPOLLIN | EPOLLET;
    if (epoll.get() < 0 || ::epoll_ctl(epoll.get(), EPOLL_CTL_ADD, masterFd, &interest) != 0) {
        *why = Failed("epoll");
        return false;
    }

    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    sigset_t stopSignals;
    sigset_t waitMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &stopSignals, &waitMask); // taken only while waiting
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGTERM);

    std::cout << path << std::endl;

    Line line(panel, baud, log);
    while (!g_stop) {
        const std::int64_t waitUs = line.Tick(masterFd);
        timespec timeout{static_cast<time_t>(waitUs / 1'000'000), static_cast<long>(waitUs % 1'000'000) * 1000};
        pollfd ready{epoll.get(), POLLIN, 0};
        const int n = ::ppoll(&ready, 1, waitUs < 0 ? nullptr : &timeout, &waitMask);
        if (n < 0 && errno != EINTR) {
            *why = Failed("ppoll");
            return false;
        }
        if (n <= 0)
            continue;
        epoll_event event{};
        if (::epoll_wait(epoll.get(), &event, 1, 0) != 1)
            continue;
        std::uint8_t buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(masterFd, buffer, sizeof buffer)) > 0)
            line.Received(std::span(buffer, static_cast<std::size_t>(got)));
        if ((event.events & EPOLLHUP) || (got < 0 && errno == EIO))
            line.HungUp();
    }
    return true;
}

/*
 * Serves the simulated panel on a pseudo-terminal and prints the terminal's device path to
 * standard output. ServeOnPty loops: it asks Line::Tick how long to sleep, waits in ppoll on an
 * edge-triggered epoll set for the master side, and feeds the bytes it reads to Line::Received.
 * Line cuts requests with FrameSplitter, hands them to PanelSim and queues reply bytes by due
 * time, passing them through UsbPackets when a packet time is set. SIGINT or SIGTERM end the loop
 * with true; a setup or wait failure returns false and puts the reason in why.
 */
#include "PtyServer.h"

#include "FrameSplitter.h"
#include "UsbPackets.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <optional>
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

// Closes its descriptor when it goes out of scope, so the early returns in ServeOnPty release the
// master and the epoll descriptor.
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
// replies wait for their time and go out while a program has the terminal open (through the USB
// converter's packets, when there is one).
class Line {
public:
    // A frame ends after a pause of 3.5 byte times, but never less than 20 ms. At 9600 baud a byte
    // takes 1042 µs and 3.5 bytes take 3647 µs, so the floor applies; at 0 baud the byte time is
    // 0.
    Line(sim::PanelSim& panel, int baud, int packetMs, std::ostream* log)
        : panel_(panel), baud_(baud), log_(log),
          splitter_([&panel](std::span<const std::uint8_t> p) { return panel.CompleteFrame(p); },
                    std::max(kMinSilenceUs, sim::PanelSim::LineTimeUs(1, baud) * 35 / 10)),
          start_(std::chrono::steady_clock::now())
    {
        if (packetMs > 0)
            usb_.emplace(std::int64_t{packetMs} * 1000);
    }

    std::int64_t NowUs() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
    }

    void Received(std::span<const std::uint8_t> bytes)
    {
        // Bytes can only come from a program that holds the terminal open, so their arrival marks
        // the line open again after a hang-up.
        open_ = true;
        const std::int64_t now = NowUs();
        for (const sim::Bytes& frame : splitter_.Feed(bytes, now))
            Serve(frame, now);
    }

    void HungUp()
    {
        open_ = false;
        // Without this drop, part of a request would be joined to the first bytes of the next
        // program's request.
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
            Deliver(master, out_.front(), now);
            out_.pop_front();
        }
        if (usb_)
            if (std::optional<sim::UsbPackets::Packet> packet = usb_->Flush(now))
                Send(master, packet->bytes, now);
        std::int64_t next = -1;
        // The next duty is the earliest of three: the front reply, the splitter's pause deadline
        // and the converter's timer. out_ is kept sorted, so its front is its earliest.
        for (const std::optional<std::int64_t> due : {out_.empty() ? std::nullopt : std::optional(out_.front().dueUs),
                                                      splitter_.Deadline(), usb_ ? usb_->Deadline() : std::nullopt})
            if (due && (next < 0 || *due < next))
                next = *due;
        return next < 0 ? -1 : std::max<std::int64_t>(0, next - now);
    }

private:
    struct Due {
        std::int64_t dueUs;
        sim::Bytes bytes;
        bool packetEnds = false;
    };

    void Serve(const sim::Bytes& frame, std::int64_t arrivedUs)
    {
        // The panel has a request when a line at this speed would have carried its last byte.
        std::int64_t at = arrivedUs + sim::PanelSim::LineTimeUs(frame.size(), baud_);
        // Each chunk's delay counts from the end of the previous chunk, so at accumulates.
        for (sim::Chunk& chunk : panel_.Handle(frame, at, baud_)) {
            at += chunk.delayUs;
            if (!usb_ || baud_ <= 0) {
                Queue(Due{at, std::move(chunk.bytes), chunk.packetEnds});
                continue;
            }
            // A paced line brings the converter each byte in its time, so that its timer may run
            // out at any of them.
            const std::size_t n = chunk.bytes.size();
            // Byte i of n is due n-1-i byte times before the chunk ends. With 3 bytes at 9600 baud
            // they are due at at - 2084, at - 1042 and at, and only the last byte carries
            // packetEnds.
            for (std::size_t i = 0; i < n; ++i)
                Queue(Due{at - sim::PanelSim::LineTimeUs(n - 1 - i, baud_),
                          {chunk.bytes[i]},
                          chunk.packetEnds && i + 1 == n});
        }
    }

    void Queue(Due due)
    {
        auto pos = out_.begin();
        // The scan steps past entries with an equal due time, so bytes due together keep the order
        // they were queued in.
        while (pos != out_.end() && pos->dueUs <= due.dueUs)
            ++pos;
        out_.insert(pos, std::move(due));
    }

    void Deliver(int master, const Due& due, std::int64_t now)
    {
        if (!usb_) {
            Send(master, due.bytes, now);
            return;
        }
        for (const sim::UsbPackets::Packet& packet : usb_->Take(due.bytes, due.dueUs, due.packetEnds))
            Send(master, packet.bytes, now);
    }

    void Send(int master, const sim::Bytes& bytes, std::int64_t now)
    {
        // While no program holds the terminal open, nothing is written and the bytes are logged as
        // lost.
        if (!open_) {
            log_.Note(now, "line closed: reply of " + std::to_string(bytes.size()) + " bytes lost");
            return;
        }
        const ssize_t n = ::write(master, bytes.data(), bytes.size());
        // The master is non-blocking, so a full buffer gives a short write or -1; the lost count
        // treats -1 as 0 bytes written.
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
    std::optional<sim::UsbPackets> usb_;
    bool open_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

bool ServeOnPty(sim::PanelSim& panel, int baud, int packetMs, std::ostream* log, std::string* why)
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
    // The path is read before the slave is closed and is printed once setup succeeds.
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
    // SIGINT and SIGTERM stay blocked except inside ppoll, which installs waitMask. A signal that
    // arrives between the g_stop check and the wait therefore ends the wait instead of being
    // missed.
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGTERM);

    std::cout << path << std::endl;

    Line line(panel, baud, packetMs, log);
    while (!g_stop) {
        const std::int64_t waitUs = line.Tick(masterFd);
        timespec timeout{static_cast<time_t>(waitUs / 1'000'000), static_cast<long>(waitUs % 1'000'000) * 1000};
        // The epoll descriptor is readable while an event on the master is pending, so one ppoll
        // covers data, hang-ups and the signal mask.
        pollfd ready{epoll.get(), POLLIN, 0};
        const int n = ::ppoll(&ready, 1, waitUs < 0 ? nullptr : &timeout, &waitMask);
        if (n < 0 && errno != EINTR) {
            *why = Failed("ppoll");
            return false;
        }
        // After a timeout or an interrupting signal, the loop goes back to Tick and to the g_stop
        // check.
        if (n <= 0)
            continue;
        epoll_event event{};
        if (::epoll_wait(epoll.get(), &event, 1, 0) != 1)
            continue;
        std::uint8_t buffer[4096];
        ssize_t got = 0;
        // With edge-triggered events the master must be drained until read fails, or the bytes
        // left behind would raise no new event.
        while ((got = ::read(masterFd, buffer, sizeof buffer)) > 0)
            line.Received(std::span(buffer, static_cast<std::size_t>(got)));
        // With no program holding the terminal open, a read of the master fails with EIO; either
        // that or EPOLLHUP counts as a hang-up.
        if ((event.events & EPOLLHUP) || (got < 0 && errno == EIO))
            line.HungUp();
    }
    return true;
}

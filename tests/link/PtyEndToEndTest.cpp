// The real serial backend against a pseudo-terminal whose other end this test answers as the panel.
#include "EngineFixture.h"
#include "Net.h"
#include "SerialBackend.h"
#include "Transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace Data;

namespace {

struct Pty {
    int master = -1;
    QString slavePath;
    Pty()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        ::close(slave); // the program opens it by name
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        slavePath = QString::fromLocal8Bit(name);
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
};

// The whole program on the real serial backend, its port the pseudo-terminal's far end.
std::unique_ptr<TForm1> WindowOn(const Pty& pty, Clock& clock)
{
    Data::Init();
    auto form = std::make_unique<TForm1>(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
    WireProgram(*form);
    form->ComPort1.SetPort(pty.slavePath);
    return form;
}

} // namespace

TEST(PtyEndToEnd, ReadOfRegistersThroughTheSerialBackend)
{
    Pty pty;
    ASSERT_GE(pty.master, 0);
    QtClock clock;
    const std::unique_ptr<TForm1> window = WindowOn(pty, clock);
    TForm1& form = *window;
    int handled = 0;
    Dispatch::Replace(0x03, 3, [&] {
        ++handled;
        return Verdict::Taken;
    });

    SendReadRegisters(0, 2, form.TeMemo1);
    PendingReq = 3;

    Bytes request;
    bool answered = false;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 5000 && form.TeMemo1->Lines().last() != QStringLiteral("   : ОК.")) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::uint8_t buf[64];
        const ssize_t n = ::read(pty.master, buf, sizeof buf);
        if (n > 0)
            request.insert(request.end(), buf, buf + n);
        if (!answered && request.size() >= 8) {
            const Bytes reply = WithCrc({0xF7, 0x03, 0x04, 0x00, 0x0B, 0x12, 0x34});
            ASSERT_EQ(::write(pty.master, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
            answered = true;
        }
    }
    EXPECT_EQ(request, (Bytes{0xF7, 0x03, 0x00, 0x00, 0x00, 0x02, 0xD0, 0x9D}));
    EXPECT_EQ(handled, 1);
    const QStringList log = form.TeMemo1->Lines();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("TX : F7 03 00 00 00 02 D0 9D "));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("RX : F7 03 04 00 0B 12 34 ")));
    EXPECT_EQ(log[2], QStringLiteral("   : ОК."));
    EXPECT_FALSE(form.ComPort1.Connected());
}

// The write hands the frame to the line and returns: the reply time-out then counts from the
// frame's end on the line, 10 bits a byte at the port's speed. The clock stands still between the
// write and the timer's start, so that the sum is exact however loaded the machine is.
TEST(PtyEndToEnd, ReplyTimeOutCountsFromTheFramesEndOnTheLine)
{
    Pty pty;
    ASSERT_GE(pty.master, 0);
    VirtualClock clock;
    const std::unique_ptr<TForm1> window = WindowOn(pty, clock);
    TForm1& form = *window;
    struct Case {
        int baudItem;
        int pageTimeMs; // 201 bytes
    };
    for (const Case c : {Case{0, 1675}, Case{3, 210}, Case{7, 35}}) {
        form.SelectBaud(c.baudItem);
        SendConfigPage(0);
        PendingReq = 21;
        EXPECT_EQ(form.Timer_Rx.Interval(), 500 + c.pageTimeMs) << c.baudItem;
        form.ComPort1.Close();
        form.Timer_Rx.SetEnabled(false);
    }
}

TEST(PtyEndToEnd, AnAdapterThatGoesAwayIsSaidToBeGone)
{
    Pty pty;
    ASSERT_GE(pty.master, 0);
    SerialBackend backend;
    QString lost;
    backend.OnLost = [&](const QString& why) {
        lost = why;
        backend.Close(); // as the port does
    };
    QString why;
    ASSERT_TRUE(backend.Open(pty.slavePath, 9600, &why)) << why.toStdString();

    ::close(pty.master); // the far end of the line is gone, as when an adapter is pulled out
    pty.master = -1;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 5000 && lost.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(lost, QStringLiteral("the device is gone (adapter unplugged or port removed)"));
    EXPECT_FALSE(backend.IsOpen());
}

// A frame reaches the device within the write, not at the event loop's next turn, where it would
// wait behind whatever the loop does first (a repaint of the window among them).
TEST(PtyEndToEnd, AFrameIsHandedToTheDeviceWithinTheWrite)
{
    Pty pty;
    ASSERT_GE(pty.master, 0);
    SerialBackend backend;
    QString why;
    ASSERT_TRUE(backend.Open(pty.slavePath, 115200, &why)) << why.toStdString();
    const QByteArray frame(515, '\x5A');
    ASSERT_TRUE(backend.Write(frame, &why)) << why.toStdString();
    QByteArray arrived(1024, '\0');
    const ssize_t n = ::read(pty.master, arrived.data(), static_cast<size_t>(arrived.size()));
    EXPECT_EQ(arrived.left(static_cast<qsizetype>(std::max<ssize_t>(n, 0))), frame);
}

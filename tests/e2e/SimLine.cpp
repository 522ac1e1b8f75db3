/*
 * Starts panel-sim as a child process, takes the terminal path it prints as its first line, and
 * builds the program's window on the real serial backend pointed at that terminal. TearDown takes
 * these down in reverse order. AwaitResult pumps the event loop until the memo's last line is a
 * result line. FrameLogRequests picks the lines that carried requests out of the simulator's frame
 * log.
 */
#include "SimLine.h"

#include "Data.h"
#include "FormSetup.h"
#include "PortList.h"
#include "PortListSeam.h"
#include "SerialBackend.h"
#include "Wiring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

void SimLineTest::Start(std::vector<std::string> args)
{
    sim = std::make_unique<SimProcess>(std::move(args));
    ASSERT_TRUE(sim->Started());
    const std::string path = sim->FirstLine();
    // rfind with position 0 only matches at the start, so this is a prefix test for "/dev/".
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << "panel-sim printed no terminal: " << path;

    Data::Init();
    // The machine's own serial ports and comports.txt play no part here.
    PortListSeam::SystemPortsHook = [] { return PortListing{true, {QStringLiteral("COM1")}}; };
    form = std::make_unique<TForm1>(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
    WireProgram(*form);
    form->ComPort1.SetPort(QString::fromStdString(path));
}

void SimLineTest::TearDown()
{
    form.reset(); // closes the terminal before the simulator goes
    sim.reset();
    PortListSeam::SystemPortsHook = nullptr;
}

bool SimLineTest::AwaitResult()
{
    return PumpUntil([this] { return Log().last().startsWith(QStringLiteral("   : ")); }, kLimitMs);
}

QStringList FrameLogRequests(const QString& path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList requests;
    // A line whose characters 12 to 14 are "in " carried a request; its text from column 16 on is
    // kept, and a log that cannot be opened gives an empty list.
    for (const QString& line : QString::fromLatin1(log.readAll()).split(u'\n'))
        if (line.mid(12, 3) == QStringLiteral("in "))
            requests << line.mid(16);
    return requests;
}

// End to end: the program's serial backend against the panel-sim executable on a pseudo-terminal,
// in real time.
#include "SerialBackend.h"
#include "TransferFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The simulator as a child process, stopped (and so its memory dumped) on every path.
class SimProcess {
public:
    explicit SimProcess(const QStringList& args)
    {
        process_.start(QStringLiteral(PANEL_SIM), args);
        if (!process_.waitForStarted(5000))
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
        }
        path = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~SimProcess() { Stop(); }
    // Ends the simulator as a user would; true when it exited cleanly.
    bool Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
            return false;
        }
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    QString path; // the terminal the program opens

private:
    QProcess process_;
};

bool WaitForIdle()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (Data::SeqState != 0 && elapsed.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Data::SeqState == 0;
}

QByteArray ImageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(Data::ConfigImage.data()), Data::ConfigImageSize);
}

} // namespace

TEST(PtyTransfer, ReadAndWriteAgainstThePanelSimulator)
{
    Data::Init();
    Dispatch::Clear();
    AutoPage = {};
    NodePage = {};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // The panel starts with the sample configuration.
    SampleConfiguration();
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const QString start = dir.filePath(QStringLiteral("start.bin"));
    {
        QFile f(start);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ImageBytes());
    }
    ASSERT_EQ(ParseConfigImage(Data::ConfigImage).verdict, ParseResult::Verdict::Taken);
    const QStringList sample = ModelText();
    Data::NodeCount = 0;
    Data::AutoCount = 0;

    const QString dump = dir.filePath(QStringLiteral("dump.bin"));
    SimProcess sim({QStringLiteral("--config"), start, QStringLiteral("--dump"), dump});
    ASSERT_TRUE(sim.path.startsWith(QStringLiteral("/dev/"))) << sim.path.toStdString();

    QtClock clock;
    TForm1 form(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
    SetUpConfigTransfer(form);
    form.ComPort1.SetPort(sim.path);

    form.Load_ButtAClick();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(form.TeMemo1->Lines(), (QStringList{QStringLiteral("   : чтение конфигурации пульта..."), QStringLiteral("   : ОК.")}));
    EXPECT_EQ(ModelText(), sample);

    // Another configuration goes back to the panel. Every number read counts as the user's, so
    // the new node goes last, where its zone's own number is free.
    Data::CurNode = Data::NodeCount - 1;
    ASSERT_EQ(AddNode(15), OpDone);
    Data::Nodes[Data::CurNode].Name = QStringLiteral("Выход 1").leftJustified(15);
    Rule(2, 3, Data::Nodes[Data::CurNode].Zones[0].Id, 9);
    form.Save_ButtAClick();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(form.TeMemo1->Lines(), (QStringList{QStringLiteral("   : запись конфигурации пульта..."), QStringLiteral("   : ОК.")}));
    const QByteArray written = ImageBytes();

    ASSERT_TRUE(sim.Stop());
    QFile memory(dump);
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    EXPECT_TRUE(memory.readAll() == written) << "the panel's memory is the image written";
}

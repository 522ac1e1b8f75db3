// End to end: the program's serial backend against the panel-sim executable on a pseudo-terminal,
// in real time.
#include "ConverterTails.h"
#include "PumpUntil.h"
#include "SerialBackend.h"
#include "SimProcess.h"
#include "TransferFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

// Through a clean line, and through converters that give stray bytes behind every reply: the
// configuration goes both ways byte for byte.
class PtyTransferTest : public testing::TestWithParam<std::string> {};

TEST_P(PtyTransferTest, ReadAndWriteAgainstThePanelSimulator)
{
    Data::Init();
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
    std::vector<std::string> args = TailArgs(GetParam());
    args.insert(args.end(), {"--config", start.toStdString(), "--dump", dump.toStdString()});
    SimProcess sim(args);
    const QString path = QString::fromStdString(sim.FirstLine());
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << path.toStdString();

    QtClock clock;
    TForm1 form(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
    WireProgram(form);
    form.ComPort1.SetPort(path);

    form.Load_ButtAClick();
    ASSERT_TRUE(PumpUntil([] { return Data::SeqState == 0; }, 60000));
    EXPECT_EQ(form.TeMemo1->Lines(),
              (QStringList{QStringLiteral("   : чтение конфигурации пульта..."), QStringLiteral("   : ОК.")}));
    EXPECT_EQ(ModelText(), sample);

    // Another configuration goes back to the panel. Every number read counts as the user's, so
    // the new node goes last, where its zone's own number is free.
    Data::CurNode = Data::NodeCount - 1;
    ASSERT_EQ(AddNode(15), OpDone);
    Data::Nodes[Data::CurNode].Name = QStringLiteral("Выход 1").leftJustified(15);
    Rule(2, 3, Data::Nodes[Data::CurNode].Zones[0].Id, 9);
    form.Save_ButtAClick();
    ASSERT_TRUE(PumpUntil([] { return Data::SeqState == 0; }, 60000));
    EXPECT_EQ(form.TeMemo1->Lines(),
              (QStringList{QStringLiteral("   : запись конфигурации пульта..."), QStringLiteral("   : ОК.")}));
    const QByteArray written = ImageBytes();

    form.ComPort1.Close();
    ASSERT_EQ(sim.Exit(SIGTERM), 0); // a clean stop writes the memory out
    QFile memory(dump);
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    EXPECT_TRUE(memory.readAll() == written) << "the panel's memory is the image written";
}

INSTANTIATE_TEST_SUITE_P(Tails, PtyTransferTest, testing::ValuesIn(ConverterTails()),
                         [](const auto& info) { return TailName(info.param); });

// A panel that answers after the read's time-out, in order, over a real terminal: now and then,
// or always. The read either ends with the panel's configuration byte for byte or gives up;
// a page is never taken for another.
TEST(PtyTransfer, ReadFromAPanelThatAnswersLate)
{
    Data::Init();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SampleConfiguration();
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const QByteArray image = ImageBytes();
    const QString start = dir.filePath(QStringLiteral("start.bin"));
    {
        QFile f(start);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
    }
    const QString readLine = QStringLiteral("   : чтение конфигурации пульта...");
    struct Case {
        const char* lateness;
        QStringList log;
        bool read;
    };
    const Case cases[] = {
        {"0.08", {readLine, QStringLiteral("   : ОК.")}, true},
        {"1", {readLine, QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.")}, false},
    };
    for (const Case& c : cases) {
        Data::ConfigImage.fill(0);
        Data::NodeCount = 0;
        Data::AutoCount = 0;
        // Half a time-out past the read's 350 ms: far later than a loaded machine's scheduling can
        // shift either side, and still within the quiet that the line is given after a time-out.
        SimProcess sim({"--config", start.toStdString(), "--delay", c.lateness, "--delay-ms", "525", "--seed", "11"});
        const QString path = QString::fromStdString(sim.FirstLine());
        ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << path.toStdString();
        QtClock clock;
        TForm1 form(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
        WireProgram(form);
        form.ComPort1.SetPort(path);

        form.Load_ButtAClick();
        ASSERT_TRUE(PumpUntil([] { return Data::SeqState == 0; }, 120000)) << c.lateness;
        EXPECT_EQ(form.TeMemo1->Lines(), c.log) << c.lateness;
        if (c.read)
            EXPECT_TRUE(ImageBytes() == image) << "every page is the page asked for";
        else
            EXPECT_EQ(Data::NodeCount, 0) << "nothing of a read given up is taken";
    }
}

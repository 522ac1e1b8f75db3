// End to end: rules made on the page go to the panel simulator on a pseudo-terminal and come
// back from it, in real time through the program's serial backend.
#include "AutoPageFixture.h"
#include "ImageFixture.h"
#include "PumpUntil.h"
#include "SerialBackend.h"
#include "SimProcess.h"

#include <QFile>
#include <QTemporaryDir>

TEST(AutoPagePty, RulesMadeOnThePageAreWrittenToThePanelAndReadBack)
{
    Data::Init();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dump = dir.filePath(QStringLiteral("dump.bin"));
    SimProcess sim({"--dump", dump.toStdString()});
    const QString path = QString::fromStdString(sim.FirstLine());
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << path.toStdString();

    QtClock clock;
    TForm1 form(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
    WireProgram(form);
    OpenAutoPage(form);
    form.ComPort1.SetPort(path);
    for (int type : {3, 7, 14, 13})
        ASSERT_EQ(AddNode(static_cast<std::uint8_t>(type)), OpDone);
    MakeRule(form, {0, 1}, 0, {1, 0}, 0); // ТЭФ-2И loop 2 ПОЖАР -> ПУСК ТУШЕНИЯ
    MakeRule(form, {0, 0}, 2, {2, 0}, 2); // loop 1 ВНИМАНИЕ -> light 2 Hz
    MakeRule(form, {1, 0}, 5, {3, 0}, 1); // КОНЕЦ ПУСКА -> tag relay closed
    ASSERT_EQ(Data::AutoCount, 3);
    for (int row = 0; row < 3; ++row)
        ASSERT_TRUE(RowComplete(row)) << row;

    form.Save_ButtAClick();
    ASSERT_TRUE(PumpUntil([] { return Data::SeqState == 0; }, 60000));
    EXPECT_EQ(form.TeMemo1->Lines().last(), QStringLiteral("   : ОК."));
    const QByteArray written(reinterpret_cast<const char*>(Data::ConfigImage.data()), Data::ConfigImageSize);
    ASSERT_EQ(ParseConfigImage(Data::ConfigImage).verdict, ParseResult::Verdict::Taken);
    const QStringList model = ModelText();

    Data::NodeCount = 0;
    Data::AutoCount = 0;
    form.ShowAutoGrid(0);
    form.Load_ButtAClick();
    ASSERT_TRUE(PumpUntil([] { return Data::SeqState == 0; }, 60000));
    EXPECT_EQ(form.TeMemo1->Lines(),
              (QStringList{QStringLiteral("   : чтение конфигурации пульта..."), QStringLiteral("   : ОК.")}));
    EXPECT_EQ(ModelText(), model);
    ASSERT_EQ(form.AutoGrid->RowCount(), 4); // shown at once
    EXPECT_EQ(form.AutoGrid->Cell(7, 3), QStringLiteral("  РЕЛЕ ЗАМКНУТЬ"));
    EXPECT_EQ(form.AutoGrid->Cell(3, 2), QStringLiteral("  ВНИМАНИЕ         "));

    form.ComPort1.Close();
    ASSERT_EQ(sim.Exit(SIGTERM), 0);
    QFile memory(dump);
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    EXPECT_TRUE(memory.readAll() == written) << "the panel's memory is the image written";
}

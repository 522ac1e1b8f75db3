// The firmware download from the Tools menu against panel-sim's boot loader on a pty: what the
// boot loader holds afterwards is the package's, lost acknowledgements are made good, and six
// in a row end the download; every end puts the port back at the speed the engineer chose.
#include "SimLine.h"

#include "Data.h"
#include "FileDialogSeam.h"
#include "FirmwareImages.h"
#include "Jobs.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

using namespace Data;

namespace {

constexpr int kDownloadLimitMs = 60'000;

class FirmwareLineTest : public SimLineTest {
protected:
    void TearDown() override
    {
        SimLineTest::TearDown();
        FileDialogSeam::AnswerHook = nullptr;
    }

    // Starts panel-sim in its boot loader with extra args and runs the download of package from
    // the Tools item until it ends.
    void Download(const QByteArray& package, std::vector<std::string> extra)
    {
        std::vector<std::string> args = {"--boot", "--dump-firmware", DumpPath().toStdString(), "--log",
                                         LogPath().toStdString()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_NO_FATAL_FAILURE(Start(args));
        const QString path = dir.filePath(QStringLiteral("fw.hex"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(package), package.size());
        file.close();
        FileDialogSeam::AnswerHook = [path](const FileDialog&) { return path; };
        form->BR_38400Click();
        form->CustomItem13->trigger();
        ASSERT_EQ(SeqState, State::Firmware);
        ASSERT_TRUE(PumpUntil([] { return SeqState == 0; }, kDownloadLimitMs)) << Log().join('\n').toStdString();
    }
    // What the boot loader holds (flash, then EEPROM), once the simulator has stopped.
    QByteArray Received()
    {
        form->ComPort1.Close();
        EXPECT_EQ(sim->Exit(SIGTERM), 0);
        QFile dump(DumpPath());
        return dump.open(QIODevice::ReadOnly) ? dump.readAll() : QByteArray();
    }
    // Lines of the simulator's frame log that contain text.
    int LogLines(const char* text) const
    {
        QFile log(LogPath());
        if (!log.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<int>(QString::fromUtf8(log.readAll()).split(u'\n').filter(QString::fromUtf8(text)).size());
    }
    QString DumpPath() const { return dir.filePath(QStringLiteral("firmware.dump")); }
    QString LogPath() const { return dir.filePath(QStringLiteral("frames.log")); }
    void ExpectAtTheChosenSpeed() const
    {
        EXPECT_EQ(form->ComPort1.BaudRate(), 38400);
        EXPECT_FALSE(form->ComPort1.Connected());
        EXPECT_TRUE(form->TeMemo1->isVisibleTo(form.get()));
        EXPECT_FALSE(form->TeMemo2->isVisibleTo(form.get()));
    }
    QTemporaryDir dir;
};

const QStringList kDone = {QStringLiteral("   : firmware upgrade..."), QStringLiteral("   : OK."),
                           QStringLiteral("   : Активный интерфейс -> RS-485(1).")};

TEST_F(FirmwareLineTest, WholeDownloadsBySize)
{
    for (qint64 eepromBytes : {0, 40, EepromSize}) {
        SCOPED_TRACE(eepromBytes);
        const QByteArray package = Package(eepromBytes);
        ASSERT_NO_FATAL_FAILURE(Download(package, {}));
        EXPECT_EQ(Log().first(3), kDone);
        EXPECT_EQ(Log().size(), 4);
        ExpectAtTheChosenSpeed();
        const int frames = 122 + static_cast<int>((eepromBytes + 15) / 16);
        EXPECT_EQ(LogLines(" in "), frames);
        ExpectPackage(Received(), package);
        TearDown();
    }
}

TEST_F(FirmwareLineTest, LostAcknowledgementsAreMadeGood)
{
    const QByteArray package = Package(40);
    // Flash block 4's acknowledgement and, with its repeat counted, EEPROM block 1's.
    ASSERT_NO_FATAL_FAILURE(Download(package, {"--drop-replies", "5,123"}));
    EXPECT_EQ(Log().first(3), kDone);
    ExpectAtTheChosenSpeed();
    EXPECT_EQ(LogLines("fault: dropped"), 2);
    EXPECT_EQ(LogLines(" in "), 125 + 2) << "each frame whose acknowledgement was lost is sent once more";
    ExpectPackage(Received(), package);
}

TEST_F(FirmwareLineTest, SixLostAcknowledgementsInARowEndTheDownload)
{
    // EEPROM block 3 is acknowledged by reply 124 and every repeat of it is lost as well.
    ASSERT_NO_FATAL_FAILURE(Download(Package(8 * 16), {"--drop-replies", "124-129"}));
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("   : firmware upgrade..."),
                                  QStringLiteral("   : ERROR: Нет ответа от пульта."),
                                  QStringLiteral("   : ? -> Перезапустить пульт в режиме загрузчика;"),
                                  QStringLiteral("   :   -> Проверить настройки COM порта;")}));
    ExpectAtTheChosenSpeed();
    EXPECT_EQ(LogLines("EEPROM block 3"), 6);
    EXPECT_EQ(LogLines(" in "), 120 + 3 + 6);
}

} // namespace

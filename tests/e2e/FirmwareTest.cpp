// The firmware download from the Tools menu against panel-sim's boot loader on a pty: what the
// boot loader holds afterwards is the package's, lost acknowledgements are made good, and six
// in a row end the download; every end puts the port back at the speed the engineer chose.
#include "SimLine.h"

#include "Data.h"
#include "FirmwarePackage.h"
#include "Jobs.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

using namespace Data;

namespace {

constexpr int kDownloadLimitMs = 60'000;

QByteArray Package(qint64 eepromBytes)
{
    QByteArray flash(FlashSize, '\0');
    for (qint64 i = 0; i < flash.size(); ++i)
        flash[i] = static_cast<char>((i * 11 + (i >> 9)) & 0xFF);
    QByteArray eeprom(eepromBytes, '\0');
    for (qint64 i = 0; i < eeprom.size(); ++i)
        eeprom[i] = static_cast<char>((i * 5 + 3) & 0xFF);
    return Firmware::BuildPackage(flash, eeprom);
}

class FirmwareLineTest : public SimLineTest {
protected:
    void TearDown() override
    {
        SimLineTest::TearDown();
        FileDialog::AnswerHook = nullptr;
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
        FileDialog::AnswerHook = [path](const FileDialog&) { return path; };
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
    // The boot loader holds the package's images: flash, then EEPROM with the CRC copies.
    static void ExpectPackage(const QByteArray& received, const QByteArray& package)
    {
        const std::unique_ptr<Firmware::Images> images = Firmware::ImagesOfPackage(package);
        ASSERT_TRUE(images);
        ASSERT_EQ(received.size(), FlashSize + EepromSize);
        EXPECT_TRUE(received.first(FlashSize) == package.first(FlashSize));
        EXPECT_TRUE(received.sliced(FlashSize)
                    == QByteArray(reinterpret_cast<const char*>(images->eeprom.data()), EepromSize));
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
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("   : firmware upgrade..."), QStringLiteral("   : ERROR: Нет ответа от пульта."),
                                  QStringLiteral("   : ? -> Перезапустить пульт в режиме загрузчика;"),
                                  QStringLiteral("   :   -> Проверить настройки COM порта;")}));
    ExpectAtTheChosenSpeed();
    EXPECT_EQ(LogLines("EEPROM block 3"), 6);
    EXPECT_EQ(LogLines(" in "), 120 + 3 + 6);
}

} // namespace

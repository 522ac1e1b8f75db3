// An archive record as the grid, the archive text file and the monitor show it.
#include "ArchiveRecord.h"
#include "ArchiveFile.h"
#include "Data.h"
#include "PrintQString.h"
#include "Texts.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

using RecordBytes = std::array<std::uint8_t, 12>;

// Source low byte first, then event, state, distance high byte first, h m s, d m y.
RecordBytes Bytes(std::uint16_t source, std::uint8_t event, std::uint8_t state, std::uint16_t metres,
                  std::array<std::uint8_t, 6> stamp)
{
    // The source is stored low byte first and the distance high byte first. So bytes 00 05 in the
    // source position read as 0x0500, which is 1280, a source outside every table.
    return {static_cast<std::uint8_t>(source & 0xFF),
            static_cast<std::uint8_t>(source >> 8),
            event,
            state,
            static_cast<std::uint8_t>(metres >> 8),
            static_cast<std::uint8_t>(metres & 0xFF),
            stamp[0],
            stamp[1],
            stamp[2],
            stamp[3],
            stamp[4],
            stamp[5]};
}

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// `Rendering` holds the expected text of one record: the grid cell for the source, the 9-character
// source field used by the file and the monitor, and the state, time and date.
struct Rendering {
    const char* what;
    RecordBytes bytes;
    QString sourceCell;
    QString sourceField; // file and monitor, 9 characters
    QString stateAfter;  // grid and monitor; the file pads it to 19
    QString time;
    QString date;
};

// The stamp reads 12:30:45 on 15.06.2025 in the h m s d m y order of `Bytes`.
const std::array<std::uint8_t, 6> Noon{12, 30, 45, 15, 6, 25};

// Sources 1..511 print as four-digit zones. 1000 is the panel, and 1001..1247 print as nodes
// 001..247. The ranges 512..999 and 1248 and above print "?". The fire text carries a distance
// only when the state is 0 and the distance is at most 2000 m. Hour and day are padded with a
// space, and minute, second and month with a zero. The year is 2000 plus its byte, so out-of-range
// bytes widen the fields, as in 99:60:255 and 20255.
std::vector<Rendering> Renderings()
{
    const QString fire = QStringLiteral("ПОЖАР  L= ");
    return {
        {"zone 5, bytes 05 00",
         {5, 0, 4, 2, 0, 0, 12, 30, 45, 15, 6, 25},
         QStringLiteral(" :0005"),
         QStringLiteral(":0005") + Blanks(4),
         StateText(2),
         QStringLiteral("12:30:45"),
         QStringLiteral("15.06.2025")},
        {"bytes 00 05: source 1280",
         {0, 5, 4, 2, 0, 0, 12, 30, 45, 15, 6, 25},
         QStringLiteral(" :?   "),
         QStringLiteral(":?") + Blanks(7),
         StateText(2),
         QStringLiteral("12:30:45"),
         QStringLiteral("15.06.2025")},
        {"zone 511", Bytes(511, 1, 1, 0, Noon), QStringLiteral(" :0511"), QStringLiteral(":0511") + Blanks(4),
         StateText(1), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"512 is not assigned", Bytes(512, 1, 1, 0, Noon), QStringLiteral(" :?   "), QStringLiteral(":?") + Blanks(7),
         StateText(1), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"999 is not assigned", Bytes(999, 1, 1, 0, Noon), QStringLiteral(" :?   "), QStringLiteral(":?") + Blanks(7),
         StateText(1), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"the panel", Bytes(1000, 18, 16, 0, Noon), QStringLiteral(" :ПУЛЬТ"), QStringLiteral(":ПУЛЬТ   "),
         StateText(16), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"node 1", Bytes(1001, 4, 3, 0, Noon), QStringLiteral(" :П001"), QStringLiteral(":П001    "), StateText(3),
         QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"node 247", Bytes(1247, 4, 3, 0, Noon), QStringLiteral(" :П247"), QStringLiteral(":П247    "), StateText(3),
         QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"1248 is not assigned", Bytes(1248, 4, 3, 0, Noon), QStringLiteral(" :?   "), QStringLiteral(":?") + Blanks(7),
         StateText(3), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"fire at 2000 m", Bytes(3, 2, 0, 2000, Noon), QStringLiteral(" :0003"), QStringLiteral(":0003    "),
         fire + QStringLiteral("2000м"), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"fire at 2001 m: no distance", Bytes(3, 2, 0, 2001, Noon), QStringLiteral(" :0003"),
         QStringLiteral(":0003    "), StateText(0), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"fire at 150 m", Bytes(3, 2, 0, 150, Noon), QStringLiteral(" :0003"), QStringLiteral(":0003    "),
         fire + QStringLiteral("0150м"), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"a distance with another state is ignored", Bytes(3, 2, 5, 150, Noon), QStringLiteral(" :0003"),
         QStringLiteral(":0003    "), StateText(5), QStringLiteral("12:30:45"), QStringLiteral("15.06.2025")},
        {"hour 9, day 1, year 25", Bytes(12, 4, 2, 0, {9, 7, 9, 1, 2, 25}), QStringLiteral(" :0012"),
         QStringLiteral(":0012    "), StateText(2), QStringLiteral(" 9:07:09"), QStringLiteral(" 1.02.2025")},
        {"hour 10", Bytes(12, 4, 2, 0, {10, 0, 0, 10, 12, 0}), QStringLiteral(" :0012"), QStringLiteral(":0012    "),
         StateText(2), QStringLiteral("10:00:00"), QStringLiteral("10.12.2000")},
        {"out of range: hour 99, day 0, year 255", Bytes(12, 4, 2, 0, {99, 60, 255, 0, 255, 255}),
         QStringLiteral(" :0012"), QStringLiteral(":0012    "), StateText(2), QStringLiteral("99:60:255"),
         QStringLiteral(" 0.255.20255")},
        {"codes outside the tables, every byte 0xFF", Bytes(0xFFFF, 255, 255, 0xFFFF, {255, 255, 255, 255, 255, 255}),
         QStringLiteral(" :?   "), QStringLiteral(":?") + Blanks(7), StateText(255), QStringLiteral("255:255:255"),
         QStringLiteral("255.255.20255")},
    };
}

} // namespace

// The same record is checked in all three views. The grid gets six cells. The file line is the
// 4-digit serial, 4 blanks, the source field, the event, "--> ", and the state padded to 19,
// followed by the time, 4 blanks and the date. The monitor line starts with the time and date and
// gives the state unpadded.
TEST(ArchiveRecordTest, RendersEveryFieldAsTheGridTheFileAndTheMonitorShowIt)
{
    for (const Rendering& r : Renderings()) {
        SCOPED_TRACE(r.what);
        const ArchiveRecord record = ArchiveRecord::From(r.bytes.data());
        const QString event = EventText(r.bytes[2]);
        EXPECT_EQ(ArchiveGridCells(record),
                  (QStringList{r.sourceCell, QStringLiteral("  ") + event, QStringLiteral("-->"),
                               QStringLiteral("  ") + r.stateAfter, r.time, r.date}));
        EXPECT_EQ(ArchiveFileLine(7, record), QStringLiteral("0007    ") + r.sourceField + event
                                                  + QStringLiteral("--> ") + r.stateAfter.leftJustified(19) + r.time
                                                  + Blanks(4) + r.date);
        EXPECT_EQ(MonitorEventLine(record), r.time + Blanks(2) + r.date + Blanks(3) + r.sourceField + event
                                                + QStringLiteral("--> ") + r.stateAfter);
    }
}

TEST(ArchiveRecordTest, FileLineColumnsStandUnderTheHeading)
{
    // The header is four lines: the title with the time of reading, a blank, the column names, and
    // another blank.
    const QStringList header = ArchiveFileHeader(QDateTime(QDate(2025, 6, 15), QTime(12, 30, 45)));
    ASSERT_EQ(header.size(), 4);
    EXPECT_TRUE(header[0].startsWith(QStringLiteral("АРХИВ ПРИБОРА <КРИНТ-ЗУЛ>; ДАТА СНЯТИЯ ДАННЫХ -> ")));
    EXPECT_TRUE(header[0].contains(QStringLiteral("30:45"))) << header[0].toStdString();
    EXPECT_EQ(header[1], QStringLiteral(" "));
    EXPECT_EQ(header[3], QStringLiteral(" "));
    const QString columns = header[2];
    EXPECT_EQ(columns.size(), 73);
    EXPECT_EQ(columns.indexOf(QStringLiteral("№")), 2);
    EXPECT_EQ(columns.indexOf(QStringLiteral("ЗОНА")), 9);
    EXPECT_EQ(columns.indexOf(QStringLiteral("ВРЕМЯ")), 58);
    EXPECT_EQ(columns.indexOf(QStringLiteral("ДАТА")), 69);

    // For records whose time is 8 characters and date 10, each file line is 79 characters. The
    // colon of the source sits at index 8, the time at 57..64 and the date at 69..78.
    for (const Rendering& r : Renderings()) {
        if (r.time.size() != 8 || r.date.size() != 10)
            continue; // numbers wider than their fields shift the rest of the line
        SCOPED_TRACE(r.what);
        const QString line = ArchiveFileLine(1, ArchiveRecord::From(r.bytes.data()));
        EXPECT_EQ(line.size(), 79);
        EXPECT_EQ(line.mid(8, 1), QStringLiteral(":"));
        EXPECT_EQ(line.mid(57, 8), r.time);
        EXPECT_EQ(line.mid(69, 10), r.date);
    }
}

// The serial is zero-padded to at least 4 digits, and 12345 keeps all five.
TEST(ArchiveRecordTest, SerialIsTheLow16Bits)
{
    const ArchiveRecord record = ArchiveRecord::From(Bytes(1, 4, 2, 0, Noon).data());
    EXPECT_TRUE(ArchiveFileLine(1, record).startsWith(QStringLiteral("0001    ")));
    EXPECT_TRUE(ArchiveFileLine(12345, record).startsWith(QStringLiteral("12345    ")));
}

// Each test starts and ends with `Data::Init`, so `Data` globals set by one test do not carry into
// the next.
class ArchiveFileTest : public ::testing::Test {
protected:
    void SetUp() override { Data::Init(); }
    void TearDown() override { Data::Init(); }
    QTemporaryDir dir;
};

// Each archive-file call returns an empty string on success and the error text otherwise.
TEST_F(ArchiveFileTest, LinesAreWindows1251WithCrLfAndReachTheFileAtOnce)
{
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_EQ(CreateArchiveFile(path), QString());
    const QString line = QStringLiteral("АРХИВ №1 ПОЖАР  L= 0150м");
    ASSERT_EQ(WriteArchiveLines({line, QStringLiteral(" ")}), QString());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll(); // before the file is closed: written block by block
    // А Р Х И В in Windows-1251, and № is 0xB9; one byte a character.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xC0\xD0\xD5\xC8\xC2 \xB9"
                                            "1 ")));
    // The test line is 24 characters, one byte each, so the file holds 24 + CRLF + " " + CRLF = 29
    // bytes.
    EXPECT_EQ(bytes.size(), line.size() + 2 + 1 + 2);
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\n \r\n")));
    EXPECT_EQ(QStringDecoder("windows-1251")(bytes), line + QStringLiteral("\r\n \r\n"));
    EXPECT_EQ(FinishArchiveFile(), QString());
    EXPECT_FALSE(Data::ArchiveFile);
}

// A missing folder fails at creation and leaves no file open. /dev/full opens but refuses the
// write.
TEST_F(ArchiveFileTest, FailuresGiveTheSystemsReason)
{
    EXPECT_NE(CreateArchiveFile(dir.filePath(QStringLiteral("no/such/folder/a.txt"))), QString());
    EXPECT_FALSE(Data::ArchiveFile);
    ASSERT_EQ(CreateArchiveFile(QStringLiteral("/dev/full")), QString());
    EXPECT_NE(WriteArchiveLines({QStringLiteral("line")}), QString()); // no space left on the device
}

TEST_F(ArchiveFileTest, DefaultNameHoldsTheDateAndNoSlash)
{
    const QString name = DefaultArchiveFileName(QDate(2025, 3, 7));
    EXPECT_TRUE(name.startsWith(QStringLiteral("file_"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".txt"))) << name.toStdString();
    EXPECT_FALSE(name.contains(QLatin1Char('/'))) << name.toStdString();
    EXPECT_TRUE(name.contains(QLatin1Char('7'))) << name.toStdString();
}

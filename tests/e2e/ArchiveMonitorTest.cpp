// The archive download and the monitor against panel-sim on a pty: the file compared line by
// line with the simulator's ring, and the monitor showing the events the simulator raises; through
// a clean line and through converters that give stray bytes behind every reply; and the download
// through a USB converter from a panel that now and then sends a late answer just ahead of the
// real one, whose address then stands alone behind it for a while.
#include "ConverterTails.h"
#include "SimLine.h"

#include "ArchiveRecord.h"
#include "Data.h"
#include "FileDialog.h"
#include "FileDialogSeam.h"
#include "PanelSim.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>

using namespace Data;

namespace {

// The simulator's ring as panel-sim builds it for the same options: the same records, but
// stamped from another clock start (panel-sim starts at the PC's clock).
std::unique_ptr<sim::PanelSim> Twin(int records)
{
    sim::SimOptions options;
    options.archiveRecords = records;
    return std::make_unique<sim::PanelSim>(std::move(options));
}

} // namespace

class ArchiveLineTest : public SimLineTest {
protected:
    // Downloads the panel's wrapped archive to a file (1530 records stored: the tail stands 30
    // records into the ring), the panel started with extra arguments; the file holds the ring
    // oldest first, line by line.
    void DownloadHoldsTheRingOldestFirst(std::vector<std::string> extra)
    {
        constexpr int stored = 1530;
        std::vector<std::string> args{"--archive", std::to_string(stored)};
        args.insert(args.end(), extra.begin(), extra.end());
        Start(args);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("archive.txt"));
        FileDialogSeam::AnswerHook = [&path](const FileDialog&) { return path; };
        form->File_ButtA->click();
        FileDialogSeam::AnswerHook = nullptr;
        ASSERT_EQ(SeqState, 8 - 1) << "the download runs";
        ASSERT_TRUE(PumpUntil([] { return SeqState == 0; }, 60'000));
        EXPECT_EQ(Log(), (QStringList{QStringLiteral("   : чтение архива событий..."), QStringLiteral("   : ОК.")}));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QStringDecoder("windows-1251")(file.readAll());
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4 + 1500 + 1) << "header, records, and the empty rest after the last CR LF";
        EXPECT_EQ(lines.last(), QString());
        const auto twin = Twin(stored);
        const sim::ArchiveRing& ring = twin->Archive();
        int reg = ring.Tail();
        constexpr int timeAt = 57; // the serial, source and states come before the time and date
        for (int i = 0; i < 1500; ++i, reg = sim::ArchiveRing::Next(static_cast<std::uint16_t>(reg))) {
            const QString expected =
                ArchiveFileLine(static_cast<std::uint16_t>(i + 1),
                                ArchiveRecord::From(ring.At(static_cast<std::uint16_t>(reg)).data()));
            ASSERT_EQ(lines[4 + i].size(), 79) << "line " << i;
            ASSERT_EQ(lines[4 + i].left(timeAt), expected.left(timeAt)) << "line " << i;
            if (i > 0) { // one record a minute
                ASSERT_NE(lines[4 + i].mid(timeAt, 8), lines[3 + i].mid(timeAt, 8)) << "line " << i;
            }
        }
    }
};

class ArchiveMonitorTest : public ArchiveLineTest, public testing::WithParamInterface<std::string> {
protected:
    void StartThroughTheConverter(std::vector<std::string> args)
    {
        const std::vector<std::string> tail = TailArgs(GetParam());
        args.insert(args.end(), tail.begin(), tail.end());
        Start(args);
    }
};

TEST_P(ArchiveMonitorTest, ArchiveDownloadHoldsTheRingOldestFirst)
{
    DownloadHoldsTheRingOldestFirst(TailArgs(GetParam()));
}

// Three blocks come behind the block before them again, the real block's address alone at the
// end of the read and its rest one converter latency (10 ms) later: each is refused, as the rest
// shows another answer, and asked again; no block lands in the file from the wrong place.
TEST_F(ArchiveLineTest, LateAnswersWithTheRealAddressAloneBehindThemAreRefused)
{
    QTemporaryDir dir;
    const QString frames = dir.filePath(QStringLiteral("frames.log"));
    DownloadHoldsTheRingOldestFirst({"--late-answers", "10,30,50", "--packets", "10", "--log", frames.toStdString()});
    const QStringList requests = FrameLogRequests(frames);
    int askedAgain = 0;
    for (qsizetype i = 1; i < requests.size(); ++i)
        askedAgain += requests[i] == requests[i - 1];
    EXPECT_EQ(askedAgain, 3);
}

TEST_P(ArchiveMonitorTest, MonitorShowsTheEventsTheSimulatorRaises)
{
    StartThroughTheConverter({"--archive", "10", "--event-rate", "4"});
    form->TeButton2->click();
    const auto events = [this] {
        QStringList lines = form->TeMemo3->toPlainText().split(QLatin1Char('\n'));
        const auto mark = lines.indexOf(QStringLiteral("\\\\_"));
        return mark < 0 ? QStringList{} : lines.mid(mark + 1);
    };
    ASSERT_TRUE(PumpUntil([&] { return events().size() >= 6; }, 30'000)) << form->TeMemo3->toPlainText().toStdString();
    form->TeButton2->click();
    ASSERT_TRUE(PumpUntil([] { return SeqState == 0; }, kLimitMs));
    EXPECT_EQ(form->TeButton2->text(), QStringLiteral("ЗАПУСК МОНИТОРА"));

    // Each line is the simulator's next event, whatever its time: the source, the two states.
    const QStringList shown = events();
    const auto rest = [](const QString& line) { return line.mid(23); }; // after time and date
    qsizetype first = -1;
    for (std::uint64_t serial = 10; serial < 1000 && first < 0; ++serial)
        if (rest(MonitorEventLine(ArchiveRecord::From(sim::EventSource::MakeRecord(serial, {}).data())))
            == rest(shown[0]))
            first = static_cast<qsizetype>(serial);
    ASSERT_GE(first, 10) << shown[0].toStdString();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto record =
            ArchiveRecord::From(sim::EventSource::MakeRecord(static_cast<std::uint64_t>(first + i), {}).data());
        EXPECT_EQ(rest(shown[i]), rest(MonitorEventLine(record))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Tails, ArchiveMonitorTest, testing::ValuesIn(ConverterTails()),
                         [](const auto& info) { return TailName(info.param); });

/*
 * Builds the table of jobs that the fault run drives one by one over the line, and the LineJobTest
 * steps that run them. Each job gives panel-sim arguments (writing any input file first), a UI
 * action that starts it, a function that reduces its outcome to comparable lines, and the log
 * endings that count as giving up. Launch starts the simulator with the job's arguments, then the
 * caller's extra ones, then a frame log, optionally through a symlink to the port, and fires the
 * job. AwaitEnd waits until the sequencer is idle and the receive timer stopped, first stopping an
 * open-ended job with the monitor button once its watch time ends. The rest read the frame log,
 * stop the panel to read its dump, and mask the port name in the log.
 */
#include "LineJobs.h"

#include "ArchiveRecord.h"
#include "ConfigImage.h"
#include "Data.h"
#include "EventSource.h"
#include "FileDialogSeam.h"
#include "FirmwareImages.h"
#include "NetNodes.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Data;

namespace {

constexpr int kJobLimitMs = 180'000; // far past any job's own give-up

// The second line of the give-up ending for the configuration and archive jobs.
const QString NoAnswer = QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.");

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing file shows as a
    // mismatching result rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if the whole array was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ImageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(ConfigImage.data()), ConfigImageSize);
}

// A configuration of four nodes, as this program builds it.
QByteArray FourNodes()
{
    // Both counts are cleared so that AddNode starts from an empty list and the global image then
    // holds exactly these four nodes.
    NodeCount = 0;
    AutoCount = 0;
    for (int type : {1, 12, 7, 14})
        AddNode(static_cast<std::uint8_t>(type));
    BuildConfigImage();
    return ImageBytes();
}

QString Hash(const QByteArray& bytes)
{
    // Reduces a large image to one short line, its qHash and its size, which the fault-free and
    // faulty results are compared on.
    return QString::number(qHash(bytes)) + u'/' + QString::number(bytes.size());
}

// The cells of the grid's rows but the time and date, which the panel stamps from its start.
QStringList Grid(const StringGrid* grid)
{
    QStringList cells;
    // Row 0 is skipped and only columns 0 to 4 are kept.
    for (int row = 1; row < grid->RowCount(); ++row)
        for (int col = 0; col < 5; ++col)
            cells << grid->Cell(col, row);
    return cells;
}

// The archive file's records without their times and the header, which holds the time of the
// download.
QStringList ArchiveLines(const QString& path)
{
    constexpr int timeAt = 57; // the serial, source and states come before the time and date
    // Decoded as Latin-1: the bytes are only compared between runs, so the Cyrillic text need not
    // read correctly.
    QStringList lines = QString::fromLatin1(ReadFile(path)).split(QStringLiteral("\r\n"));
    // Only the header's line count is used, so the time passed to ArchiveFileHeader does not
    // matter.
    lines = lines.mid(ArchiveFileHeader(QDateTime::currentDateTime()).size());
    for (QString& line : lines)
        line.truncate(timeAt);
    return lines;
}

// The monitor's event lines (after the line that ends its header) are the simulator's events
// in turn, whatever their times: each record read once, none lost, none taken for another.
QStringList MonitorEvents(QPlainTextEdit* pane)
{
    const QStringList lines = pane->toPlainText().split(u'\n');
    // The literal is two backslashes and an underscore, the line that ends the monitor's header.
    const qsizetype mark = lines.indexOf(QStringLiteral("\\\\_"));
    const QStringList events = mark < 0 ? QStringList() : lines.mid(mark + 1);
    const auto rest = [](const QString& line) { return line.mid(23); }; // after time and date
    const auto event = [&rest](std::uint64_t serial) {
        return rest(MonitorEventLine(ArchiveRecord::From(sim::EventSource::MakeRecord(serial, {}).data())));
    };
    // The first event shown is one of those raised after the panel's 12 stored records.
    bool inTurn = false;
    // Tries each starting serial from 12 up to 999; inTurn stays true only if every shown event
    // matches consecutive serials, e.g. first 15 with three events checks 15, 16 and 17.
    for (std::uint64_t first = 12; first < 1000 && !inTurn && !events.isEmpty(); ++first) {
        inTurn = true;
        for (qsizetype i = 0; i < events.size() && inTurn; ++i)
            inTurn = rest(events[i]) == event(first + static_cast<std::uint64_t>(i));
    }
    // Three flag lines instead of the events themselves, so runs that caught different events
    // compare equal when each shows its events in turn.
    return {QStringLiteral("header %1").arg(mark >= 0), QStringLiteral("events %1").arg(!events.isEmpty()),
            QStringLiteral("in turn %1").arg(inTurn)};
}

// How a single command that got no good answer ends: said plainly, nothing taken.
std::vector<QStringList> PlainFailures()
{
    return {{QStringLiteral("   : TIME OUT.")},
            {QStringLiteral("   : CRC ERROR.")},
            {QStringLiteral("   : ОШИБКА.")},
            {QStringLiteral("   : ОШИБКА -> ответ с адреса 001 на запрос к адресу 247.")},
            {QStringLiteral("   : ОШИБКА -> за ответом на линии ещё байты.")}};
}

} // namespace

const std::vector<LineJob>& LineJobs()
{
    static const QString reading = QStringLiteral("   : чтение архива событий...");
    static const std::vector<LineJob> jobs = {
        {"ConfigRead",
         [](LineJobTest& t) {
             // The panel starts from a four-node image, and NodeCount is then cleared so that the
             // result's node count comes only from what the read brings back.
             WriteFile(t.Path("memory.bin"), FourNodes());
             NodeCount = 0;
             return std::vector<std::string>{"--config", t.Path("memory.bin").toStdString()};
         },
         [](LineJobTest& t) { t.Form().Load_ButtAClick(); },
         [](LineJobTest& t) { return t.LogLines() << Hash(ImageBytes()) << QString::number(NodeCount); },
         {{QStringLiteral("   : чтение конфигурации пульта..."), NoAnswer}}},
        {"ConfigWrite",
         [](LineJobTest& t) {
             return std::vector<std::string>{"--dump", t.Path("dump.bin").toStdString()};
         },
         [](LineJobTest& t) {
             // The four-node image is built in the program before the save, and the result is the
             // hash of what the panel dumped once stopped.
             FourNodes();
             t.Form().Save_ButtAClick();
         },
         [](LineJobTest& t) { return t.LogLines() << Hash(t.StopPanelAndRead("dump.bin")); },
         {{QStringLiteral("   : запись конфигурации пульта..."), NoAnswer}},
         0,
         500},
        {"Last15",
         [](LineJobTest&) {
             return std::vector<std::string>{"--archive", "40"};
         },
         [](LineJobTest& t) { t.Form().File_ButtB->click(); },
         [](LineJobTest& t) { return t.LogLines() + Grid(t.Form().FileGrid); },
         {{reading, NoAnswer}}},
        {"ArchiveDownload",
         [](LineJobTest&) {
             return std::vector<std::string>{"--archive", "400"};
         },
         [](LineJobTest& t) {
             const QString path = t.Path("archive.txt");
             FileDialogSeam::AnswerHook = [path](const FileDialog&) { return path; };
             t.Form().File_ButtA->click();
         },
         [](LineJobTest& t) { return t.LogLines() + ArchiveLines(t.Path("archive.txt")); },
         {{reading, NoAnswer}}},
        {"RecordCount",
         [](LineJobTest&) {
             return std::vector<std::string>{"--archive", "33"};
         },
         [](LineJobTest& t) { t.Form().File_ButtC->click(); },
         [](LineJobTest& t) { return t.LogLines().mid(1); }, // the request's own line left out
         PlainFailures()},
        {"ParamRead", [](LineJobTest&) { return std::vector<std::string>{}; },
         [](LineJobTest& t) { t.Form().TeTabSheet3Show(); },
         [](LineJobTest& t) {
             TForm1& f = t.Form();
             // The last log line plus the widgets that the read fills: contrast, two group titles,
             // a label and a combo box.
             return QStringList{t.LogLines().last(),     QString::number(f.TeScrollBar1->value()),
                                f.TeGroupBox10->title(), f.Label1->text(),
                                f.TeGroupBox3->title(),  f.TeSComboBox8->currentText()};
         },
         PlainFailures()},
        {"ParamWrite", [](LineJobTest&) { return std::vector<std::string>{}; },
         [](LineJobTest& t) {
             ScrollBar* contrast = t.Form().TeScrollBar1;
             // Pressing, moving to 80 and releasing the slider, as a drag by hand would.
             contrast->setSliderDown(true);
             contrast->setSliderPosition(80);
             contrast->setSliderDown(false);
         },
         [](LineJobTest& t) {
             return QStringList{t.LogLines().last(), t.Form().TeGroupBox10->title()};
         },
         PlainFailures()},
        {"Clock", [](LineJobTest&) { return std::vector<std::string>{}; },
         [](LineJobTest& t) { t.Form().TimeSet_ButtClick(); },
         [](LineJobTest& t) { return QStringList{t.LogLines().last()}; }, PlainFailures(), 0, 2000},
        {"Monitor",
         [](LineJobTest&) {
             return std::vector<std::string>{"--archive", "12", "--event-rate", "3"};
         },
         [](LineJobTest& t) { t.Form().TeButton2->click(); },
         [](LineJobTest& t) { return MonitorEvents(t.Form().TeMemo3); },
         {},
         6000}, // events are shown also after several spoilt polls in a row
        {"Firmware",
         [](LineJobTest& t) {
             // A package with 40 bytes of EEPROM, written before the simulator starts in its boot
             // loader.
             WriteFile(t.Path("fw.hex"), Package(40));
             return std::vector<std::string>{"--boot", "--dump-firmware", t.Path("firmware.bin").toStdString()};
         },
         [](LineJobTest& t) {
             const QString path = t.Path("fw.hex");
             FileDialogSeam::AnswerHook = [path](const FileDialog&) { return path; };
             t.Form().CustomItem13->trigger();
         },
         [](LineJobTest& t) { return t.LogLines() << Hash(t.StopPanelAndRead("firmware.bin")); },
         {{QStringLiteral("   : firmware upgrade..."), QStringLiteral("   : ERROR: Нет ответа от пульта."),
           QStringLiteral("   : ? -> Перезапустить пульт в режиме загрузчика;"),
           QStringLiteral("   :   -> Проверить настройки COM порта;")}},
         0,
         1000},
        {"Search",
         [](LineJobTest&) {
             return std::vector<std::string>{"--address", "5"};
         },
         [](LineJobTest& t) {
             // The longest wait an address is given: on a loaded machine the panel's answer to
             // a shorter one may come after the search has moved on, in the fault-free run too.
             t.Form().DelayItems[5]->trigger();
             t.Form().CustomItem5Click();
         },
         [](LineJobTest& t) { return t.LogLines().mid(t.LogLines().size() - 2) << QString::number(DevAddr); },
         {{QStringLiteral("   : ПРИБОР <КРИНТ-ЗУЛ> НЕ ОБНАРУЖЕН...")}}},
    };
    return jobs;
}

void LineJobTest::TearDown()
{
    SimLineTest::TearDown();
    FileDialogSeam::AnswerHook = nullptr;
}

void LineJobTest::Launch(const LineJob& job, std::vector<std::string> extra, bool throughLink)
{
    std::vector<std::string> args = job.panel(*this);
    args.insert(args.end(), extra.begin(), extra.end());
    // The frame log comes last, after the job's and the caller's arguments, and FrameLogLines
    // reads that file.
    args.insert(args.end(), {"--log", Path("frames.log").toStdString()});
    ASSERT_NO_FATAL_FAILURE(Start(args));
    if (throughLink) {
        // The serial port's lock file is named after the port: the link's name is unique.
        const QString link = Path("tty") + QFileInfo(dir.path()).fileName();
        QFile::remove(link); // the last job's
        ASSERT_TRUE(QFile::link(form->ComPort1.Port(), link));
        form->ComPort1.SetPort(link);
    }
    job.start(*this);
    // The job counts as started if the sequencer left state 0 or the receive timer runs.
    ASSERT_TRUE(SeqState != 0 || form->Timer_Rx.Enabled()) << job.name << " did not start";
}

bool LineJobTest::AwaitEnd(const LineJob& job)
{
    if (job.watchMs > 0) {
        // Gives an open-ended job its watch time; if it is still running, the monitor button is
        // pressed to stop it.
        PumpUntil([] { return SeqState == 0; }, job.watchMs);
        if (SeqState != 0)
            form->TeButton2->click();
    }
    // Idle means both sequencer state 0 and the receive timer stopped, within the 180 s limit.
    return PumpUntil([this] { return SeqState == 0 && !form->Timer_Rx.Enabled(); }, kJobLimitMs);
}

int LineJobTest::FrameLogLines(const char* text) const
{
    // A missing log reads as empty, which splits into one empty line, so a non-empty text gives 0.
    return static_cast<int>(
        QString::fromUtf8(ReadFile(Path("frames.log"))).split(u'\n').filter(QString::fromUtf8(text)).size());
}

void LineJobTest::Unplug()
{
    QFile::remove(form->ComPort1.Port());
    // The port path is removed first and the simulator killed, so the program loses the line at
    // once; the exit status expected is 128 + 9.
    ASSERT_EQ(sim->Exit(SIGKILL), 128 + SIGKILL);
}

QByteArray LineJobTest::StopPanelAndRead(const char* dump)
{
    // The port is closed and the simulator must exit with status 0 before its dump file is read.
    form->ComPort1.Close();
    EXPECT_EQ(sim->Exit(SIGTERM), 0);
    return ReadFile(Path(dump));
}

QStringList LineJobTest::LogLines() const
{
    QStringList lines = Log();
    // Each run's pty has its own path, so it is masked for results to compare equal across runs.
    lines.replaceInStrings(form->ComPort1.Port(), QStringLiteral("<port>"));
    return lines;
}

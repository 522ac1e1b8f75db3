// The monitor: the panel's header, then the archive's head pointer polled for new records.
#include "ArchiveRecord.h"
#include "FormControl.h"
#include "IntToStrZ.h"
#include "Net.h"
#include "Operations.h"
#include "PanelReplies.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

using namespace Data;

namespace {

constexpr std::uint16_t HeaderRegisters = 23;
constexpr int PollMs = 600;
constexpr int CatchUpMs = 100;
constexpr int StartMs = 250;
// The log keeps the newest lines only, so that a watch of days holds its memory flat; this is
// hours of a busy panel's events.
constexpr int MonitorLogLines = 10'000;

const QString StartCaption = QStringLiteral("ЗАПУСК МОНИТОРА");
const QString StopCaption = QStringLiteral("СТОП");
const QString Indent23(23, QLatin1Char(' '));
const QString Indent25(25, QLatin1Char(' '));

QString Stamp(int hour, int minute, int second, int day, int month, int year)
{
    return QString::asprintf("%.2d:%.2d:%.2d  %.2d.%.2d.%.4d ", hour, minute, second, day, month, year);
}

QStringList HeaderLines(const QDateTime& pc)
{
    const QDate d = pc.date();
    const QTime t = pc.time();
    QStringList lines{
        Stamp(t.hour(), t.minute(), t.second(), d.day(), d.month(), d.year())
            + QStringLiteral("  -ЗАПУСК МОНИТОРИНГА ПРИБОРА <КРИНТ-ЗУЛ>"),
        Stamp(ReplyLow(PanelReg::Hour), ReplyLow(PanelReg::Minute), ReplyLow(PanelReg::Second), ReplyLow(PanelReg::Day),
              ReplyLow(PanelReg::Month), ReplyLow(PanelReg::Year) + 2000)
            + QStringLiteral("  -ВРЕМЯ В ПРИБОРЕ <КРИНТ-ЗУЛ>"),
        QString(),
        Indent23 + QStringLiteral("-ИНТЕГРАЛЬНОЕ СОСТОЯНИЕ ПРИБОРОВ В СЕТИ НА МОМЕНТ ЗАПУСКА:"),
    };
    const int summary = ReplyLow(PanelReg::Summary);
    const std::pair<int, const char*> alarms[] = {{8, "-ОХРАННАЯ ТРЕВОГА"}, {4, "-ПОЖАРНАЯ ТРЕВОГА"}, {2, "-ВНИМАНИЕ"}};
    for (const auto& [bit, text] : alarms)
        if (summary & bit)
            lines << Indent25 + QString::fromUtf8(text);
    lines << Indent25 + (summary & 1 ? QStringLiteral("-НОРМА") : QStringLiteral("-НЕИСПРАВНОСТЬ"));
    lines << QString();
    lines << Indent23 + QStringLiteral("-ЗАПИСЕЙ В АРХИВЕ НА МОМЕНТ ЗАПУСКА - ")
                 + IntToStrZ(static_cast<std::uint16_t>(ReplyRegister(PanelReg::RecordCount)), 4);
    lines << Indent23 + QStringLiteral("-ВРЕМЯ ОПРОСА ПРИБОРОВ - ")
                 + QString::number(ReplyRegister(PanelReg::PollTime) * 0.000625, 'f', 3) + QStringLiteral("с.");
    return lines;
}

// A poll reply is taken when it holds one register, and that a register of the ring: the head
// pointer, ReplyWord(3). A refused reply's step is repeated.
Verdict HeadVerdict()
{
    if (IoBuf[2] != 2)
        return Verdict::RefusedOnLine;
    return Ring::Holds(ReplyWord(3)) ? Verdict::Taken : Verdict::RefusedContent;
}

void SetLogColor(QPlainTextEdit* log, const QColor& color)
{
    QPalette p = log->palette();
    p.setColor(QPalette::Text, color);
    log->setPalette(p);
}

} // namespace

void TForm1::TeButton2Click()
{
    if (TeButton2->text() == StartCaption)
        StartMonitor();
    else
        StopMonitor();
}

void TForm1::StartMonitor()
{
    if (SeqState != 0 || DeferIfBusy(&TForm1::StartMonitor, CommandTarget::TheJob()))
        return;
    TeButton2->setText(StopCaption);
    RunJob(State::MonitorHeader);
}

void TForm1::StopMonitor()
{
    // A stop that comes after the monitor has ended has nothing left to stop.
    if (!InMonitor(SeqState)) {
        if (SeqState == 0)
            TeButton2->setText(StartCaption);
        return;
    }
    if (DeferIfBusy(&TForm1::StopMonitor, CommandTarget::TheJob()))
        return;
    EndJob();
}

Verdict TForm1::OnMonitorStart()
{
    if (IoBuf[2] != 2 * HeaderRegisters)
        return Verdict::RefusedOnLine;
    // Not this panel's header (another device at this address): nothing is taken and the header
    // is asked for again at the next tick.
    if (!FromThisPanel(*this))
        return Verdict::RefusedContent;
    SeqState = State::MonitorHead;
    TeMemo3->clear();
    SetLogColor(TeMemo3, LogColors::Reply);
    for (const QString& line : HeaderLines(QDateTime::currentDateTime()))
        TeMemo3->appendPlainText(line);
    return Verdict::Taken;
}

Verdict TForm1::OnMonitorHead()
{
    if (const Verdict verdict = HeadVerdict(); verdict != Verdict::Taken)
        return verdict;
    const int head = ReplyWord(3);
    SeqState = State::MonitorPoll;
    MonReg = static_cast<std::uint16_t>(head);
    TeMemo3->appendPlainText(QStringLiteral("\\\\_"));
    Timer_Programm.SetInterval(PollMs);
    return Verdict::Taken;
}

Verdict TForm1::OnMonitorPoll()
{
    if (const Verdict verdict = HeadVerdict(); verdict != Verdict::Taken)
        return verdict;
    const int head = ReplyWord(3);
    // Any other head is news, however far it has moved (many events while the line was down, or
    // an archive cleared and refilled): the records up to it are read one by one around the ring.
    if (head == MonReg) {
        Timer_Programm.SetInterval(PollMs);
        return Verdict::Taken;
    }
    MonReg = static_cast<std::uint16_t>(Ring::Advance(MonReg, 1));
    SeqState = State::MonitorRecord;
    Timer_Programm.SetInterval(CatchUpMs);
    return Verdict::Taken;
}

Verdict TForm1::OnMonitorEvent()
{
    if (IoBuf[2] != ArchiveRecord::Size)
        return Verdict::RefusedOnLine;
    TeMemo3->appendPlainText(MonitorEventLine(ArchiveRecord::From(&IoBuf[3])));
    SeqState = State::MonitorPoll;
    return Verdict::Taken;
}

void RegisterMonitorJob(TForm1& form)
{
    form.TeMemo3 = FormControl<QPlainTextEdit>(form, QStringLiteral("TeMemo3"));
    form.TeButton2 = FormControl<QPushButton>(form, QStringLiteral("TeButton2"));
    form.TeMemo3->setMaximumBlockCount(MonitorLogLines);
    SetLogColor(form.TeMemo3, Qt::darkBlue);
    form.TeButton2->setIcon(form.style()->standardIcon(QStyle::SP_BrowserReload));
    QObject::connect(form.TeButton2, &QPushButton::clicked, &form, &TForm1::TeButton2Click);

    LogPane* log = form.TeMemo1;
    // Errors are shown, never counted: the monitor goes on until it is stopped.
    // Its header and head pointer come at its own pace; the polls set their own intervals.
    Jobs::Job monitor{.kind = ErrorKind::MonitorCrc,
                      .timeoutKind = ErrorKind::MonitorTimeout,
                      .errorLine = QStringLiteral("   : CRC ERROR."),
                      .timeoutLine = QStringLiteral("   : TIME OUT."),
                      .searchMayInterrupt = true,
                      .paceMs = StartMs};
    monitor.steps = {
        {State::MonitorHeader, Awaited::MonitorHeader, false, [log] { SendReadRegisters(0, HeaderRegisters, log); }},
        {State::MonitorHead, Awaited::MonitorHead, false, [log] { SendReadRegisters(Ring::PointerRegister, 1, log); }},
        {State::MonitorPoll, Awaited::MonitorPoll, false, [log] { SendReadRegisters(Ring::PointerRegister, 1, log); }},
        {State::MonitorRecord, Awaited::MonitorRecord, false, [log] { SendReadRecords(MonReg, 1, log); }},
    };
    // Ended by a stop, or taken over by a device search: the button starts it again.
    monitor.end = [&form] { form.TeButton2->setText(StartCaption); };
    Jobs::Register(std::move(monitor));

    static constexpr ReplyRow rows[] = {
        {Awaited::MonitorHeader, &TForm1::OnMonitorStart},
        {Awaited::MonitorHead, &TForm1::OnMonitorHead},
        {Awaited::MonitorPoll, &TForm1::OnMonitorPoll},
        {Awaited::MonitorRecord, &TForm1::OnMonitorEvent},
    };
    RegisterReplyRows(form, rows);
}

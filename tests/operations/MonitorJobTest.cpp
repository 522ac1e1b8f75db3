// The monitor against the simulated panel on the virtual clock: its header, the head pointer
// polled, one line per new record, and the faults it rides out.
#include "ArchiveFixture.h"
#include "Jobs.h"

#include <QAction>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTabWidget>

using namespace Data;

namespace {

// The log's lines; an empty log splits into one empty string, which is dropped so that an empty
// log counts as no lines at all.
QStringList MonitorLines(const QPlainTextEdit* log)
{
    QStringList lines = log->toPlainText().split(QLatin1Char('\n'));
    if (lines == QStringList{QString()})
        lines.clear();
    return lines;
}

} // namespace

class MonitorTest : public ArchiveTest {
protected:
    QStringList Events() const
    {
        const QStringList lines = MonitorLines(form->TeMemo3);
        // The header's last line is this marker, and every line after it is an event; while there
        // is no marker yet, there are no events.
        const auto mark = lines.indexOf(QStringLiteral("\\\\_"));
        return mark < 0 ? QStringList{} : lines.mid(mark + 1);
    }
    // The lines of the ring's records after `from` up to the head, oldest first.
    QStringList RingLinesAfter(int from) const
    {
        QStringList lines;
        // Steps with Next before taking a record, so the record at `from` is left out and the
        // head's record comes last; a `from` equal to the head gives an empty list.
        for (int reg = from; reg != simPanel->Archive().Head();) {
            reg = Next(reg);
            lines << MonitorEventLine(RingRecord(reg));
        }
        return lines;
    }
    // Every record up to the panel's head has been shown.
    bool CaughtUp(int limitMs)
    {
        // Advances the virtual clock until the monitor's register has reached the panel's head and
        // the monitor is back to polling, or until limitMs have passed; the result tells which
        // happened first.
        return clock.AdvanceUntil(
            [this] { return MonReg == simPanel->Archive().Head() && SeqState == State::MonitorPoll; }, limitMs);
    }
    bool Watching()
    {
        // In the tests below, reaching the poll state means the header is already in the log and
        // MonReg holds the panel's head.
        return clock.AdvanceUntil([this] { return SeqState == State::MonitorPoll; }, 5000);
    }
};

TEST_F(MonitorTest, HeaderThenOneLinePerNewRecordInRingOrder)
{
    struct Case {
        const char* what;
        int stored;
    };
    const Case cases[] = {
        {"an archive in the middle of the ring", 30}, {"the head at 9691: on to 8192", 1500}, {"empty", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPanel(c.stored, 2.0); // two new events a second
        // The first click starts the monitor and turns its button into the stop button.
        Click(form->TeButton2);
        EXPECT_EQ(form->TeButton2->text(), QStringLiteral("СТОП"));
        ASSERT_TRUE(Watching());
        const int start = simPanel->Archive().Head();
        const QStringList header = MonitorLines(form->TeMemo3);
        // For these archives the header is nine lines, with the marker last.
        ASSERT_EQ(header.size(), 9);
        EXPECT_TRUE(header[0].endsWith(QStringLiteral("   -ЗАПУСК МОНИТОРИНГА ПРИБОРА <КРИНТ-ЗУЛ>")));
        EXPECT_EQ(header.last(), QStringLiteral("\\\\_"));
        // The watch starts from the head as it stood at start, so records stored before then are
        // not shown.
        EXPECT_EQ(MonReg, start);

        // At two events a second, 5000 ms add about ten records; the check below asks for at least
        // eight of them.
        clock.Advance(5000);
        ASSERT_TRUE(CaughtUp(5000));
        const QStringList events = Events();
        EXPECT_GE(events.size(), 8);
        // The same lines in ring order, none skipped or repeated, also across the wrap from 9691
        // to 8192 in the 1500 case.
        EXPECT_EQ(events, RingLinesAfter(start));
        Click(form->TeButton2);
        // The second click stops the monitor; SeqState 0 is the idle state.
        ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 5000));
        EXPECT_EQ(form->TeButton2->text(), QStringLiteral("ЗАПУСК МОНИТОРА"));
        EXPECT_EQ(MonitorLines(form->TeMemo3).size(), header.size() + events.size()) << "the log stays after a stop";
    }
}

TEST_F(MonitorTest, HeaderShowsClocksSummaryCountAndPollTime)
{
    StartPanel(5);
    // Registers 0..22 as the header read gets them: type 11, summary 0x0D, 5 records, the
    // panel clock 9:05:03 on 7 March 2024, poll time 160.
    Bytes data(46, 0);
    // Each register takes two bytes, high byte first: register r sits at bytes 2r and 2r+1, so 46
    // bytes hold registers 0 to 22.
    auto put = [&data](int reg, int value) {
        data[static_cast<std::size_t>(2 * reg)] = static_cast<std::uint8_t>(value >> 8);
        data[static_cast<std::size_t>(2 * reg + 1)] = static_cast<std::uint8_t>(value);
    };
    put(0, 11);
    put(3, 0x0D);
    put(6, 5);
    // Hour, minute, second, day, month and year go into registers 7 to 12; the year 24 comes out
    // as 2024 in the header.
    const int clockRegs[] = {9, 5, 3, 7, 3, 24};
    for (int i = 0; i < 6; ++i)
        put(7 + i, clockRegs[i]);
    put(22, 160);
    // Only the reply to the read that starts at register 0, the header read, is replaced; the head
    // and poll replies stay the simulator's.
    fault = [&](int, const Bytes& request, std::vector<PeerChunk>& reply) {
        if (FirstRegister(request) == 0)
            Rewrite(reply, data);
    };
    Click(form->TeButton2);
    ASSERT_TRUE(Watching());
    const QString i23(23, QLatin1Char(' '));
    const QString i25(25, QLatin1Char(' '));
    const QStringList header = MonitorLines(form->TeMemo3);
    // Eleven lines: the start line, then ten built from these registers, with three state lines
    // for the summary 0x0D.
    ASSERT_EQ(header.size(), 11);
    EXPECT_EQ(header.mid(1), (QStringList{
                                 QStringLiteral("09:05:03  07.03.2024   -ВРЕМЯ В ПРИБОРЕ <КРИНТ-ЗУЛ>"),
                                 QString(),
                                 i23 + QStringLiteral("-ИНТЕГРАЛЬНОЕ СОСТОЯНИЕ ПРИБОРОВ В СЕТИ НА МОМЕНТ ЗАПУСКА:"),
                                 i25 + QStringLiteral("-ОХРАННАЯ ТРЕВОГА"),
                                 i25 + QStringLiteral("-ПОЖАРНАЯ ТРЕВОГА"),
                                 i25 + QStringLiteral("-НОРМА"),
                                 QString(),
                                 i23 + QStringLiteral("-ЗАПИСЕЙ В АРХИВЕ НА МОМЕНТ ЗАПУСКА - 0005"),
                                 i23 + QStringLiteral("-ВРЕМЯ ОПРОСА ПРИБОРОВ - 0.100с."),
                                 QStringLiteral("\\\\_"),
                             }));
    EXPECT_EQ(form->TeMemo3->palette().color(QPalette::Text), QColor(0, 0, 255));
}

TEST_F(MonitorTest, RefusedRepliesAreAskedForAgain)
{
    struct Case {
        const char* what;
        int reply; // the reply spoiled
        Bytes data;
        QStringList said; // the exchange log's lines after the reply: never "ОК."
    };
    // Case 1 spoils the header reply with a block whose register 0 is 0 rather than 11; case 2
    // gives the head read 0x25DC = 9692, one past the ring's last record at 9691; cases 3 and 4
    // spoil the first poll.
    const Case cases[] = {
        {"header of another device", 1, Bytes(46, 0), {QStringLiteral("   : ОШИБКА -> ответ не от пульта КРИНТ-ЗУЛ.")}},
        {"head pointer outside the ring", 2, {0x25, 0xDC}, {}},
        {"poll with the pointer 0", 3, {0x00, 0x00}, {}},
        {"poll with no register", 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPanel(10);
        // n counts replies from 1, and only the c.reply-th is rewritten, so the repeated request
        // gets the simulator's true reply.
        fault = [&c](int n, const Bytes&, std::vector<PeerChunk>& reply) {
            if (n == c.reply)
                Rewrite(reply, c.data);
        };
        Click(form->TeButton2);
        // The spoiled reply has been handled once the request count stands at it and no reply is
        // awaited any more.
        ASSERT_TRUE(clock.AdvanceUntil([this, &c] { return requests == c.reply && !form->Timer_Rx.Enabled(); }, 10000));
        EXPECT_EQ(Log().filter(QRegularExpression(QStringLiteral("^   : "))), c.said);
        ASSERT_TRUE(clock.AdvanceUntil([this, &c] { return requests == 4 + (c.reply == 1); }, 10000));
        // written counts from 0, so written[c.reply - 1] is the spoiled request and
        // written[c.reply] the one after it, which must start at the same register.
        EXPECT_EQ(FirstRegister(line->written[static_cast<std::size_t>(c.reply)]),
                  FirstRegister(line->written[static_cast<std::size_t>(c.reply - 1)]))
            << "the step is repeated";
        ASSERT_TRUE(Watching());
        // After the repeat the monitor holds the true head, 8192 + 9 for ten stored records.
        EXPECT_EQ(MonReg, 8192 + 9);
        EXPECT_TRUE(InMonitorState());
        Click(form->TeButton2);
        ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 5000));
    }
}

TEST_F(MonitorTest, TimeOutsAndCrcErrorsNeitherStopNorDoubleAnything)
{
    StartPanel(20, 2.0);
    // Every third reply is dropped, which the monitor logs as a time out, and every fifth of the
    // rest gets its last byte flipped, which it logs as a CRC error; n = 15 is dropped because the
    // third-reply test comes first.
    fault = [](int n, const Bytes&, std::vector<PeerChunk>& reply) {
        if (n % 3 == 0)
            reply.clear();
        else if (n % 5 == 0)
            reply.back().bytes.back() ^= 0xFF;
    };
    Click(form->TeButton2);
    ASSERT_TRUE(Watching());
    const int start = MonReg;
    bool sawTimeOut = false;
    bool sawCrc = false;
    // The predicate never holds, so all 20000 ms run; it only samples the log as the clock moves.
    clock.AdvanceUntil(
        [&] {
            sawTimeOut = sawTimeOut || Log().contains(QStringLiteral("   : TIME OUT."));
            sawCrc = sawCrc || Log().contains(QStringLiteral("   : CRC ERROR."));
            return false;
        },
        20000);
    // With the faults off, the monitor has to catch up with the head the panel reached in the
    // meantime.
    fault = nullptr;
    ASSERT_TRUE(CaughtUp(10000));
    EXPECT_TRUE(sawTimeOut);
    EXPECT_TRUE(sawCrc);
    EXPECT_TRUE(InMonitorState());
    const QStringList events = Events();
    const QStringList ring = RingLinesAfter(start);
    // Same count and same lines: a request repeated after a fault shows its record once, and no
    // record is skipped.
    ASSERT_EQ(events.size(), ring.size());
    for (qsizetype i = 0; i < events.size(); ++i)
        ASSERT_EQ(events[i], ring[i]) << i;
    // 20 s at two events a second give 40 new records before the catch-up adds more.
    EXPECT_GE(events.size(), 40);
}

TEST_F(MonitorTest, StopWhileAReplyIsAwaitedHandlesItThenSendsNothing)
{
    // Five events a second keep record reads coming.
    StartPanel(10, 5.0);
    Click(form->TeButton2);
    ASSERT_TRUE(Watching());
    // A record's reply is being awaited, so the stop below lands in the middle of an exchange.
    ASSERT_TRUE(
        clock.AdvanceUntil([this] { return SeqState == State::MonitorRecord && form->Timer_Rx.Enabled(); }, 10000));
    const int shown = static_cast<int>(Events().size());
    Click(form->TeButton2);
    EXPECT_EQ(form->TeButton2->text(), QStringLiteral("СТОП")) << "parked until the reply";
    ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 5000));
    EXPECT_EQ(static_cast<int>(Events().size()), shown + 1) << "the awaited record is shown";
    // From here on nothing goes out: three seconds later the count of sent frames is unchanged.
    const std::size_t sent = Sent();
    clock.Advance(3000);
    EXPECT_EQ(Sent(), sent);
    EXPECT_EQ(form->TeButton2->text(), QStringLiteral("ЗАПУСК МОНИТОРА"));
}

// However far the head has moved between two polls, every record up to it is news: read one by
// one around the ring, and the watch goes on.
TEST_F(MonitorTest, AnyMoveOfTheHeadIsReadRecordByRecord)
{
    struct Case {
        const char* what;
        int stored;
        int startHead; // the head the monitor starts from
    };
    // In the first case the head of 1000 records is 8192 + 999 = 9191, which is 899 past 8292; in
    // the second the head of 100 records is 8291, so from 9000 the monitor reads 9001 to 9691 and
    // then 8192 to 8291, 791 records.
    const Case cases[] = {
        {"899 records ahead (many events while the line was down)", 1000, 8292},
        {"a head before the last one: on around the ring", 100, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPanel(c.stored);
        int headReads = 0;
        // Only the first read of register 0x25DC is rewritten; later polls see the simulator's
        // true head.
        fault = [&c, &headReads](int, const Bytes& request, std::vector<PeerChunk>& reply) {
            if (FirstRegister(request) == 0x25DC && ++headReads == 1)
                Rewrite(reply, {static_cast<std::uint8_t>(c.startHead >> 8), static_cast<std::uint8_t>(c.startHead)});
        };
        Click(form->TeButton2);
        // Hundreds of single-record reads need a long virtual time, so 600 s is the bound.
        ASSERT_TRUE(CaughtUp(600'000));
        EXPECT_EQ(Events(), RingLinesAfter(c.startHead));
        EXPECT_EQ(form->TeButton2->text(), QStringLiteral("СТОП"));
        Click(form->TeButton2);
        ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 5000));
    }
}

TEST_F(MonitorTest, DoesNothingWhileAnotherJobRunsAndASearchTakesItOver)
{
    StartPanel(10);
    // Another job is started first, and while it runs the monitor's button does not start the
    // monitor.
    Click(form->File_ButtB);
    Click(form->TeButton2);
    EXPECT_EQ(form->TeButton2->text(), QStringLiteral("ЗАПУСК МОНИТОРА"));
    // RunJob lets that job run to its end before the monitor is tried again.
    ASSERT_TRUE(RunJob());

    Click(form->TeButton2);
    ASSERT_TRUE(Watching());
    form->CustomItem5->trigger(); // the device search
    // The search takes the sequencer over from the monitor at once, and the monitor's button goes
    // back to its start text.
    EXPECT_EQ(SeqState, State::Search);
    EXPECT_EQ(form->TeButton2->text(), QStringLiteral("ЗАПУСК МОНИТОРА"));
}

// The search takes over while the monitor's reply is still being read: that reply is no longer
// the monitor's and must not bring the monitor back over the search.
TEST_F(MonitorTest, ASearchThatTakesOverMidReplyIsNotUndoneByTheMonitorsReply)
{
    StartPanel(10, 2.0);
    Click(form->TeButton2);
    ASSERT_TRUE(Watching());
    // Part of a record reply has arrived (RxCount above 0) when the search is triggered.
    ASSERT_TRUE(clock.AdvanceUntil([] { return PendingReq == Awaited::MonitorRecord && RxCount > 0; }, 5000));
    form->CustomItem5->trigger();
    ASSERT_EQ(SeqState, State::Search);

    // A further second passes, and the sequencer is still in the search.
    clock.Advance(1000);
    EXPECT_EQ(SeqState, State::Search);
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Stop"));
    EXPECT_EQ(form->TeButton2->text(), QStringLiteral("ЗАПУСК МОНИТОРА"));
}

TEST_F(MonitorTest, LogHoldsAFixedNumberOfLinesOverALongWatch)
{
    StartPanel(10);
    // Sets the record state directly and feeds the handler the same reply through IoBuf, with no
    // line exchange.
    SeqState = State::MonitorRecord;
    const Bytes record = WithCrc({0xF7, 0x03, 12, 5, 0, 4, 2, 0, 0, 12, 30, 45, 15, 6, 25});
    // 100000 records are fed against a cap of 10000 blocks, and the block count must stay at that
    // cap.
    for (int i = 0; i < 100'000; ++i) {
        std::copy(record.begin(), record.end(), IoBuf.begin());
        form->OnMonitorEvent();
    }
    // Back to idle, 0.
    SeqState = 0;
    EXPECT_EQ(form->TeMemo3->blockCount(), form->TeMemo3->maximumBlockCount());
    EXPECT_EQ(form->TeMemo3->maximumBlockCount(), 10'000);
}

TEST_F(MonitorTest, Screenshots)
{
    // Both pages filled from the simulated panel, for a look.
    StartPanel(60, 1.0);
    form->show();
    // The archive page, filled by the job from sixty stored records.
    form->TePageControl1->setCurrentIndex(1);
    Click(form->File_ButtB);
    ASSERT_TRUE(RunJob());
    // Selects a grid cell and lets the queued events run so that the grab shows the painted page.
    form->FileGrid->Select(1, 3);
    QCoreApplication::processEvents();
    // KZUL_SCREENSHOTS is a macro naming the folder the images are saved to.
    const QString dir = QStringLiteral(KZUL_SCREENSHOTS);
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/archive_page.png")));

    // Then the status page, after eight seconds of events at one a second.
    form->TePageControl1->setCurrentIndex(0);
    Click(form->TeButton2);
    ASSERT_TRUE(Watching());
    clock.Advance(8000);
    ASSERT_TRUE(CaughtUp(5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/status_page.png")));
}

#include "EngineFixture.h"
#include "JobForm.h"
#include "Jobs.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <map>

using namespace Data;

class SearchTest : public EngineTest {
protected:
    // Devices on the bus: address -> register 0, or -1 for one that answers with an exception.
    void Bus(std::map<int, int> devices)
    {
        panel.answer = [devices = std::move(devices)](const Bytes& f) {
            auto it = devices.find(f[0]);
            if (it == devices.end())
                return std::vector<PeerChunk>{};
            if (it->second < 0)
                return std::vector<PeerChunk>{{10, WithCrc({f[0], 0x83, 0x02})}};
            return std::vector<PeerChunk>{{10, WithCrc({f[0], 0x03, 0x02, static_cast<std::uint8_t>(it->second >> 8),
                                                        static_cast<std::uint8_t>(it->second)})}};
        };
    }
    // The address of every poll written, in turn.
    std::vector<int> Polled() const
    {
        std::vector<int> polled;
        for (const Bytes& f : line->written)
            polled.push_back(f[0]);
        return polled;
    }
    void RunSearch(std::int64_t limitMs = 60000)
    {
        form->CustomItem5Click();
        clock.AdvanceUntil([] { return SeqState == 0; }, limitMs, 5);
        Advance(400); // anything still outstanding settles
    }
};

TEST_F(SearchTest, Outcomes)
{
    struct Case {
        const char* name;
        std::map<int, int> bus;
        std::uint8_t addr;
        QString last;
        bool portOpen;
    };
    const QString notFound = QStringLiteral("   : ПРИБОР <КРИНТ-ЗУЛ> НЕ ОБНАРУЖЕН...");
    const Case cases[] = {
        {"found at 5", {{5, 11}}, 5, "   : ОК.", true},
        {"other type and exception passed over", {{2, 0x0C}, {3, -1}, {7, 11}}, 7, "   : ОК.", true},
        {"found at 247", {{247, 11}}, 247, "   : ОК.", true},
        {"nobody", {}, 247, notFound, false},
        {"another type at 247", {{247, 0x0A}}, 247, notFound, false},
        {"exception at 247", {{247, -1}}, 247, notFound, false},
    };
    for (const Case& c : cases) {
        Bus(c.bus);
        RunSearch();
        EXPECT_EQ(SeqState, 0) << c.name;
        EXPECT_EQ(DevAddr, c.addr) << c.name;
        EXPECT_EQ(form->TeSpinEdit1->value(), c.addr) << c.name;
        EXPECT_EQ(form->TeLabel5->text(), QStringLiteral("Адрес прибора - ") + IntToStrZ(c.addr, 3)) << c.name;
        EXPECT_EQ(Log().last(), c.last) << c.name;
        EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start")) << c.name;
        EXPECT_FALSE(form->TeProgressBar1->isVisibleTo(form.get())) << c.name;
        EXPECT_EQ(form->ComPort1.Connected(), c.portOpen) << c.name;
        if (c.last == QStringLiteral("   : ОК.")) {
            EXPECT_EQ(Log()[Log().size() - 2],
                      QStringLiteral("   : ОБНАРУЖЕН ПРИБОР <КРИНТ-ЗУЛ> ПО АДРЕСУ ") + IntToStrZ(c.addr, 3));
        }
        for (const Bytes& f : line->written)
            EXPECT_LE(f[0], 247) << c.name << ": no poll past the last address";
        line->written.clear();
    }
}

TEST_F(SearchTest, StopBeforeTheFirstPollKeepsTheAddressInUse)
{
    DevAddr = 12;
    form->CustomItem5Click();
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(form->TeProgressBar1->isVisibleTo(form.get()));
    form->CustomItem5Click();
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(DevAddr, 12);
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
    Advance(1000);
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(SearchTest, StopDuringTheSearchLeavesTheAddressPolled)
{
    Bus({});
    form->CustomItem5Click();
    Advance(5 + 150 + 5 + 150 + 5); // polls 1, 2 and 3 are out
    form->CustomItem5Click();
    EXPECT_EQ(DevAddr, 3);
    EXPECT_EQ(form->TeSpinEdit1->value(), 3);
    Advance(1000);
    EXPECT_EQ(Sent(), 3u);
}

TEST_F(SearchTest, DelayChangeAppliesFromTheNextPoll)
{
    Bus({});
    form->CustomItem5Click();
    Advance(5);
    EXPECT_EQ(form->Timer_Rx.Interval(), 150);
    form->DelayItems[4]->trigger(); // 300 ms
    Advance(150 + 5);
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(form->Timer_Rx.Interval(), 300);
}

// The device at address 5 answers after its poll's time-out, while address 6 is polled: that
// answer names no panel at address 6.
TEST_F(SearchTest, ALateAnswerIsNeverReportedAtTheNextAddress)
{
    panel.answer = [](const Bytes& f) {
        if (f[0] != 5)
            return std::vector<PeerChunk>{};
        return std::vector<PeerChunk>{{SearchDelay + 20, WithCrc({5, 0x03, 0x02, 0x00, 11})}};
    };
    RunSearch();
    EXPECT_EQ(Log().last(), QStringLiteral("   : ПРИБОР <КРИНТ-ЗУЛ> НЕ ОБНАРУЖЕН..."));
    EXPECT_EQ(DevAddr, 247);
}

// A poll whose reply is refused because another answer came right behind it is asked again at the
// same address before the search moves on, at most three times over; stray bytes behind a reply
// refuse nothing, not even the panel's own address, which only makes its reply wait.
TEST_F(SearchTest, APollWithAnotherAnswerBehindItIsAskedAgain)
{
    struct Case {
        const char* name;
        int address;
        int doubled; // the panel's first answers that come twice
        Bytes tail;  // after every answer
        bool found;
        int polls; // of the panel's address
    };
    const Case cases[] = {
        {"one answer twice", 5, 1, {}, true, 2},
        {"three answers twice", 5, 3, {}, true, 4},
        {"every answer twice", 5, 1000, {}, false, 4},
        {"at the last address", 247, 1, {}, true, 2},
        {"stray bytes behind every answer", 5, 0, {0x00, 0x00}, true, 1},
        {"its own address behind every answer", 5, 0, {0x05}, true, 1},
    };
    for (const Case& c : cases) {
        int answers = 0;
        panel.answer = [&](const Bytes& f) {
            if (f[0] != c.address)
                return std::vector<PeerChunk>{};
            const Bytes reply = WithCrc({f[0], 0x03, 0x02, 0x00, 11});
            Bytes bytes = reply;
            if (answers++ < c.doubled)
                bytes.insert(bytes.end(), reply.begin(), reply.end());
            bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
            return std::vector<PeerChunk>{{10, bytes}};
        };
        line->written.clear();
        RunSearch();
        std::vector<int> expected;
        for (int a = 1; a <= (c.found ? c.address : 247); ++a)
            expected.insert(expected.end(), a == c.address ? c.polls : 1, a);
        EXPECT_EQ(Polled(), expected) << c.name;
        EXPECT_EQ(Log().filter(QStringLiteral("ОБНАРУЖЕН ПРИБОР")).size(), c.found ? 1 : 0) << c.name;
        EXPECT_EQ(DevAddr, c.found ? c.address : 247) << c.name;
    }
}

// What the search does not take at an address it passes over, polling the address once: the
// device's refusal, and replies it does not know (FF FF, another function code, a byte count that
// does not match). An answer from another address may have hidden the one asked: that address is
// asked again, three times over at most.
TEST_F(SearchTest, OnlyAnotherAnswerOnTheLineHasAnAddressAskedAgain)
{
    struct Case {
        const char* name;
        Bytes answer; // of the device at address 3
        int polls;    // of address 3
    };
    const Case cases[] = {
        {"exception", WithCrc({3, 0x83, 0x02}), 1},
        {"FF FF", {0xFF, 0xFF}, 1},
        {"another function code", WithCrc({3, 0x10, 0x00, 0x00, 0x00}), 1},
        {"a byte count that does not match", WithCrc({3, 0x03, 0x04, 0x00, 0x0C}), 1},
        {"from another address", WithCrc({9, 0x03, 0x02, 0x00, 0x0C}), 4},
    };
    for (const Case& c : cases) {
        panel.answer = [&c](const Bytes& f) {
            if (f[0] == 3)
                return std::vector<PeerChunk>{{10, c.answer}};
            if (f[0] == 5)
                return std::vector<PeerChunk>{{10, WithCrc({5, 0x03, 0x02, 0x00, 11})}};
            return std::vector<PeerChunk>{};
        };
        line->written.clear();
        RunSearch();
        std::vector<int> expected{1, 2};
        expected.insert(expected.end(), c.polls, 3);
        expected.insert(expected.end(), {4, 5});
        EXPECT_EQ(Polled(), expected) << c.name;
        EXPECT_EQ(Log().filter(QStringLiteral("ОБНАРУЖЕН ПРИБОР")).size(), 1) << c.name;
    }
}

// The panel's answer comes twice, its copy a byte at a time as at 4800 baud: the address is asked
// again only once the copy has passed, so that the answer to the repeat comes alone.
TEST_F(SearchTest, TheRepeatWaitsUntilASlowCopyHasPassed)
{
    std::vector<std::int64_t> writtenAt;
    std::int64_t copyEnds = 0;
    panel.answer = [&](const Bytes& f) {
        if (f[0] != 5)
            return std::vector<PeerChunk>{};
        writtenAt.push_back(clock.NowMs());
        const Bytes reply = WithCrc({5, 0x03, 0x02, 0x00, 11});
        std::vector<PeerChunk> chunks{{10, reply}};
        if (writtenAt.size() == 1) {
            for (std::uint8_t byte : reply)
                chunks.push_back({2, {byte}});
            copyEnds = clock.NowMs() + 10 + 2 * static_cast<std::int64_t>(reply.size());
        }
        return chunks;
    };
    RunSearch();
    EXPECT_EQ(Log().filter(QStringLiteral("ОБНАРУЖЕН ПРИБОР")),
              QStringList{QStringLiteral("   : ОБНАРУЖЕН ПРИБОР <КРИНТ-ЗУЛ> ПО АДРЕСУ 005")});
    ASSERT_EQ(writtenAt.size(), 2u);
    EXPECT_GT(writtenAt[1], copyEnds);
}

// Stopped after a poll was refused on the line, before it was asked again: a search started anew
// polls from address 1, its first address asked once like any other.
TEST_F(SearchTest, ARestartAfterARefusedPollStartsFromTheFirstAddress)
{
    panel.answer = [](const Bytes& f) {
        const Bytes reply = WithCrc({f[0], 0x03, 0x02, 0x00, 0x0C}); // another kind of device
        Bytes twice = reply;
        twice.insert(twice.end(), reply.begin(), reply.end());
        return std::vector<PeerChunk>{{10, f[0] == 3 ? twice : reply}};
    };
    form->CustomItem5Click();
    ASSERT_TRUE(clock.AdvanceUntil(
        [this] { return Log().contains(QStringLiteral("   : ОШИБКА -> за ответом на линии ещё байты.")); }, 5000, 1));
    form->CustomItem5Click();
    line->written.clear();
    form->CustomItem5Click();
    clock.AdvanceUntil([this] { return line->written.size() >= 3; }, 5000, 1);
    EXPECT_EQ(Polled(), (std::vector<int>{1, 2, 3}));
    form->CustomItem5Click();
}

// The answer to the poll that was out when the search was stopped changes nothing: a job started
// in that moment runs on.
TEST_F(SearchTest, AnAnswerAfterStopChangesNothing)
{
    Bus({{1, 11}});
    form->CustomItem5Click();
    Advance(5); // the poll of address 1 is out
    form->CustomItem5Click();
    SeqState = State::MonitorPoll;
    Advance(17); // its answer comes and is handled, before the monitor's next tick
    EXPECT_EQ(SeqState, State::MonitorPoll);
    EXPECT_TRUE(Log().filter(QStringLiteral("ОБНАРУЖЕН")).isEmpty());
    EXPECT_TRUE(Log().first().startsWith(QStringLiteral("TX : 01 03")));
    EXPECT_TRUE(Log().last().startsWith(QStringLiteral("RX : 01 03 02 00 0B")));
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
}

// Stopped and started again while the panel's answer to a poll is on its way: that answer
// belongs to the stopped search, not to the new one, which has polled nothing yet.
TEST_F(SearchTest, ARestartIsNotFoundByTheStoppedSearchsAnswer)
{
    panel.answer = [](const Bytes& f) {
        if (f[0] != 5)
            return std::vector<PeerChunk>{};
        return std::vector<PeerChunk>{{20, WithCrc({5, 0x03, 0x02, 0x00, 11})}};
    };
    form->CustomItem5Click();
    clock.AdvanceUntil([] { return DevAddr == 5; }, 5000, 1); // the poll of address 5 is out
    form->CustomItem5Click();
    form->CustomItem5Click();
    clock.AdvanceUntil([] { return SeqState == 0; }, 60000, 5);
    EXPECT_EQ(Log().filter(QStringLiteral("ОБНАРУЖЕН")),
              QStringList{QStringLiteral("   : ОБНАРУЖЕН ПРИБОР <КРИНТ-ЗУЛ> ПО АДРЕСУ 005")});
    EXPECT_EQ(DevAddr, 5);
}

TEST_F(SearchTest, DoesNotAbandonATransferButTakesOverFromTheMonitor)
{
    SeqState = 2; // configuration write
    form->CustomItem5Click();
    EXPECT_EQ(SeqState, 2);
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));

    int monitorStopped = 0;
    Jobs::Job monitor = *Jobs::JobOf(18);
    monitor.end = [&] { ++monitorStopped; };
    Jobs::Replace(monitor);
    SeqState = 18;
    form->CustomItem5Click();
    EXPECT_EQ(monitorStopped, 1);
    EXPECT_EQ(SeqState, 254);
}

// A command held back for the monitor is still waiting when the search takes over: it has its
// turn first (its guard refuses it during the search), and only then does the first poll go out,
// never both armed at once.
TEST_F(SearchTest, TakingOverLetsTheCommandsHeldBackForTheJobGoFirst)
{
    Bus({});
    form->TeButton2Click(); // the monitor: its header read goes out at its first tick
    clock.AdvanceUntil([this] { return Sent() == 1; }, 1000, 1);
    form->File_ButtCClick(); // the record count waits for the header's reply
    form->CustomItem5Click();
    EXPECT_EQ(SeqState, State::Search);
    EXPECT_FALSE(form->Timer_Programm.Enabled());
    clock.AdvanceUntil([this] { return Sent() == 2; }, 2000, 1);
    EXPECT_EQ(LastSent(), WithCrc({1, 0x03, 0x00, 0x00, 0x00, 0x01})) << "the first poll, and no record count";
}

TEST_F(SearchTest, PortFailureEndsTheSearchWithTheAddressBefore)
{
    form->TeSpinEdit1->SetValue(12);
    line->openFails = true;
    form->CustomItem5Click();
    Advance(20);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(DevAddr, 12);
    EXPECT_EQ(form->TeSpinEdit1->value(), 12);
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
    EXPECT_FALSE(form->TeProgressBar1->isVisibleTo(form.get()));
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА ОТКРЫТИЯ ПОРТА COM1"));
}

// Cut half-way, the download would leave a file whose header and lines look whole.
TEST_F(SearchTest, LeavesTheArchiveDownloadToItsEnd)
{
    QTemporaryDir dir;
    ArchiveFile = std::make_unique<QFile>(dir.filePath(QStringLiteral("file_.txt")));
    ASSERT_TRUE(ArchiveFile->open(QIODevice::WriteOnly));
    ArchToFile = 1;
    form->File_ButtA->setText(QStringLiteral("ОСТАНОВИТЬ ЗАКАЧКУ АРХИВА"));
    SeqState = 8;
    form->CustomItem5Click();
    EXPECT_EQ(SeqState, 8);
    EXPECT_TRUE(ArchiveFile);
    EXPECT_EQ(ArchToFile, 1);
    EXPECT_EQ(form->File_ButtA->text(), QStringLiteral("ОСТАНОВИТЬ ЗАКАЧКУ АРХИВА"));
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
    EXPECT_FALSE(form->TeProgressBar1->isVisibleTo(form.get()));
    Advance(1000);
    EXPECT_EQ(Sent(), 0u);
}

/*
 * Runs whole jobs through the sequencer: Timer_Programm ticks, SeqState picks the job, and reply
 * handlers installed with Dispatch::Replace decide the next step. The fixture builds a JobForm so
 * tests can press its commands mid-job. HealthyPanel makes the simulated panel answer every frame
 * and records when each request arrived on the virtual clock. StartPolling keeps a job repeating
 * one poll, so tests can watch commands being parked while a reply is awaited and then run in
 * between.
 */
#include "EngineFixture.h"
#include "JobForm.h"

using namespace Data;

namespace {
// First register of a request, big-endian from bytes 2 and 3.
std::uint16_t RegisterOf(const Bytes& f)
{
    return static_cast<std::uint16_t>(f[2] << 8 | f[3]);
}
} // namespace

class SequencerTest : public EngineTest {
protected:
    // Makes the fixture build a JobForm; F() relies on this for its cast.
    std::unique_ptr<TForm1> MakeForm(std::unique_ptr<InProcessLine> l) override
    {
        return std::make_unique<JobForm>(clock, std::move(l), SetupEditionForm);
    }
    JobForm& F() { return static_cast<JobForm&>(*form); }

    // Answers reads with zeros, writes with their echo, after 10 ms; logs when each came.
    void HealthyPanel()
    {
        panel.answer = [this](const Bytes& f) {
            arrivals.push_back(clock.NowMs());
            if (f[1] == 0x06)
                return std::vector<PeerChunk>{{10, f}};
            // Register count from bytes 4 and 5; a 96-register read gets a byte count of 192 and
            // 192 zero bytes.
            const int n = f[4] << 8 | f[5];
            Bytes r{f[0], 0x03, static_cast<std::uint8_t>(2 * n)};
            r.resize(3 + 2 * n);
            return std::vector<PeerChunk>{{10, WithCrc(r)}};
        };
    }
    // A monitor-like job: every poll reply keeps it at its step, 600 ms apart.
    void StartPolling()
    {
        // Each poll reply re-arms Timer_Programm to 600 ms and keeps the job at its step.
        Dispatch::Replace(0x03, 52, [this] {
            form->Timer_Programm.SetInterval(600);
            return Verdict::Taken;
        });
        SeqState = 18;
        form->Timer_Programm.SetInterval(5);
        form->Timer_Programm.SetEnabled(true);
        Advance(5); // the first poll is out
    }
    std::vector<std::int64_t> arrivals;
};

TEST_F(SequencerTest, ConfigurationReadRunsPageByPage)
{
    HealthyPanel();
    // StepIndex advances by 3 until 201, where SeqState 0 ends the job: 0 to 201 in steps of 3 is
    // 68 reads.
    Dispatch::Replace(0x03, 20, [] {
        if (StepIndex == 201)
            SeqState = 0;
        else
            StepIndex = static_cast<std::uint8_t>(StepIndex + 3);
        return Verdict::Taken;
    });
    SeqState = 1;
    form->Timer_Programm.SetInterval(5);
    form->Timer_Programm.SetEnabled(true);
    Advance(20000);
    ASSERT_EQ(Sent(), 68u);
    for (std::size_t i = 0; i < Sent(); ++i) {
        EXPECT_EQ(RegisterOf(line->written[i]), 0x0F00 + 3 * i);
        EXPECT_EQ(line->written[i][5], 96);
        if (i > 0) { // reply after 10 ms, end of frame 5 ms, next tick 5 ms
            EXPECT_EQ(arrivals[i] - arrivals[i - 1], 20);
        }
    }
    EXPECT_TRUE(form->ComPort1.Connected()); // page reads keep the port open
}

TEST_F(SequencerTest, CommandDuringAnAwaitedJobReplyIsParkedAndTheJobResumesLater)
{
    HealthyPanel();
    StartPolling();
    ASSERT_EQ(Sent(), 1u);
    // The poll's reply is still awaited, so the command is parked instead of sent.
    F().QueryParams(); // the poll's reply is awaited
    EXPECT_EQ(Sent(), 1u);

    Advance(15); // poll reply handled at 20
    EXPECT_EQ(Sent(), 1u);
    // The sequencer stops ticking while the parked command is about to run.
    EXPECT_FALSE(form->Timer_Programm.Enabled());
    Advance(20);
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(line->written[1][5], 24); // the parameter read, 20 ms after the poll's reply
    EXPECT_EQ(arrivals[1], 40);

    Advance(20); // its reply handled at 55
    EXPECT_EQ(Sent(), 2u);
    Advance(500);
    ASSERT_EQ(Sent(), 3u);
    EXPECT_EQ(RegisterOf(line->written[2]), 0x25DC); // the job goes on where it was
    // 500 ms after the parameter reply is handled at 55.
    EXPECT_EQ(arrivals[2], 555);
}

TEST_F(SequencerTest, ParkedCommandsRunOnceEachInTheOrderTheyCame)
{
    HealthyPanel();
    StartPolling();
    F().WriteRelay();
    F().QueryParams();
    F().WriteRelay(); // pressed again while parked
    Advance(2000);
    std::vector<std::uint8_t> functions;
    for (const Bytes& f : line->written)
        functions.push_back(f[1] == 0x06 ? 6 : static_cast<std::uint8_t>(f[5]));
    ASSERT_GE(functions.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(functions.begin(), functions.begin() + 4),
              (std::vector<std::uint8_t>{1, 6, 24, 1})); // poll, write, read, poll
    // The repeated WriteRelay was dropped while parked, so only one write went out.
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 6), 1);
}

TEST_F(SequencerTest, ParkedCommandHeldByItsOwnGuardLetsTheJobResume)
{
    HealthyPanel();
    StartPolling();
    F().WriteRelay();
    // Set after parking, so the parked write is held back when its turn comes.
    F().holdWrites = true;
    Advance(2000);
    EXPECT_GE(Sent(), 3u); // the polls went on
    EXPECT_FALSE(form->Timer_Wait.Enabled());
    for (const Bytes& f : line->written)
        EXPECT_EQ(f[1], 0x03);
}

TEST_F(SequencerTest, OutsideAJobCommandsGoStraightOut)
{
    HealthyPanel();
    F().QueryParams();
    F().WriteRelay(); // replaces the awaited read
    EXPECT_EQ(Sent(), 2u);
    // Ends with the write's awaited reply.
    EXPECT_EQ(PendingReq, 29);
}

TEST_F(SequencerTest, SearchPollsOneAddressPerTick)
{
    SeqState = 254;
    DevAddr = 0;
    form->TeProgressBar1->setRange(0, 247);
    form->Timer_Programm.SetInterval(5);
    form->Timer_Programm.SetEnabled(true);
    Advance(5);
    // DevAddr 0 is stepped before sending, so the first poll goes to address 1.
    EXPECT_EQ(LastSent()[0], 1);
    EXPECT_EQ(form->TeProgressBar1->value(), 1);
    // Each further address waits SearchDelay plus the 5 ms tick.
    Advance(SearchDelay + 5);
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(LastSent()[0], 2);
    EXPECT_TRUE(form->ComPort1.Connected());
}

TEST_F(SequencerTest, MonitorTimeOutRepeatsTheRecordRead)
{
    SeqState = 19;
    MonReg = 8200;
    form->Timer_Programm.SetInterval(5);
    form->Timer_Programm.SetEnabled(true);
    Advance(5);
    // By the 5 + 2·count rule this is a six-register read.
    EXPECT_EQ(RxExpected, 17);
    // No panel answer is set, so the 350 ms time-out runs out.
    Advance(350);
    EXPECT_EQ(Log().last(), QStringLiteral("   : TIME OUT."));
    EXPECT_FALSE(form->ComPort1.Connected());
    Advance(5);
    EXPECT_EQ(Sent(), 1u) << "the repeat waits until a late reply would have come and gone";
    Advance(345);
    ASSERT_EQ(Sent(), 2u);
    // The repeat is the same frame, and the job stays in its monitor state.
    EXPECT_EQ(line->written[0], line->written[1]);
    EXPECT_EQ(SeqState, 19);
}

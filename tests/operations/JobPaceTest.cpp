// A command made half-way through a long job costs that job one pause, not its pace: after the
// command the job goes on at its own interval.
#include "ArchiveFixture.h"

#include <QRadioButton>
#include <QTabWidget>

using namespace Data;

class JobPaceTest : public ArchiveTest {
protected:
    using Act = std::function<void()>;

    // How long the job that `start` begins takes against a fresh panel, with `command` made once
    // `half` requests have gone out (none: the job alone).
    std::int64_t JobTime(const Act& start, int half, const Act& command)
    {
        StartPanel(1500);
        clock.Advance(1000); // the line quiet after the job before
        const std::int64_t begin = clock.NowMs();
        start();
        if (command) {
            EXPECT_TRUE(clock.RunUntil([&] { return requests >= half; }, 60'000));
            command();
        }
        EXPECT_TRUE(clock.RunUntil([] { return SeqState == 0; }, 600'000));
        return clock.NowMs() - begin;
    }
    // The frames written with this function code and first register.
    std::size_t Frames(std::uint8_t function, int first) const
    {
        return static_cast<std::size_t>(std::count_if(line->written.begin(), line->written.end(), [&](const Bytes& f) {
            return f[1] == function && FirstRegister(f) == first;
        }));
    }
};

TEST_F(JobPaceTest, ACommandHalfWayCostsOnePause)
{
    const Act configRead = [this] { form->Load_ButtAClick(); };
    const Act download = [this] { Click(form->File_ButtA); };
    struct Case {
        const char* what;
        Act start;
        int half; // requests of the job before the command
        Act command;
        std::uint8_t function; // the command's request
        int first;
        bool sent;
    };
    const Case cases[] = {
        {"configuration read, a contrast write", configRead, 34,
         [this] {
             form->TeScrollBar1->setSliderDown(true);
             form->TeScrollBar1->setSliderPosition(50);
             form->TeScrollBar1->setSliderDown(false);
         },
         0x06, 17, true},
        {"configuration read, ПРОГ.-1 shown: no read during a transfer", configRead, 34,
         [this] { form->TePageControl1->setCurrentWidget(form->TeTabSheet3); }, 0x03, 0, false},
        {"archive download, a clock trim write", download, 38,
         [this] { form->TeScrollBar3->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 0x06, 18, true},
        {"archive download, an output-logic click", download, 38, [this] { form->LogicRadios[2]->click(); }, 0x06, 13,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t alone = JobTime(c.start, 0, nullptr);
        const std::int64_t withCommand = JobTime(c.start, c.half, c.command);
        EXPECT_EQ(Frames(c.function, c.first), c.sent ? 1u : 0u);
        if (c.sent) { // the command's own exchange and the pause after it
            EXPECT_GE(withCommand - alone, 500);
            EXPECT_LE(withCommand - alone, 700);
        } else {
            EXPECT_EQ(withCommand, alone);
        }
        form->TePageControl1->setCurrentIndex(0);
    }
}

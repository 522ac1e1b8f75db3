// The panel's terminal closed in the middle of each kind of job (an adapter pulled out): the job
// ends with the port's error line, its file closed and the window idle; once a terminal is there
// again and chosen, the next command works without a restart.
#include "LineJobs.h"

#include "Data.h"

#include <QPushButton>

using namespace Data;

TEST_F(LineJobTest, EachJobEndsWhenThePanelsTerminalGoes)
{
    for (const LineJob& job : LineJobs()) {
        SCOPED_TRACE(job.name);
        ASSERT_NO_FATAL_FAILURE(Launch(job, {}, true));
        if (SeqState == 0) { // one request, not a job: it times out as any unanswered one does
            TearDown();
            continue;
        }
        ASSERT_TRUE(PumpUntil([this] { return FrameLogLines(" in ") >= 2; }, kLimitMs));
        ASSERT_NE(SeqState, 0) << "the job was over before the terminal went";
        ASSERT_NO_FATAL_FAILURE(Unplug());

        ASSERT_TRUE(PumpUntil([this] { return SeqState == 0 && !form->Timer_Rx.Enabled(); }, 60'000));
        EXPECT_TRUE(Log().join(u'\n').contains(QStringLiteral("ОШИБКА ОТКРЫТИЯ ПОРТА ") + form->ComPort1.Port()))
            << Log().join(u'\n').toStdString();
        EXPECT_FALSE(form->ComPort1.Connected());
        EXPECT_EQ(ArchiveFile, nullptr);
        EXPECT_EQ(ArchToFile, 0);
        EXPECT_EQ(ArchLast15, 0);
        EXPECT_TRUE(form->TeMemo1->isVisibleTo(form.get()));
        EXPECT_FALSE(form->TeMemo2->isVisibleTo(form.get()));
        EXPECT_TRUE(form->File_ButtA->isEnabled() && form->File_ButtB->isEnabled() && form->File_ButtC->isEnabled());

        // A terminal again, chosen in the Port menu: the record count goes out and is answered.
        auto again = std::make_unique<SimProcess>(std::vector<std::string>{"--archive", "7"});
        const QString path = QString::fromStdString(again->FirstLine());
        ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/")));
        form->ComPort1.SetPort(path);
        form->File_ButtC->click();
        ASSERT_TRUE(PumpUntil([this] { return !form->Timer_Rx.Enabled(); }, kLimitMs));
        EXPECT_EQ(Log().last(), QStringLiteral("   : ОК."));
        TearDown();
        again.reset();
    }
}

// The ПРОГ.-1 page's writes: the scroll bars, the speed lists, the address, and their echoes.
#include "ParamFixture.h"

#include <QAbstractSlider>

using namespace Data;

// Adds two helpers to the parameter fixture: a drag of a bar's thumb, and a way to hold the
// sequencer at a job step whose replies are swallowed. Page writes can then be tested against a
// busy line.
class ParamWritesTest : public ParamTest {
protected:
    // The user drags the thumb over positions and lets it go at the last.
    static void Drag(ScrollBar* bar, std::initializer_list<int> positions)
    {
        // Pressing the thumb first makes each position a tracking move, and the release becomes
        // the single choice that the page acts on.
        bar->setSliderDown(true);
        for (int p : positions)
            bar->setSliderPosition(p);
        bar->setSliderDown(false);
    }
    // A job of the sequencer that stays at its step: each reply of the step is taken and the
    // step is sent again at the next tick.
    void RunJobStep(std::uint8_t state, std::uint8_t awaited)
    {
        // Every function 0x03 reply in the awaited state is taken and dropped, so the job never
        // moves on and keeps repeating its request.
        Dispatch::Replace(0x03, awaited, [] { return Verdict::Taken; });
        SeqState = state;
        // A 5 ms tick, advanced once, sends the step's request, so the line is busy when the test
        // acts.
        form->Timer_Programm.SetInterval(5);
        form->Timer_Programm.SetEnabled(true);
        Advance(5); // the step's request is out, its reply awaited
        ASSERT_TRUE(form->Timer_Rx.Enabled());
    }
};

TEST_F(ParamWritesTest, EachBarWritesItsRegisterAndTheEchoShowsTheValue)
{
    using A = QAbstractSlider::SliderAction;
    struct Case {
        // A pointer to member, so one table drives each of the form's four bars.
        ScrollBar* TForm1::*bar;
        int from;
        A action; // SliderMove: the thumb dragged to `to`
        int to;
        // The register and value of the single write. Contrast 80 is 0xA900 + 0x50 = 0xA950, and
        // clock trim -4 is 0x707F - 4 = 0x707B. Sound position 0 writes 255 and position 1 writes
        // 0. Timeout position 300 writes 300 * 16 = 4800.
        std::pair<int, int> write;
        QString (*shown)(const TForm1&);
        QString echo;
    };
    auto contrast = [](const TForm1& f) { return f.TeGroupBox10->title(); };
    auto sound = [](const TForm1& f) { return f.TeGroupBox3->title(); };
    auto trim = [](const TForm1& f) { return f.Label1->text(); };
    auto extra = [](const TForm1& f) { return f.TeLabel9->text(); };
    const Case cases[] = {
        {&TForm1::TeScrollBar1,
         35,
         A::SliderMove,
         80,
         {17, 0xA950},
         contrast,
         QStringLiteral("  КОНТРАСТ ЖКИ =  80  ")},
        {&TForm1::TeScrollBar1,
         35,
         A::SliderSingleStepSub,
         34,
         {17, 0xA922},
         contrast,
         QStringLiteral("  КОНТРАСТ ЖКИ =  34  ")},
        {&TForm1::TeScrollBar2,
         1,
         A::SliderSingleStepSub,
         0,
         {19, 255},
         sound,
         QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ВКЛ.  ")},
        {&TForm1::TeScrollBar2,
         0,
         A::SliderPageStepAdd,
         1,
         {19, 0},
         sound,
         QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ОТКЛ. ")},
        {&TForm1::TeScrollBar3, -3, A::SliderPageStepSub, -4, {18, 0x707B}, trim, QStringLiteral("CLOCK TRIM -4")},
        {&TForm1::TeScrollBar3, -1, A::SliderSingleStepAdd, 0, {18, 0x707F}, trim, QStringLiteral("CLOCK TRIM +0")},
        {&TForm1::TeScrollBar4, 299, A::SliderSingleStepAdd, 300, {23, 4800}, extra, QStringLiteral("3000")},
        {&TForm1::TeScrollBar4, 0, A::SliderMove, 1, {23, 16}, extra, QStringLiteral("  10")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo.toStdString());
        ScrollBar* bar = form.get()->*c.bar;
        // The start value is set before the written frames are cleared, so Sent() counts only what
        // the case's action causes.
        bar->setValue(c.from);
        line->written.clear();
        if (c.action == A::SliderMove)
            Drag(bar, {c.to});
        else
            bar->triggerAction(c.action);
        EXPECT_EQ(bar->value(), c.to);
        // Exactly one frame per action; a second frame would mean the drag steps or the echo also
        // wrote.
        ASSERT_EQ(Sent(), 1u);
        EXPECT_EQ(WriteOf(LastSent()), c.write);
        // Right after the send, ParamSync reads 1. Settle then delivers the reply, and only after
        // that is the caption compared with the echo.
        EXPECT_EQ(ParamSync, 1);
        Settle();
        EXPECT_EQ(c.shown(*form), c.echo);
        EXPECT_EQ(Log().last(), ok);
    }
}

TEST_F(ParamWritesTest, DraggingShowsThePositionAndOnlyTheReleaseWrites)
{
    ScrollBar* bar = form->TeScrollBar1;
    // The caption tracks each position while the thumb is held, but nothing is sent until release.
    // Only the last position goes out: 100 = 0x64, so 0xA964.
    bar->setSliderDown(true);
    bar->setSliderPosition(60);
    EXPECT_EQ(form->TeGroupBox10->title(), QStringLiteral("  КОНТРАСТ ЖКИ =  60  "));
    bar->setSliderPosition(100);
    EXPECT_EQ(form->TeGroupBox10->title(), QStringLiteral("  КОНТРАСТ ЖКИ = 100  "));
    EXPECT_EQ(Sent(), 0u);
    bar->setSliderDown(false);
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(WriteOf(LastSent()), std::make_pair(17, 0xA964));
    Settle();
    EXPECT_EQ(regs[17], 0xA964);
}

TEST_F(ParamWritesTest, AScrollThatCannotBeWrittenPutsTheBarBack)
{
    ScrollBar* bar = form->TeScrollBar1;
    // A second click while the first write's echo is awaited.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(bar->value(), 36);
    Settle();
    EXPECT_EQ(regs[17], 0xA924);
    // A drag released while the page is being read: nothing written, bar and caption back.
    form->TeTabSheet3Show();
    Drag(bar, {90});
    EXPECT_EQ(bar->value(), 36);
    EXPECT_EQ(Sent(), 2u);
    Settle();
    // The ends of the bar are not written, nor shown.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(bar->value(), 36);
    EXPECT_EQ(form->TeGroupBox10->title(), QStringLiteral("  КОНТРАСТ ЖКИ =  36  "));
    EXPECT_EQ(Sent(), 2u);
}

TEST_F(ParamWritesTest, NothingGoesOutWhileTheFirmwareDownloadOrTheSearchOwnsTheLine)
{
    // Both states own the line. A bar step, a bar drag and a speed choice must each leave no frame
    // and their control unchanged, with the list back at 9600.
    for (std::uint8_t state : {State::Firmware, State::Search}) {
        SCOPED_TRACE(static_cast<int>(state));
        SeqState = state;
        line->written.clear();
        form->TeScrollBar3->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        Drag(form->TeScrollBar4, {20});
        form->TeSComboBox8->setCurrentIndex(7);
        emit form->TeSComboBox8->activated(7);
        EXPECT_EQ(Sent(), 0u);
        EXPECT_EQ(form->TeScrollBar3->value(), 0);
        EXPECT_EQ(form->TeScrollBar4->value(), 0);
        EXPECT_EQ(form->TeLabel9->text(), QStringLiteral("   0"));
        EXPECT_EQ(form->TeSComboBox8->currentText(), QStringLiteral("9600"));
    }
}

TEST_F(ParamWritesTest, ReleasesDuringTheArchiveDownloadWaitForTheBlockAndEachBarsLatestGoes)
{
    // The job is held at an archive block request starting at the first archive register. Every
    // write release must therefore queue behind that block's reply.
    ArchReg = ArchiveFirst;
    RunJobStep(State::ArchiveBlock, Awaited::ArchiveBlock);
    const std::int64_t start = clock.NowMs();
    Drag(form->TeScrollBar1, {50});
    Drag(form->TeScrollBar3, {2});
    // The second contrast release replaces the queued one, so only 60 = 0x3C (0xA93C) goes out,
    // and it goes after the trim.
    Drag(form->TeScrollBar1, {60}); // replaces the contrast still waiting, and goes after the trim
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(form->TeScrollBar1->value(), 60);

    ASSERT_TRUE(clock.AdvanceUntil([this] { return Sent() == 2; }, 1000));
    EXPECT_EQ(clock.NowMs() - start, 10 + 5 + 20); // the block's reply, end of frame, Timer_Wait
    EXPECT_EQ(WriteOf(LastSent()), std::make_pair(18, 0x7081));
    ASSERT_TRUE(clock.AdvanceUntil([this] { return Sent() == 3; }, 1000));
    // The contrast write takes one more 35 ms cycle, so it goes out at 70 ms.
    EXPECT_EQ(clock.NowMs() - start, 2 * (10 + 5 + 20));
    EXPECT_EQ(WriteOf(LastSent()), std::make_pair(17, 0xA93C));
    ASSERT_TRUE(clock.AdvanceUntil([this] { return Sent() == 4; }, 1000));
    EXPECT_EQ(LastSent()[1], 0x03); // the download goes on, 500 ms after the last write's echo
    // 70 ms covers both writes. The contrast echo adds 10 + 5 ms, and the 500 ms pause before the
    // download resumes brings the total to 585 ms.
    EXPECT_EQ(clock.NowMs() - start, 70 + 10 + 5 + 500);
    EXPECT_EQ(Writes().size(), 2u);
    EXPECT_EQ(form->Label1->text(), QStringLiteral("CLOCK TRIM +2"));
    EXPECT_EQ(form->TeGroupBox10->title(), QStringLiteral("  КОНТРАСТ ЖКИ =  60  "));
}

TEST_F(ParamWritesTest, SpeedListsAndTheAddress)
{
    // Index 7 of the internal speed list is written as value 8 to register 20, and no question
    // about the PC port is asked.
    Choose(form->TeSComboBox8, 7);
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(WriteOf(LastSent()), std::make_pair(20, 8));
    Settle();
    EXPECT_EQ(Log().last(), ok);
    EXPECT_EQ(BaudIndex, 7); // the PC's port is not the internal interface
    EXPECT_TRUE(questions.empty());

    // Changing the PC-side speed asks whether the PC's port should change too; here the answer is
    // no.
    answerYes = false;
    Choose(form->TeSComboBox1, 3);
    EXPECT_EQ(WriteOf(LastSent()), std::make_pair(2, 4));
    Settle();
    EXPECT_EQ(questions, QStringList{QStringLiteral("Сменить скорость обмена COM-порта ПК?")});
    EXPECT_EQ(BaudIndex, 3);

    // Moving from address 247 to 12 sends function 6, writing 12 into register 1. The label then
    // shows the new address padded to three digits.
    form->TeSpinEdit1->SetValue(247);
    form->TeSpinEdit2->SetValue(12);
    form->AddrC_Butt->click();
    EXPECT_EQ(LastSent(), WithCrc({0xF7, 0x06, 0x00, 0x01, 0x00, 0x0C}));
    Settle();
    EXPECT_EQ(DevAddr, 12);
    EXPECT_EQ(form->TeLabel5->text(), QStringLiteral("Адрес прибора - 012"));
}

TEST_F(ParamWritesTest, TheInternalSpeedIsNotWrittenWhileThePageIsRead)
{
    // The page read is the only frame sent. The internal speed choice is reverted to 9600 instead
    // of being written.
    form->TeTabSheet3Show();
    Choose(form->TeSComboBox8, 0);
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(form->TeSComboBox8->currentText(), QStringLiteral("9600"));
    // During a configuration transfer none of the page's lists writes.
    Settle();
    // In the configuration-read state, neither list nor the address button sends anything, and the
    // PC speed list keeps 57600.
    SeqState = State::ConfigRead;
    Choose(form->TeSComboBox1, 0);
    Choose(form->TeSComboBox8, 0);
    form->AddrC_Butt->click();
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(form->TeSComboBox1->currentText(), QStringLiteral("57600"));
}

TEST_F(ParamWritesTest, ARefusedWriteKeepsTheCaption)
{
    // Every request gets a MODBUS exception reply for function 6 with code 3. The write fails, the
    // log ends with the error line, and the caption keeps its earlier text.
    panel.answer = [](const Bytes& f) { return std::vector<PeerChunk>{{10, WithCrc({f[0], 0x86, 0x03})}}; };
    form->TeScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Settle();
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА."));
    EXPECT_EQ(form->TeGroupBox10->title(), QStringLiteral("  КОНТРАСТ ЖКИ =   35  "));
}

// The ПРОГ.-2 page: relay functions, actuator output logic, and the two panel commands.
#include "ParamFixture.h"

using namespace Data;

namespace {
const Bytes RelayBlockRead = WithCrc({0xF7, 0x03, 0x00, 0x00, 0x00, 0x20});
} // namespace

class OutputPageTest : public ParamTest {
protected:
    void ReadPage()
    {
        line->written.clear();
        ShowPage(form->TeTabSheet5);
        Settle();
    }
    QStringList Relays() const
    {
        QStringList shown;
        for (QComboBox* list : form->RelayLists)
            shown << list->currentText();
        return shown;
    }
};

TEST_F(OutputPageTest, RelayFunctionsShownAsTheyAreHeld)
{
    const std::uint16_t held[] = {0, 8, 9, 200, 255, 0x0103};
    std::copy(std::begin(held), std::end(held), regs.begin() + 26);
    ReadPage();
    EXPECT_EQ(Relays(), (QStringList{QStringLiteral("ПОЖАР"), QStringLiteral("ВИУ : ТРЕВОГА"), QStringLiteral("ОТКЛ."),
                                     QStringLiteral("ОТКЛ."), QStringLiteral("ОТКЛ."), QStringLiteral("ТРЕВОГА")}));
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(LastSent(), RelayBlockRead);
    EXPECT_EQ(Log().last(), ok);
}

TEST_F(OutputPageTest, OutputLogicShownAsItIsHeldAndNothingWrittenBack)
{
    struct Case {
        std::uint16_t fireMode, fireTime, alarmMode, alarmTime; // registers 13 .. 16
        std::vector<int> checked;                               // FR_1 .. FR_5 are 0 .. 4, AL_1 .. AL_5 5 .. 9
    };
    const Case cases[] = {
        {0, 0, 0, 0, {0, 4, 5, 9}}, {2, 1, 1, 1, {1, 2, 6, 8}},
        {3, 1, 7, 0, {1, 5}}, // a mode no radio stands for: none of its group checked
        {1, 2, 2, 9, {3, 7}},       {0x0101, 0x0100, 0x0102, 0x0101, {0, 3, 6, 7}}, // the high byte is not looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fireMode << " " << c.fireTime << " " << c.alarmMode << " " << c.alarmTime);
        regs[13] = c.fireMode;
        regs[14] = c.fireTime;
        regs[15] = c.alarmMode;
        regs[16] = c.alarmTime;
        ReadPage();
        EXPECT_EQ(Checked(), c.checked);
        EXPECT_EQ(Sent(), 1u);
        EXPECT_TRUE(Writes().empty());
        form->TePageControl1->setCurrentIndex(0);
    }
}

TEST_F(OutputPageTest, EachChoiceWritesItsRegister)
{
    ReadPage();
    struct Case {
        std::function<void()> choose;
        std::pair<int, int> write;
    };
    auto relay = [this](int n, int item) { return [this, n, item] { Choose(form->RelayLists[n], item); }; };
    auto radio = [this](int i) { return [this, i] { Click(form->LogicRadios[i]); }; };
    const Case cases[] = {
        {relay(2, 9), {28, 255}},
        {relay(2, 4), {28, 4}},
        {relay(0, 0), {26, 0}},
        {relay(5, 8), {31, 8}},
        // Each click changes its group: the page shows every register 0.
        {radio(1), {14, 1}},
        {radio(0), {14, 0}},
        {radio(2), {13, 2}},
        {radio(3), {13, 1}},
        {radio(4), {13, 0}},
        {radio(6), {16, 1}},
        {radio(5), {16, 0}},
        {radio(7), {15, 2}},
        {radio(8), {15, 1}},
        {radio(9), {15, 0}},
        {[this] { form->Sound_Butt->click(); }, {24, 0xFFFF}},
        {[this] { form->Light_Butt->click(); }, {25, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.write.first << " := " << c.write.second);
        line->written.clear();
        c.choose();
        ASSERT_EQ(Sent(), 1u);
        EXPECT_EQ(WriteOf(LastSent()), c.write);
        Settle();
        EXPECT_EQ(Log().last(), ok);
    }
}

TEST_F(OutputPageTest, AChoiceWhileThePageIsReadIsNotWrittenAndGoesBack)
{
    regs[13] = 9; // no mode shown for ПОЖАР
    ReadPage();
    form->QueryB_Butt->click();
    Click(form->LogicRadios[2]);
    Click(form->LogicRadios[0]); // FR_1 stands for the duration held already
    Click(form->LogicRadios[6]);
    Choose(form->RelayLists[1], 3);
    EXPECT_EQ(Sent(), 2u);                             // the two reads
    EXPECT_EQ(Checked(), (std::vector<int>{0, 5, 9})); // as read: no ПОЖАР mode
    EXPECT_EQ(form->RelayLists[1]->currentText(), QStringLiteral("ПОЖАР"));
    Settle();
    EXPECT_TRUE(Writes().empty());
}

TEST_F(OutputPageTest, AWrongLengthReplyIsRefusedAndChangesNothing)
{
    panel.answer = [this](const Bytes& f) {
        Bytes r{f[0], 0x03, 48};
        r.resize(3 + 48, 0); // 24 registers, all 0: every relay ПОЖАР, every output constant
        return std::vector<PeerChunk>{{10, WithCrc(r)}};
    };
    ReadPage();
    EXPECT_EQ(Log().last(), QStringLiteral("   : НЕВЕРНАЯ ДЛИНА ОТВЕТА."));
    EXPECT_FALSE(Log().contains(ok));
    EXPECT_EQ(Relays(), QStringList(6, QString()));
    EXPECT_TRUE(Checked().empty());
}

TEST_F(OutputPageTest, WhichJobsLetTheCommandsOut)
{
    struct Case {
        std::uint8_t state;
        bool readAndLists; // showing the page, its button, the relay lists, the panel commands
        bool radios;       // no job-state guard but the line's owners
    };
    const Case cases[] = {
        {State::Idle, true, true},         {State::MonitorHeader, true, true}, {State::ConfigWrite, false, true},
        {State::Last15Count, false, true}, {State::Firmware, false, false},    {State::Search, false, false},
    };
    int radio = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        SeqState = c.state;                   // no reply of the job awaited: a command goes out at once
        radio = c.radios ? 7 - radio : radio; // the other of FR_4 and FR_5: a click that changes the group
        auto sent = [this](const std::function<void()>& command) {
            line->written.clear();
            command();
            form->Timer_Rx.SetEnabled(false);
            ParamSync = 0;
            return Sent() == 1;
        };
        EXPECT_EQ(sent([this] { ShowPage(form->TeTabSheet5); }), c.readAndLists);
        EXPECT_EQ(sent([this] { form->QueryB_Butt->click(); }), c.readAndLists);
        const int held = form->RelayLists[0]->currentIndex();
        EXPECT_EQ(sent([this, held] { Choose(form->RelayLists[0], held + 1); }), c.readAndLists);
        EXPECT_EQ(sent([this] { form->Sound_Butt->click(); }), c.readAndLists);
        EXPECT_EQ(sent([this] { form->Light_Butt->click(); }), c.readAndLists);
        EXPECT_EQ(sent([this, radio] { Click(form->LogicRadios[static_cast<std::size_t>(radio)]); }), c.radios);
        if (!c.readAndLists) {
            EXPECT_EQ(form->RelayLists[0]->currentIndex(), held);
        }
        form->Timer_Programm.SetEnabled(false);
        form->TePageControl1->setCurrentIndex(0);
    }
}

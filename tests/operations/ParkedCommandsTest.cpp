// Page commands made while the monitor's reply is awaited: each goes out once, the engineer's
// latest choice for a register or control wins, and a read's fill never undoes a later write, so
// that in the end the pages show what the panel holds.
#include "ParamFixture.h"

#include <functional>
#include <string>

using namespace Data;

namespace {

// The user frames as the table writes them: a read of count registers from first, a write of one
// register, and the clock set from the PC.
std::string R(int first, int count)
{
    return "R" + std::to_string(first) + "+" + std::to_string(count);
}
std::string W(int reg, int value)
{
    return "W" + std::to_string(reg) + "=" + std::to_string(value);
}
const std::string SetClockFrame = "T";

constexpr int HeadRegister = 9692;

} // namespace

class ParkedCommandsTest : public ParamTest {
protected:
    using Act = std::function<void()>;

    void SetUp() override
    {
        regs = {};
        ParamTest::SetUp();
        // The monitor's header is registers 0 to 22; its head pointer stays at the ring's first
        // register, so that it only polls. The clock write is kept like any other write.
        panel.answer = [this](const Bytes& f) {
            if (f[1] == 0x03 && (f[2] << 8 | f[3]) == HeadRegister)
                return std::vector<PeerChunk>{{10, WithCrc({f[0], 0x03, 0x02, 0x20, 0x00})}};
            if (f[1] == 0x10)
                for (int i = 0; i < 6; ++i)
                    regs[static_cast<std::size_t>(7 + i)] = f[static_cast<std::size_t>(8 + 2 * i)];
            return Answer(f);
        };
    }

    Act ShowParams()
    {
        return [this] { ShowPage(form->TeTabSheet3); };
    }
    Act QueryParams()
    {
        return [this] { form->QueryA_Butt->click(); };
    }
    Act QueryRelays()
    {
        return [this] { form->QueryB_Butt->click(); };
    }
    Act Radio(int radio)
    {
        return [this, radio] { Click(form->LogicRadios[static_cast<std::size_t>(radio)]); };
    }
    Act Relay(int relay, int item)
    {
        return [this, relay, item] { Choose(form->RelayLists[static_cast<std::size_t>(relay)], item); };
    }
    Act List(QComboBox* TForm1::*list, int item)
    {
        return [this, list, item] { Choose(form.get()->*list, item); };
    }
    // The thumb dragged to pos and let go.
    Act Bar(ScrollBar* TForm1::*bar, int pos)
    {
        return [this, bar, pos] {
            ScrollBar* b = form.get()->*bar;
            b->setSliderDown(true);
            b->setSliderPosition(pos);
            b->setSliderDown(false);
        };
    }
    // The bar moved to an end of its range (Home or End): not a value to write.
    Act BarEnd(ScrollBar* TForm1::*bar)
    {
        return [this, bar] { (form.get()->*bar)->triggerAction(QAbstractSlider::SliderToMinimum); };
    }
    Act Button(QPushButton* TForm1::*button)
    {
        return [this, button] { (form.get()->*button)->click(); };
    }

    // The user's frames from frame `from` on (the monitor's own left out).
    std::vector<std::string> UserFrames(std::size_t from) const
    {
        std::vector<std::string> frames;
        for (std::size_t i = from; i < line->written.size(); ++i) {
            const Bytes& f = line->written[i];
            const int first = f[2] << 8 | f[3];
            const int second = f[4] << 8 | f[5];
            if (f[1] == 0x03 && first != HeadRegister && !(first == 0 && second == 23))
                frames.push_back(R(first, second));
            else if (f[1] == 0x06)
                frames.push_back(W(first, second));
            else if (f[1] == 0x10)
                frames.push_back(SetClockFrame);
        }
        return frames;
    }
    // Everything the two pages show of the panel.
    QStringList Shows() const
    {
        QStringList shown;
        for (QComboBox* list : form->RelayLists)
            shown << list->currentText();
        for (int radio : Checked())
            shown << form->LogicRadios[static_cast<std::size_t>(radio)]->objectName();
        for (ScrollBar* bar : {form->TeScrollBar1, form->TeScrollBar2, form->TeScrollBar3, form->TeScrollBar4})
            shown << QString::number(bar->value());
        shown << form->TeGroupBox10->title() << form->TeGroupBox3->title() << form->Label1->text()
              << form->TeLabel9->text() << form->TeSComboBox8->currentText();
        for (QComboBox* list : {form->TeSComboBox2, form->TeSComboBox3, form->TeSComboBox4, form->TeSComboBox5,
                                form->TeSComboBox6, form->TeSComboBox7})
            shown << list->currentText();
        return shown;
    }
    // Reads both pages (also while the monitor runs) and lets the exchange end.
    void ReadBothPages()
    {
        ShowPage(form->TeTabSheet3);
        Settle();
        ShowPage(form->TeTabSheet5);
        Settle();
    }
};

TEST_F(ParkedCommandsTest, TheLatestChoiceWinsAndThePagesShowWhatThePanelHolds)
{
    const int contrast = 0xA900;
    struct Case {
        const char* what;
        std::vector<Act> acts;
        std::vector<std::string> frames;
        std::vector<Act> whileTheFirstIsOut{}; // made while the first command's reply is awaited
    };
    const Case cases[] = {
        {"read, then a bar: the read after the write",
         {ShowParams(), Bar(&TForm1::TeScrollBar1, 50)},
         {W(17, contrast + 50), R(0, 24)}},
        {"read, then a bar twice",
         {ShowParams(), Bar(&TForm1::TeScrollBar1, 50), Bar(&TForm1::TeScrollBar1, 60)},
         {W(17, contrast + 60), R(0, 24)}},
        {"two bars",
         {Bar(&TForm1::TeScrollBar1, 50), Bar(&TForm1::TeScrollBar3, 2)},
         {W(17, contrast + 50), W(18, 0x7081)}},
        {"a bar, another, the first again",
         {Bar(&TForm1::TeScrollBar1, 50), Bar(&TForm1::TeScrollBar3, 2), Bar(&TForm1::TeScrollBar1, 60)},
         {W(18, 0x7081), W(17, contrast + 60)}},
        {"relay read, then a relay", {QueryRelays(), Relay(0, 4)}, {W(26, 4), R(0, 32)}},
        {"a relay, then the relay read", {Relay(0, 4), QueryRelays()}, {W(26, 4), R(0, 32)}},
        {"one relay twice", {Relay(0, 4), Relay(0, 5)}, {W(26, 5)}},
        {"two relays", {Relay(0, 4), Relay(1, 3)}, {W(26, 4), W(27, 3)}},
        {"a bar moved to its end while its write waits",
         {Bar(&TForm1::TeScrollBar1, 50), BarEnd(&TForm1::TeScrollBar1)},
         {W(17, contrast + 50)}},
        {"a bar again while another bar's write is out",
         {Bar(&TForm1::TeScrollBar3, 2), Bar(&TForm1::TeScrollBar1, 50)},
         {W(18, 0x7081), W(17, contrast + 60)},
         {Bar(&TForm1::TeScrollBar1, 60)}},
        {"a relay again while the relay read is out",
         {QueryRelays(), Relay(1, 3), Relay(0, 4)},
         {W(27, 3), W(26, 5), R(0, 32)},
         {Relay(0, 5)}},
        {"radio A, B, A", {Radio(2), Radio(3), Radio(2)}, {W(13, 2)}},
        {"radio A, B", {Radio(2), Radio(3)}, {W(13, 1)}},
        {"radios of two groups", {Radio(2), Radio(6)}, {W(13, 2), W(16, 1)}},
        {"radio, relay read, radio of the same group", {Radio(2), QueryRelays(), Radio(3)}, {W(13, 1), R(0, 32)}},
        {"both reads, then a radio", {QueryParams(), QueryRelays(), Radio(1)}, {W(14, 1), R(0, 24), R(0, 32)}},
        {"read, then the internal speed", {ShowParams(), List(&TForm1::TeSComboBox8, 7)}, {W(20, 8), R(0, 24)}},
        {"the internal speed, then the read", {List(&TForm1::TeSComboBox8, 7), QueryParams()}, {W(20, 8), R(0, 24)}},
        {"the page shown twice", {ShowParams(), QueryParams()}, {R(0, 24)}},
        {"a clock field twice", {List(&TForm1::TeSComboBox6, 10), List(&TForm1::TeSComboBox6, 20)}, {W(8, 20)}},
        {"read, then a clock field", {QueryParams(), List(&TForm1::TeSComboBox5, 10)}, {W(7, 10), R(0, 24)}},
        {"clock set, then a clock field",
         {Button(&TForm1::TimeSet_Butt), List(&TForm1::TeSComboBox6, 10)},
         {SetClockFrame, W(8, 10)}},
        {"a clock field, then the clock set",
         {List(&TForm1::TeSComboBox6, 10), Button(&TForm1::TimeSet_Butt)},
         {SetClockFrame}},
        {"sound off twice", {Button(&TForm1::Sound_Butt), Button(&TForm1::Sound_Butt)}, {W(24, 0xFFFF)}},
        {"sound off, light off", {Button(&TForm1::Sound_Butt), Button(&TForm1::Light_Butt)}, {W(24, 0xFFFF), W(25, 3)}},
    };
    const auto watching = [] { return SeqState == State::MonitorPoll || SeqState == State::MonitorRecord; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBothPages();
        form->TeButton2->click(); // the monitor
        ASSERT_TRUE(
            clock.AdvanceUntil([this] { return SeqState == State::MonitorPoll && form->Timer_Rx.Enabled(); }, 5000));
        const std::size_t from = Sent();
        for (const Act& act : c.acts)
            act();
        EXPECT_EQ(Sent(), from) << "each command waits for the poll's reply";
        if (!c.whileTheFirstIsOut.empty()) {
            ASSERT_TRUE(clock.AdvanceUntil([&] { return Sent() > from; }, 2000));
            for (const Act& act : c.whileTheFirstIsOut)
                act();
        }
        Advance(5000);
        EXPECT_EQ(UserFrames(from), c.frames);
        EXPECT_TRUE(watching());

        const QStringList shown = Shows();
        const std::size_t reread = Sent();
        ReadBothPages();
        EXPECT_EQ(UserFrames(reread), (std::vector<std::string>{R(0, 24), R(0, 32)}));
        EXPECT_EQ(Shows(), shown) << "the page showed what the panel did not hold";
        TearDown(); // a new window and panel for the next case
        SetUp();
    }
}

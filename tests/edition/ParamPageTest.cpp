// The parameter handling of each edition: register 19 as blocking (2.1) or volume (1.04), the
// output logic filled by the parameter block only in edition 1.04, and no 32-register read there.
#include "Dispatch.h"
#include "ParamFixture.h"
#include "TestedEdition.h"

#include <QAbstractSlider>
#include <QTabWidget>

using namespace Data;

namespace {

// The captions are compared whole, spaces included, so the padding here (one trailing space after
// ОТКЛ. when off, two after ВКЛ. when on) must match what the form sets character for character.
const QString VolumeOff = QStringLiteral("  ГРОМКОСТЬ ЗВУК. ОПОВ. = ОТКЛ.  ");
const QString BlockingOn = QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ВКЛ.  ");
const QString BlockingOff = QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ОТКЛ. ");

// The level goes in through arg, so a negative level shows with its minus sign, as Volume(-249)
// does in the echo cases below.
QString Volume(int level)
{
    return QStringLiteral("  ГРОМКОСТЬ ЗВУК. ОПОВ. =   %1  ").arg(level);
}

// The exact frame of the parameter-block read; it is compared byte for byte with frames the line
// sent, so any change to that request must change this too.
const Bytes Read24{0xF7, 0x03, 0x00, 0x00, 0x00, 0x18, 0x51, 0x56};

// Caption reads the title of the register-19 group, where both editions put their text: blocking
// in 2.1, volume in 1.04.
class EditionParamTest : public ParamTest {
protected:
    // Each case shows the parameter page, which reads the block, and settles before checking, so
    // the bar and caption come from regs as read.
    void ReadPage()
    {
        ShowPage(form->TeTabSheet3);
        Settle();
    }
    QString Caption() const { return form->TeGroupBox3->title(); }
};

// Edition 1.04 places the bar at six minus the value, held within 0..5: 3 shows at 3, 5 at 1, 0
// and 1 both at 5, and 6 or more at 0 with ОТКЛ. Edition 2.1 has two positions only: below 6 is
// position 1, blocking off; 6 or more is position 0, blocking on.
TEST_F(EditionParamTest, RegisterNineteenShown)
{
    struct Case {
        std::uint16_t value;
        int position21;
        QString caption21;
        int position104;
        QString caption104;
    } cases[] = {
        {0, 1, BlockingOff, 5, Volume(5)},  {1, 1, BlockingOff, 5, Volume(5)}, {3, 1, BlockingOff, 3, Volume(3)},
        {5, 1, BlockingOff, 1, Volume(1)},  {6, 0, BlockingOn, 0, VolumeOff},  {7, 0, BlockingOn, 0, VolumeOff},
        {255, 0, BlockingOn, 0, VolumeOff},
    };
    // The register is set before each read of the page, so no case sees what the one before it
    // showed.
    for (const Case& c : cases) {
        regs[19] = c.value;
        ReadPage();
        EXPECT_EQ(form->TeScrollBar2->value(), ByEdition(c.position21, c.position104)) << c.value;
        EXPECT_EQ(Caption(), ByEdition(c.caption21, c.caption104)) << c.value;
    }
    // The bar's maximum sets how many steps it has: two positions in edition 2.1, six in edition
    // 1.04.
    EXPECT_EQ(form->TeScrollBar2->maximum(), ByEdition(1, 5));
}

TEST_F(EditionParamTest, BarWritesRegisterNineteenAndTheEchoShowsIt)
{
    using A = QAbstractSlider::SliderAction;
    struct Case {
        int from;
        A action;
        int to;
        int written;
        QString echo;
    };
    const std::vector<Case> cases = Edition104 ? std::vector<Case>{{1, A::SliderSingleStepSub, 0, 6, VolumeOff},
                                                                   {2, A::SliderSingleStepAdd, 3, 3, Volume(3)},
                                                                   {4, A::SliderPageStepAdd, 5, 1, Volume(5)}}
                                               : std::vector<Case>{{1, A::SliderSingleStepSub, 0, 255, BlockingOn},
                                                                   {0, A::SliderSingleStepAdd, 1, 0, BlockingOff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo.toStdString());
        // The bar is placed first and the sent frames cleared after it, so the one frame counted
        // is the one the slider action caused.
        form->TeScrollBar2->setValue(c.from);
        line->written.clear();
        form->TeScrollBar2->triggerAction(c.action);
        ASSERT_EQ(Sent(), 1u);
        EXPECT_EQ(WriteOf(LastSent()), std::make_pair(19, c.written));
        // After settling, regs[19] holds what the simulated panel took, and the caption comes from
        // the reply's echo rather than from the bar.
        Settle();
        EXPECT_EQ(regs[19], c.written);
        EXPECT_EQ(Caption(), c.echo);
        EXPECT_EQ(Log().last(), ok);
    }
}

// With the slider held down its position moves but its value stays, so the caption follows the
// position while no frame goes out until release.
TEST_F(EditionParamTest, DraggingTheBarShowsThePositionsCaption)
{
    ScrollBar* bar = form->TeScrollBar2;
    bar->setValue(1);
    bar->setSliderDown(true);
    bar->setSliderPosition(0);
    EXPECT_EQ(Caption(), ByEdition(BlockingOn, VolumeOff));
    if (Edition104) {
        bar->setSliderPosition(4);
        EXPECT_EQ(Caption(), Volume(4));
    }
    EXPECT_EQ(Sent(), 0u);
}

// The byte at IoBuf[5] is the echoed value. Edition 1.04 shows six minus it: 1 gives 5, 0 gives 6
// and 255 gives 6 − 255 = −249, with 6 itself shown as ОТКЛ. Edition 2.1 only compares the byte
// with 6.
TEST_F(EditionParamTest, EchoesOfRegisterNineteen)
{
    // Echoes edition 1.04 never causes show the level by the same rule: 0 as level 6.
    struct Case {
        std::uint8_t echoed;
        QString caption21, caption104;
    } cases[] = {
        {0, BlockingOff, Volume(6)},
        {1, BlockingOff, Volume(5)},
        {6, BlockingOn, VolumeOff},
        {255, BlockingOn, Volume(-249)},
    };
    for (const Case& c : cases) {
        // The buffer is zeroed each time, so byte 5 is the only one that differs between cases.
        IoBuf = {};
        IoBuf[5] = c.echoed;
        form->OnSoundBlockWritten();
        EXPECT_EQ(Caption(), ByEdition(c.caption21, c.caption104)) << int(c.echoed);
    }
}

// The cases give edition 1.04's mapping: register 14 checks FR_1 for 0 and FR_2 for 1; register 13
// checks FR_5, FR_4, FR_3 for 0, 1, 2; register 16 checks AL_1 or AL_2; register 15 checks AL_5
// for 0 and AL_3 for 2. Any other value checks nothing in its rows, so the nines case leaves only
// AL_5, from register 15 = 0.
TEST_F(EditionParamTest, OnlyEdition104FillsTheOutputLogicFromTheParameterBlock)
{
    struct Case {
        std::uint16_t r13, r14, r15, r16;
        std::vector<int> checked104; // in LogicRadios order: FR_1..FR_5, AL_1..AL_5
    } cases[] = {
        {1, 0, 2, 0, {0, 3, 5, 7}},
        {0, 1, 7, 1, {1, 4, 6}}, // an unknown mode leaves AL_3 to AL_5 unchecked
        {9, 9, 0, 9, {9}},
    };
    for (const Case& c : cases) {
        regs[13] = c.r13;
        regs[14] = c.r14;
        regs[15] = c.r15;
        regs[16] = c.r16;
        line->written.clear();
        ReadPage();
        EXPECT_EQ(Checked(), ByEdition(std::vector<int>{}, c.checked104)) << c.r13 << c.r14 << c.r15 << c.r16;
        EXPECT_TRUE(Writes().empty()); // the fill writes nothing back
        // The only frame on the line is the block read itself; the fill sends nothing more.
        EXPECT_EQ(line->written.size(), 1u);
        EXPECT_EQ(Log().last(), ok);
    }
}

TEST_F(EditionParamTest, TheRadiosWriteTheirRegisterInBothEditions)
{
    ReadPage();
    line->written.clear();
    Click(form->LogicRadios[3]); // FR_4: ПОЖАР mode 1
    Settle();
    EXPECT_EQ(Writes(), (std::vector<std::pair<int, int>>{{13, 1}}));
    EXPECT_EQ(regs[13], 1);
}

// While a monitor poll's reply is awaited the line is busy, so showing the page again parks its
// read; the radio's write, though clicked after that, must go first.
TEST_F(EditionParamTest, AParkedReadGoesAfterARadioClickedAfterIt)
{
    ReadPage();
    // The monitor polls; its poll's reply is awaited.
    Dispatch::Replace(0x03, Awaited::MonitorPoll, [] { return Verdict::Taken; });
    // Setting the sequence state and enabling the programme timer starts the poll; Timer_Rx
    // running confirms its reply is still awaited.
    SeqState = State::MonitorPoll;
    form->Timer_Programm.SetEnabled(true);
    Advance(5);
    ASSERT_TRUE(form->Timer_Rx.Enabled());
    line->written.clear();
    // Leaving the page and coming back asks for a fresh read of the block while the line is still
    // busy.
    form->TePageControl1->setCurrentIndex(0);
    ShowPage(form->TeTabSheet3);
    Click(form->LogicRadios[3]); // FR_4: ПОЖАР mode 1
    Settle();
    EXPECT_EQ(Writes(), (std::vector<std::pair<int, int>>{{13, 1}}));
    ASSERT_GE(line->written.size(), 2u);
    EXPECT_EQ(line->written[1], Read24) << "the read after the write, so that its fill shows what was written";
    EXPECT_TRUE(form->LogicRadios[3]->isChecked());
}

// A frame with function 0x03 starting at register 0 is a block read, and byte 5 holds how many
// registers it asks for.
TEST_F(EditionParamTest, Only24RegistersAreReadInEdition104)
{
    // Every page shown in turn: edition 1.04 reads only the parameter block, edition 2.1 also the
    // relay block of its ПРОГ.-2 page.
    std::vector<int> counts;
    // The loop starts at page 1, so each step is a change of page and each page's own reads are
    // made.
    for (int page = 1; page < form->TePageControl1->count(); ++page) {
        form->TePageControl1->setCurrentIndex(page);
        Settle();
    }
    for (const Bytes& f : line->written)
        if (f[1] == 0x03 && f[2] == 0 && f[3] == 0)
            counts.push_back(f[5]);
    EXPECT_EQ(counts, ByEdition(std::vector<int>{24, 32}, std::vector<int>{24}));
    // The relay block's reply handler is registered only in the edition that has the relay page.
    EXPECT_EQ(Dispatch::Find(0x03, Awaited::RelayBlock) != nullptr, !Edition104);
    ShowPage(form->TeTabSheet3);
    EXPECT_EQ(LastSent(), Read24);
}

// In edition 1.04 the output-logic group takes the place of 2.1's contrast group, and the contrast
// and register-19 groups move down below it.
TEST_F(EditionParamTest, ParameterPagePlacement)
{
    struct Place {
        const char* name;
        QRect edition21, edition104; // an empty rect: the control is not on this page
    } places[] = {
        {"TeGroupBox5", {16, 16, 409, 80}, {16, 24, 409, 80}},
        {"TeGroupBox2", {16, 104, 409, 80}, {16, 112, 409, 80}},
        {"TeGroupBox4", {16, 200, 409, 185}, {16, 200, 409, 193}},
        {"TeGroupBox6", {}, {440, 24, 385, 130}},
        {"TeGroupBox10", {434, 16, 383, 80}, {442, 168, 383, 80}},
        {"TeGroupBox3", {434, 104, 383, 80}, {442, 264, 383, 80}},
        {"QueryA_Butt", {435, 352, 380, 30}, {443, 360, 380, 30}},
    };
    for (const Place& p : places) {
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        const QRect want = ByEdition(p.edition21, p.edition104);
        // A control that is not on this page must not be a child of it at all, not merely placed
        // somewhere else.
        EXPECT_EQ(control->parentWidget() == form->TeTabSheet3, !want.isNull()) << p.name;
        if (!want.isNull()) {
            EXPECT_EQ(control->geometry(), want) << p.name;
        }
    }
    // Inside the date group, edition 1.04 puts the set button, the trim bar and its label 16
    // pixels lower than 2.1, and only 1.04 shows Label2.
    const std::pair<const char*, int> tops[] = {
        {"TimeSet_Butt", ByEdition(80, 96)}, {"TeScrollBar3", ByEdition(128, 144)}, {"Label1", ByEdition(137, 153)}};
    for (const auto& [name, top] : tops)
        EXPECT_EQ(form->findChild<QWidget*>(QString::fromLatin1(name))->y(), top) << name;
    EXPECT_EQ(form->Label2->isVisibleTo(form->TeTabSheet3), Edition104);
}

TEST_F(EditionParamTest, OutputLogicGroup)
{
    auto* group = form->findChild<QGroupBox*>(QStringLiteral("TeGroupBox6"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(),
              ByEdition(QStringLiteral("  ЛОГИКА РАБОТЫ   ВНЕШНИХ  ИСП.  УСТРОЙСТВ  :   ПОЖАР    ТРЕВОГА  "),
                        QStringLiteral("  ЛОГИКА РАБОТЫ ВЫХОДОВ \"ОПОВЕЩЕНИЕ\":    ПОЖАР   ТРЕВОГА  ")));
    struct Label {
        const char* name;
        const char *text21, *text104;
        QPoint at21, at104;
    } labels[] = {
        {"TeLabel8", "ДЛИТЕЛЬНОСТЬ  ВИУ", "ДЛИТЕЛЬНОСТЬ", {16, 27}, {16, 19}},
        {"TeLabel54", "РЕЖИМ  РАБОТЫ  ВИУ", "РЕЖИМ", {16, 67}, {16, 59}},
        {"TeLabel55", nullptr, "ОПОВЕЩЕНИЯ", {}, {16, 75}},
        {"TeLabel52", "ПОСТ.*", "ПОСТ.*", {208, 27}, {168, 19}},
        {"TeLabel38", "5МИН.", "5МИН.", {208, 43}, {168, 35}},
        {"TeLabel57", "0,5 Гц", "0,5 Гц", {208, 67}, {168, 59}},
        {"TeLabel56", "1,0Гц", "1,0Гц", {208, 83}, {168, 75}},
        {"TeLabel39", "ПОСТ.*", "ПОСТ.*", {208, 99}, {168, 91}},
    };
    for (const Label& l : labels) {
        auto* label = group->findChild<QLabel*>(QString::fromLatin1(l.name));
        const char* text = ByEdition(l.text21, l.text104);
        // A label with no text for this edition must not exist in it; a null text with a null
        // label passes and moves on.
        ASSERT_EQ(label != nullptr, text != nullptr) << l.name;
        if (!label)
            continue;
        EXPECT_EQ(label->text(), QString::fromUtf8(text)) << l.name;
        EXPECT_EQ(label->pos(), ByEdition(l.at21, l.at104)) << l.name;
    }
    // Edition 1.04 has the radio rows 8 pixels higher and both columns 16 pixels further left than
    // edition 2.1.
    const int tops21[] = {24, 40, 64, 80, 96};
    const int tops104[] = {16, 32, 56, 72, 88};
    // Radios 0 to 4 form the ПОЖАР column and 5 to 9 the ТРЕВОГА column, and i % 5 picks the row;
    // radio 7, for example, is in the second column on the third row.
    for (int i = 0; i < 10; ++i) {
        QRadioButton* radio = form->LogicRadios[static_cast<std::size_t>(i)];
        EXPECT_EQ(radio->parentWidget(), group) << i;
        EXPECT_EQ(radio->x(), i < 5 ? ByEdition(293, 277) : ByEdition(343, 327)) << i;
        EXPECT_EQ(radio->y(), ByEdition(tops21, tops104)[i % 5]) << i;
        // The radios have no caption of their own, so each needs an accessible name.
        EXPECT_FALSE(radio->accessibleName().isEmpty()) << i;
    }
}

} // namespace

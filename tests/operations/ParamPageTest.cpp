// The ПРОГ.-1 page filled from the parameter block.
#include "ParamFixture.h"

using namespace Data;

namespace {

// A function 03 read of 0x18 = 24 registers from register 0, laid out as the fixture's Answer
// reads a frame: address, function, first register, count, then the two bytes that close the
// frame.
const Bytes BlockRead{0xF7, 0x03, 0x00, 0x00, 0x00, 0x18, 0x51, 0x56};

} // namespace

class ParamPageTest : public ParamTest {
protected:
    // What the page shows of one register's value.
    enum class Probe { Hour, Minute, Second, Day, Month, Year, Contrast, Trim, Sound, Speed, Extra };
    // Formats a slider as its value, a space and the caption beside it, so one string checks both
    // the slider and its label text.
    QString Shows(Probe probe) const
    {
        const TForm1& f = *form;
        auto bar = [](const ScrollBar* b, const QString& caption) {
            return QString::number(b->value()) + " " + caption;
        };
        switch (probe) {
        case Probe::Hour: return f.TeSComboBox5->currentText();
        case Probe::Minute: return f.TeSComboBox6->currentText();
        case Probe::Second: return f.TeSComboBox7->currentText();
        case Probe::Day: return f.TeSComboBox2->currentText();
        case Probe::Month: return f.TeSComboBox3->currentText();
        case Probe::Year: return f.TeSComboBox4->currentText();
        case Probe::Contrast: return bar(f.TeScrollBar1, f.TeGroupBox10->title());
        case Probe::Trim: return bar(f.TeScrollBar3, f.Label1->text());
        case Probe::Sound: return bar(f.TeScrollBar2, f.TeGroupBox3->title());
        case Probe::Speed: return f.TeSComboBox8->currentText();
        case Probe::Extra: return bar(f.TeScrollBar4, f.TeLabel9->text());
        }
        return {};
    }
    void ReadPage()
    {
        // Settle lets the block read's reply arrive and the page fill.
        ShowPage(form->TeTabSheet3);
        Settle();
    }
};

TEST_F(ParamPageTest, EveryRegisterShownAsThePanelHoldsIt)
{
    struct Case {
        int reg;
        std::uint16_t value;
        Probe probe;
        const char* shows;
    };
    // Out-of-range values show in different ways: hour 24, minute 60 and second 255 show 00; day
    // 32 shows 31 and day 0 shows 1; year 13 shows 2014 and year 31 shows 2030; speed 0 and 9 show
    // 9600. For the hour 0x0117 only the low byte counts, while the trim shows -4 for 0x7000 and
    // +4 for 0x8000.
    const Case cases[] = {
        {7, 23, Probe::Hour, "23"},
        {7, 24, Probe::Hour, "00"},
        {7, 0x0117, Probe::Hour, "23"},
        {8, 59, Probe::Minute, "59"},
        {8, 60, Probe::Minute, "00"},
        {9, 7, Probe::Second, "07"},
        {9, 255, Probe::Second, "00"},
        {10, 15, Probe::Day, "15"},
        {10, 0, Probe::Day, "1"},
        {10, 32, Probe::Day, "31"},
        {11, 1, Probe::Month, "01"},
        {11, 0, Probe::Month, "01"},
        {11, 13, Probe::Month, "12"},
        {12, 25, Probe::Year, "2025"},
        {12, 13, Probe::Year, "2014"},
        {12, 31, Probe::Year, "2030"},
        {17, 0xA950, Probe::Contrast, "80   КОНТРАСТ ЖКИ =  80  "},
        {17, 0, Probe::Contrast, "1   КОНТРАСТ ЖКИ =   1  "},
        {17, 0xA9FF, Probe::Contrast, "255   КОНТРАСТ ЖКИ = 255  "},
        {18, 0x707F, Probe::Trim, "0 CLOCK TRIM +0"},
        {18, 0x7081, Probe::Trim, "2 CLOCK TRIM +2"},
        {18, 0x707B, Probe::Trim, "-4 CLOCK TRIM -4"},
        {18, 0x7000, Probe::Trim, "-4 CLOCK TRIM -4"},
        {18, 0x8000, Probe::Trim, "4 CLOCK TRIM +4"},
        {18, 0, Probe::Trim, "-4 CLOCK TRIM -4"},
        {19, 255, Probe::Sound, "0   БЛОКИРОВКА ЗВУК. ОПОВ. = ВКЛ.  "},
        {19, 6, Probe::Sound, "0   БЛОКИРОВКА ЗВУК. ОПОВ. = ВКЛ.  "},
        {19, 5, Probe::Sound, "1   БЛОКИРОВКА ЗВУК. ОПОВ. = ОТКЛ. "},
        {19, 0, Probe::Sound, "1   БЛОКИРОВКА ЗВУК. ОПОВ. = ОТКЛ. "},
        {20, 1, Probe::Speed, "1200"},
        {20, 8, Probe::Speed, "57600"},
        {20, 0, Probe::Speed, "9600"},
        {20, 9, Probe::Speed, "9600"},
        {23, 4800, Probe::Extra, "300 3000"},
        {23, 4801, Probe::Extra, "0 ??"},
        {23, 0xFFFF, Probe::Extra, "0 ??"},
        {23, 4, Probe::Extra, "0    2"},
        {23, 8, Probe::Extra, "0    5"},
        {23, 12, Probe::Extra, "1    8"},
        {23, 24, Probe::Extra, "2   15"},
        {23, 16, Probe::Extra, "1   10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "register " << c.reg << " = " << c.value);
        // Each case sets one register and keeps the ones set by earlier cases.
        regs[static_cast<std::size_t>(c.reg)] = c.value;
        line->written.clear();
        ReadPage();
        EXPECT_EQ(Shows(c.probe), QString::fromUtf8(c.shows));
        // Filling the page writes nothing back.
        ASSERT_EQ(Sent(), 1u);
        // Exactly one frame goes out, the block read, with no write.
        EXPECT_EQ(LastSent(), BlockRead);
        EXPECT_EQ(Log().last(), ok);
        EXPECT_EQ(ParamSync, 0);
        // Back to the first tab between cases.
        form->TePageControl1->setCurrentIndex(0);
    }
}

TEST_F(ParamPageTest, OnlyTheLowByteOfRegisterZeroNamesThePanel)
{
    // 0x010B has the low byte 0x0B = 11, the type SetUp gives, so the block is accepted and the
    // contrast 0x50 = 80 is shown.
    regs[0] = 0x010B;
    regs[17] = 0xA950;
    ReadPage();
    EXPECT_EQ(form->TeScrollBar1->value(), 80);
}

TEST_F(ParamPageTest, ABlockNotFromThisPanelOrOfAnotherLengthChangesNothingAndSaysSo)
{
    struct Case {
        const char* name;
        std::uint16_t type;
        int registers; // in the reply
        QString line;
    };
    const Case cases[] = {
        {"another device", 12, 24, QStringLiteral("   : ОШИБКА -> ответ не от пульта КРИНТ-ЗУЛ.")},
        {"a shorter block", 11, 23, QStringLiteral("   : НЕВЕРНАЯ ДЛИНА ОТВЕТА.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        regs[0] = c.type;
        // Registers 7 and 17 get values that would show if the block were used.
        regs[7] = 5;
        regs[17] = 0xA901;
        panel.answer = [this, &c](const Bytes& f) {
            // The reply carries c.registers registers from regs, with a byte count that matches
            // them.
            Bytes r{f[0], 0x03, static_cast<std::uint8_t>(2 * c.registers)};
            for (int i = 0; i < c.registers; ++i) {
                r.push_back(static_cast<std::uint8_t>(regs[static_cast<std::size_t>(i)] >> 8));
                r.push_back(static_cast<std::uint8_t>(regs[static_cast<std::size_t>(i)] & 0xFF));
            }
            return std::vector<PeerChunk>{{10, WithCrc(r)}};
        };
        ReadPage();
        EXPECT_EQ(Log().last(), c.line);
        EXPECT_FALSE(Log().contains(ok));
        // The page keeps what it showed before: hour index 0 and contrast 35, not the 1 that
        // 0xA901 would give.
        EXPECT_EQ(form->TeSComboBox5->currentIndex(), 0);
        EXPECT_EQ(form->TeScrollBar1->value(), 35);
        EXPECT_EQ(form->TeGroupBox10->title(), QStringLiteral("  КОНТРАСТ ЖКИ =   35  "));
        form->TePageControl1->setCurrentIndex(0);
    }
}

// Showing the page reads the block between two steps of every job but the two that own the line;
// its button reads only where the other page commands go out.
TEST_F(ParamPageTest, ShowingThePageReadsInEveryJobButTheFirmwareAndTheSearch)
{
    struct Case {
        std::uint8_t state;
        bool shownReads;
        bool buttonReads;
    };
    // Only Idle and MonitorPoll let the button read; Firmware and Search block both ways of
    // reading.
    const Case cases[] = {
        {State::Idle, true, true},
        {State::MonitorPoll, true, true},
        {State::ConfigRead, true, false},
        {State::ConfigWrite, true, false},
        {State::ConfigClose, true, false},
        {State::Last15Record, true, false},
        {State::ArchivePointers, true, false},
        {State::ArchiveBlock, true, false},
        {State::Firmware, false, false},
        {State::Search, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        SeqState = c.state; // no reply of the job awaited: a command goes out at once
        line->written.clear();
        ShowPage(form->TeTabSheet3);
        // The read goes out at once: written is checked straight after the tab change, with no
        // clock advance.
        EXPECT_EQ(line->written, c.shownReads ? std::vector<Bytes>{BlockRead} : std::vector<Bytes>{});
        // Ends the reply wait so the next command is not held behind it; the programme timer,
        // SeqState and ParamSync are then reset for the next case.
        form->Timer_Rx.SetEnabled(false);
        line->written.clear();
        form->QueryA_ButtClick();
        EXPECT_EQ(Sent(), c.buttonReads ? 1u : 0u);
        form->Timer_Rx.SetEnabled(false);
        form->Timer_Programm.SetEnabled(false);
        SeqState = 0;
        ParamSync = 0;
    }
}

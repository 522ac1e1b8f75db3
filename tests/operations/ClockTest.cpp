// The panel clock: set from the PC's clock, or field by field from the clock lists.
#include "ParamFixture.h"

#include <QDateTime>
#include <QLineEdit>

using namespace Data;

class ClockTest : public ParamTest {};

namespace {

// The expected clock write writes 6 registers from address 7 with a byte count of 12. The
// registers are hour, minute, second, day, month and the year modulo 100, each with a zero high
// byte. So the values sit at frame bytes 8, 10, 12, 14, 16 and 18, and the CRC makes the frame 21
// bytes.
Bytes ClockFrame(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return WithCrc({0xF7, 0x10, 0x00, 0x07, 0x00, 0x06, 0x0C, 0, static_cast<std::uint8_t>(h.hour()), 0,
                    static_cast<std::uint8_t>(h.minute()), 0, static_cast<std::uint8_t>(h.second()), 0,
                    static_cast<std::uint8_t>(d.day()), 0, static_cast<std::uint8_t>(d.month()), 0,
                    static_cast<std::uint8_t>(d.year() % 100)});
}

} // namespace

TEST_F(ClockTest, ThePcClockGoesOutInOneFrameAndTheListsShowIt)
{
    // The second may tick during the click, so the frame must match the clock read either just
    // before or just after it.
    const QDateTime before = QDateTime::currentDateTime();
    form->TimeSet_Butt->click();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(Sent(), 1u);
    const Bytes& frame = LastSent();
    ASSERT_EQ(frame.size(), 21u);
    EXPECT_TRUE(frame == ClockFrame(before) || frame == ClockFrame(after));
    // The hour, minute and second lists are indexed from 0 and the month list from 1. The day list
    // shows the day as a number and the year list shows 2000 plus the byte.
    EXPECT_EQ(form->TeSComboBox5->currentIndex(), frame[8]);
    EXPECT_EQ(form->TeSComboBox6->currentIndex(), frame[10]);
    EXPECT_EQ(form->TeSComboBox7->currentIndex(), frame[12]);
    EXPECT_EQ(form->TeSComboBox2->currentText(), QString::number(frame[14]));
    EXPECT_EQ(form->TeSComboBox3->currentIndex(), frame[16] - 1);
    EXPECT_EQ(form->TeSComboBox4->currentText(), QString::number(2000 + frame[18]));
    // A choice while the clock's reply is awaited is not written and goes back.
    Choose(form->TeSComboBox6, (frame[10] + 1) % 60);
    EXPECT_EQ(form->TeSComboBox6->currentIndex(), frame[10]);
    Settle();
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(Log().last(), ok);
    EXPECT_EQ(ParamSync, 0);
}

TEST_F(ClockTest, EachListWritesItsField)
{
    // `write` is the register and value the choice must write. Registers 7 to 12 are hour, minute,
    // second, day, month and year.
    struct Case {
        QComboBox* TForm1::*list;
        const char* item;
        std::pair<int, int> write;
    };
    const Case cases[] = {
        {&TForm1::TeSComboBox4, "2030", {12, 30}}, {&TForm1::TeSComboBox4, "2014", {12, 14}},
        {&TForm1::TeSComboBox3, "01", {11, 1}},    {&TForm1::TeSComboBox3, "12", {11, 12}},
        {&TForm1::TeSComboBox5, "00", {7, 0}},     {&TForm1::TeSComboBox5, "23", {7, 23}},
        {&TForm1::TeSComboBox2, "31", {10, 31}},   {&TForm1::TeSComboBox6, "59", {8, 59}},
        {&TForm1::TeSComboBox7, "07", {9, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QComboBox* list = form.get()->*c.list;
        // The written frames are cleared so each choice is counted on its own.
        line->written.clear();
        Choose(list, list->findText(QString::fromLatin1(c.item)));
        ASSERT_EQ(Sent(), 1u);
        EXPECT_EQ(WriteOf(LastSent()), c.write);
        EXPECT_EQ(ParamSync, 0); // choices in quick succession each go out
        Settle();
        EXPECT_EQ(Log().last(), ok);
    }
}

TEST_F(ClockTest, TypedText)
{
    QComboBox* hour = form->TeSComboBox5;
    Choose(hour, 5);
    Settle();
    line->written.clear();
    // Text that names no hour: nothing written, the list shows the hour it showed.
    hour->lineEdit()->setText(QStringLiteral("25"));
    emit hour->lineEdit()->editingFinished();
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(hour->currentText(), QStringLiteral("05"));
    // Text that names one is that hour's choice.
    hour->lineEdit()->setText(QStringLiteral("17"));
    emit hour->lineEdit()->editingFinished();
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(WriteOf(LastSent()), std::make_pair(7, 17));
    // The year list starts with no year; text that names none keeps it so.
    Settle();
    emit form->TeSComboBox4->lineEdit()->editingFinished();
    EXPECT_EQ(form->TeSComboBox4->currentText(), QStringLiteral("2012"));
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(ClockTest, AChoiceDuringTheMonitorGoesOutBetweenTwoPolls)
{
    // Every poll reply is taken as it comes, and polls are due every 5 ms.
    Dispatch::Replace(0x03, Awaited::MonitorPoll, [] { return Verdict::Taken; });
    SeqState = State::MonitorPoll;
    form->Timer_Programm.SetInterval(5);
    form->Timer_Programm.SetEnabled(true);
    Advance(5); // a poll is out
    const std::int64_t start = clock.NowMs();
    // `Sent()` is 1 because the write waits behind the poll already out.
    Choose(form->TeSComboBox6, 10);
    EXPECT_EQ(Sent(), 1u);
    form->TeSComboBox6->setCurrentIndex(12); // the list shows another minute before it goes out
    // The minute write goes out 35 ms after the choice. It carries the list's value when it is
    // sent, 12, not the 10 that was chosen.
    ASSERT_TRUE(clock.AdvanceUntil([this] { return Sent() == 2; }, 1000));
    EXPECT_EQ(clock.NowMs() - start, 10 + 5 + 20);
    EXPECT_EQ(WriteOf(LastSent()), std::make_pair(8, 12));
    // The next poll comes 550 ms after the write.
    ASSERT_TRUE(clock.AdvanceUntil([this] { return Sent() == 3; }, 1000));
    EXPECT_EQ(clock.NowMs() - start, 35 + 10 + 5 + 500);
    EXPECT_EQ(LastSent()[1], 0x03);
}

TEST_F(ClockTest, NothingIsWrittenDuringOtherJobs)
{
    // During any of these jobs, neither the clock button nor a list choice sends anything, and the
    // day list keeps showing "1".
    for (std::uint8_t state : {State::ConfigRead, State::ConfigWrite, State::Last15Record, State::ArchiveBlock,
                               State::Firmware, State::Search}) {
        SCOPED_TRACE(static_cast<int>(state));
        SeqState = state;
        form->TimeSet_Butt->click();
        Choose(form->TeSComboBox2, 20);
        EXPECT_EQ(Sent(), 0u);
        EXPECT_EQ(form->TeSComboBox2->currentText(), QStringLiteral("1"));
    }
}

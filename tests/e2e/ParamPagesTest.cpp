// The parameter pages against panel-sim: showing a page fills it from the simulator's registers,
// and a change the user makes lands in them.
#include "SimLine.h"

#include "Data.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

class ParamPagesTest : public SimLineTest {
protected:
    // Shows page, as its tab does, and waits for its read to be answered.
    bool Show(QWidget* page)
    {
        form->TePageControl1->setCurrentIndex(0);
        form->TePageControl1->setCurrentWidget(page);
        return AwaitResult() && Log().last() == ok;
    }
    // Waits for the write just made to be echoed.
    bool Echoed() { return AwaitResult() && Log().last() == ok; }

    const QString ok = QStringLiteral("   : ОК.");
};

TEST_F(ParamPagesTest, PagesFilledFromTheSimulatorAndChangesLandInIt)
{
    Start({});
    ASSERT_TRUE(Show(form->TeTabSheet3)) << Log().join('\n').toStdString();
    // The simulator's registers: contrast 35, no trim, blocking off, internal interface 9600 baud.
    EXPECT_EQ(form->TeScrollBar1->value(), 35);
    EXPECT_EQ(form->TeGroupBox10->title(), QStringLiteral("  КОНТРАСТ ЖКИ =  35  "));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("CLOCK TRIM +0"));
    EXPECT_EQ(form->TeGroupBox3->title(), QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ОТКЛ. "));
    EXPECT_EQ(form->TeSComboBox8->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(form->TeLabel9->text(), QStringLiteral("   0"));
    EXPECT_NE(form->TeSComboBox4->currentIndex(), -1); // the simulator's clock runs from the host's

    // The contrast dragged to 80.
    ScrollBar* contrast = form->TeScrollBar1;
    contrast->setSliderDown(true);
    contrast->setSliderPosition(80);
    contrast->setSliderDown(false);
    ASSERT_TRUE(Echoed()) << Log().join('\n').toStdString();
    EXPECT_EQ(form->TeGroupBox10->title(), QStringLiteral("  КОНТРАСТ ЖКИ =  80  "));

    ASSERT_TRUE(Show(form->TeTabSheet5)) << Log().join('\n').toStdString();
    EXPECT_EQ(form->RelayLists[1]->currentText(), QStringLiteral("ОТКЛ."));
    form->RelayLists[1]->setCurrentIndex(4);
    emit form->RelayLists[1]->activated(4); // "ПУСК" for relay 2
    ASSERT_TRUE(Echoed()) << Log().join('\n').toStdString();

    // Read back: the simulator holds both.
    form->RelayLists[1]->setCurrentIndex(9);
    ASSERT_TRUE(Show(form->TeTabSheet5));
    EXPECT_EQ(form->RelayLists[1]->currentText(), QStringLiteral("ПУСК"));
    contrast->setValue(1);
    ASSERT_TRUE(Show(form->TeTabSheet3));
    EXPECT_EQ(contrast->value(), 80);
}

// Both parameter pages filled from the simulated panel after a few changes, for a look.
#include "EngineFixture.h"
#include "PanelSimPeer.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QTabWidget>

class ParamShotsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Here the panel is the simulator behind a PanelSimPeer, which gets each request along
        // with the line's baud rate.
        simPanel = std::make_unique<sim::PanelSim>(sim::SimOptions{});
        peer = std::make_unique<PanelSimPeer>(*simPanel, clock);
        panel.answer = [this](const Bytes& request) { return peer->OnFrame(request, line->Baud()); };
    }
    void Show(QWidget* page)
    {
        form->TePageControl1->setCurrentIndex(0);
        form->TePageControl1->setCurrentWidget(page);
        Settle();
    }
    void Settle() { Advance(1000); }
    // Reads the simulator's parameter register at the virtual time, given as NowMs times 1000.
    std::uint16_t Held(int reg) const { return simPanel->Parameters().Read(reg, clock.NowMs() * 1000); }

    std::unique_ptr<sim::PanelSim> simPanel;
    std::unique_ptr<PanelSimPeer> peer;
};

TEST_F(ParamShotsTest, Screenshots)
{
    form->show();
    Show(form->TeTabSheet5);
    form->RelayLists[0]->setCurrentIndex(0);
    // Emitting activated after setting the item is what a user's choice does, so the page writes
    // the register; Settle lets the write's echo return.
    emit form->RelayLists[0]->activated(0);
    Settle();
    form->RelayLists[2]->setCurrentIndex(4);
    emit form->RelayLists[2]->activated(4);
    Settle();
    form->LogicRadios[3]->click();
    Settle();
    // Showing the page again reads the registers back, so the checks below see what the panel now
    // holds.
    Show(form->TeTabSheet5);
    EXPECT_EQ(Held(26), 0);
    EXPECT_EQ(Held(28), 4);
    EXPECT_EQ(Held(13), 1);
    EXPECT_EQ(form->RelayLists[2]->currentText(), QStringLiteral("ПУСК"));
    QCoreApplication::processEvents();
    const QString dir = QStringLiteral(KZUL_SCREENSHOTS);
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/prog2_page.png")));

    Show(form->TeTabSheet3);
    // One page step up on the contrast bar, then the fourth bar dragged to 25: slider pressed,
    // moved, released.
    form->TeScrollBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Settle();
    form->TeScrollBar4->setSliderDown(true);
    form->TeScrollBar4->setSliderPosition(25);
    form->TeScrollBar4->setSliderDown(false);
    Settle();
    Show(form->TeTabSheet3);
    // The contrast register now holds 0xA924, and register 23 holds 400, shown as " 250".
    EXPECT_EQ(Held(17), 0xA924);
    EXPECT_EQ(Held(23), 400);
    EXPECT_EQ(form->TeLabel9->text(), QStringLiteral(" 250"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/prog1_page.png")));
}

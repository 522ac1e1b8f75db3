// The device search over the serial line: the panel answers at its own bus address only.
#include "SimLine.h"

#include "Data.h"
#include "IntToStrZ.h"

#include <QAction>

using namespace Data;

TEST_F(SimLineTest, SearchFindsThePanelAtItsAddress)
{
    Start({"--address", "5"});
    // 350 ms a silent address, the longest there is: a loaded machine may hold the panel's answer
    // back past a shorter wait, and the search would move on without it.
    form->DelayItems[5]->trigger();
    form->CustomItem5Click();
    ASSERT_TRUE(PumpUntil([] { return SeqState == 0; }, kLimitMs)) << Log().join('\n').toStdString();

    EXPECT_EQ(DevAddr, 5);
    EXPECT_EQ(form->TeSpinEdit1->Value(), 5);
    const QStringList log = Log();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("   : ОБНАРУЖЕН ПРИБОР <КРИНТ-ЗУЛ> ПО АДРЕСУ 005"));
    EXPECT_EQ(log.last(), QStringLiteral("   : ОК."));
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
    EXPECT_TRUE(form->ComPort1.Connected());
}

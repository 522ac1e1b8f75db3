// The device search over the serial line: the panel answers at its own bus address only, through
// a clean line or through converters that give stray bytes behind every reply.
#include "ConverterTails.h"
#include "SimLine.h"

#include "Data.h"
#include "IntToStrZ.h"

#include <QAction>
#include <QTemporaryDir>

using namespace Data;

class SearchLineTest : public SimLineTest, public testing::WithParamInterface<std::string> {};

TEST_P(SearchLineTest, FindsThePanelAtItsAddress)
{
    QTemporaryDir dir;
    const QString frames = dir.filePath(QStringLiteral("frames.log"));
    std::vector<std::string> args = TailArgs(GetParam());
    args.insert(args.end(), {"--address", "5", "--log", frames.toStdString()});
    Start(args);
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
    QStringList polled; // the address of each request the panel's line carried
    for (const QString& request : FrameLogRequests(frames))
        polled << request.left(2);
    EXPECT_EQ(polled, (QStringList{"01", "02", "03", "04", "05"})) << "the addresses below the panel's, then its own";
}

INSTANTIATE_TEST_SUITE_P(Tails, SearchLineTest, testing::ValuesIn(ConverterTails()),
                         [](const auto& info) { return TailName(info.param); });

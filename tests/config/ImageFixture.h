#pragma once
// Helpers for configurations and images, and a clean model whose page hooks count the redraws.
#include "ActionFrames.h"
#include "Auto.h"
#include "ConfigImage.h"
#include "Crc.h"
#include "Lcd.h"
#include "ModelFixture.h"
#include "NetNodes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

// Appends a complete rule: zone act on event, command to zone exe, whose node's type and bus
// address the executor side copies, as the zone picker does.
inline void Rule(std::uint16_t act, std::uint8_t event, std::uint16_t exe, std::uint8_t command)
{
    const int row = Data::AutoCount++;
    ASSERT_EQ(FindZoneById(exe), OpDone) << exe;
    const NodeRecord& node = Data::Nodes[Data::FoundNode];
    Data::AutoAct[row] = AutoRecord{act, {}, 0, 2, 0, event};
    Data::AutoExe[row] = AutoRecord{exe, {}, node.DeviceType, 3, node.Address, command};
    SetActivatorCaption(row);
    SetExecutorCaption(row);
}

// Writes bytes into image from offset at.
inline void Put(Image& image, int at, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        image[at++] = static_cast<std::uint8_t>(b);
}

// The whole model as text, to tell whether anything changed.
inline QStringList ModelText()
{
    QStringList out;
    for (NodeRecord& n : NodesInUse()) {
        out << QStringLiteral("node %1 %2 %3 %4").arg(n.DeviceType).arg(n.Address).arg(n.ZoneCount).arg(n.Name);
        for (const ZoneRecord& z : ZonesOf(n))
            out << QStringLiteral(" zone %1 %2 %3 %4 %5").arg(z.Id).arg(z.Type).arg(z.Group).arg(z.CondNum).arg(z.Name);
    }
    for (const QString& g : Data::GroupNames)
        out << QStringLiteral("group ") + g;
    for (int i = 0; i < Data::AutoCount; ++i)
        for (const AutoRecord* side : {&Data::AutoAct[i], &Data::AutoExe[i]})
            out << QStringLiteral("rule %1 %2 %3 %4 %5 %6 %7")
                       .arg(i)
                       .arg(side->ZoneId)
                       .arg(side->NodeType)
                       .arg(side->ZoneType)
                       .arg(side->NodeAddr)
                       .arg(side->Code)
                       .arg(side->Caption);
    return out;
}

// A name as it comes back from the panel's display codes.
inline QString ThroughLcd(const QString& name, int width)
{
    return LcdToText(TextToLcd(name, width));
}

class ImageTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        NodePage = {};
        NodePage.HideGroupGrid = [this] { ++groupGridHidden; };
        NodePage.ShowNodesGrid = [this] { ++nodeGridShown; };
        AutoPage.ShowAutoGrid = [this](int row) { autoGridShown.push_back(row); };
    }
    void TearDown() override
    {
        NodePage = {};
        ModelTest::TearDown();
    }

    int groupGridHidden = 0;
    int nodeGridShown = 0;
    std::vector<int> autoGridShown;
};

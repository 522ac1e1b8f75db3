#pragma once
// A clean model for each test, with helpers to lay out node and rule tables.
#include "Auto.h"
#include "Data.h"
#include "NetNodes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::Init();
        AutoPage = {};
        shownRows.clear();
        AutoPage.ClosePickersAndShow = [this](int row) { shownRows.push_back(row); };
    }
    void TearDown() override { AutoPage = {}; }

    // Appends nodes of these types in order (each new node goes after the selected, new one).
    static void AddNodes(std::initializer_list<int> types)
    {
        for (int type : types)
            ASSERT_EQ(AddNode(static_cast<std::uint8_t>(type)), OpDone) << type;
    }

    static std::vector<int> ZoneIds(int node)
    {
        std::vector<int> ids;
        for (const ZoneRecord& zone : ZonesOf(Data::Nodes[node]))
            ids.push_back(zone.Id);
        return ids;
    }

    static std::vector<int> Range(int from, int to)
    {
        std::vector<int> ids;
        for (int id = from; id <= to; ++id)
            ids.push_back(id);
        return ids;
    }

    // Appends a complete rule between two zones, with captions made from the zones.
    static void AddRule(std::uint16_t activator, std::uint16_t executor)
    {
        const int row = Data::AutoCount++;
        Data::AutoAct[row] = AutoRecord{activator, {}, 0, 2, 0, 0};
        Data::AutoExe[row] = AutoRecord{executor, {}, 5, 3, 9, 3};
        SetActivatorCaption(row);
        SetExecutorCaption(row);
    }

    // Zone ids of one side (Data::AutoAct or Data::AutoExe) of the rows in use.
    static std::vector<int> RuleZoneIds(const std::array<AutoRecord, Data::MaxRules>& side)
    {
        std::vector<int> ids;
        for (int row = 0; row < Data::AutoCount; ++row)
            ids.push_back(side[row].ZoneId);
        return ids;
    }

    std::vector<int> shownRows; // rows the page was told to show after node changes
};

#pragma once
// Configuration files as each edition writes them, for loading into the other.
#include "ConfigImage.h"
#include "Crc.h"
#include "Data.h"
#include "NetNodes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

inline void NewModel(std::initializer_list<int> types)
{
    Data::NodeCount = 0;
    Data::AutoCount = 0;
    Data::CurNode = 0;
    for (int type : types)
        ASSERT_EQ(AddNode(static_cast<std::uint8_t>(type)), OpDone) << type;
}

// The nodes of the file below: a fire panel, the two indication modules and a light sign.
constexpr std::initializer_list<int> Edition21Types = {1, 24, 12, 14};

// The file edition 2.1 saves for Edition21Types. Made from the same nodes with a type-12 module in
// the type-24 one's place and its type byte changed afterwards: both have no zones and the same
// default name, so nothing else in the file differs (the edition 2.1 tests check that its save
// gives exactly these bytes). Leaves that model behind.
inline std::unique_ptr<Image> FileOfEdition21()
{
    NewModel({1, 12, 12, 14});
    EXPECT_EQ(BuildConfigImage(), BuildResult::Built);
    auto image = std::make_unique<Image>(Data::ConfigImage);
    (*image)[Layout::NodeTable + Layout::NodeEntry * 1 + 1] = 24;
    const std::uint16_t crc = ImageCrc(*image);
    (*image)[Layout::Crc] = static_cast<std::uint8_t>(crc);
    (*image)[Layout::Crc + 1] = static_cast<std::uint8_t>(crc >> 8);
    return image;
}

#include "ConfigImage.h"

#include "ActionFrames.h"
#include "Auto.h"
#include "Catalogue.h"
#include "Crc.h"
#include "Lcd.h"
#include "NetNodes.h"

#include <QByteArrayView>

#include <algorithm>
#include <memory>

using namespace Layout;

namespace {

void PutText(Image& image, int at, const QString& text, int width)
{
    const QByteArray codes = TextToLcd(text, width);
    std::copy(codes.begin(), codes.end(), image.begin() + at);
}

QString TextAt(const Image& image, int at, int width)
{
    return LcdToText(QByteArrayView(image.data() + at, width));
}

void StoreCrc(Image& image)
{
    const std::uint16_t crc = ImageCrc(image);
    image[Crc] = static_cast<std::uint8_t>(crc);
    image[Crc + 1] = static_cast<std::uint8_t>(crc >> 8);
}

std::unique_ptr<Image> FilledImage()
{
    auto image = std::make_unique<Image>();
    image->fill(Fill);
    std::fill_n(image->begin() + ZoneGroups, Data::MaxZoneIds, GroupFill);
    return image;
}

// The key of a conditional number: the number itself, whether set by the user or not.
std::uint16_t NumberKey(std::uint16_t condNum)
{
    return condNum >= UserNumberBase ? static_cast<std::uint16_t>(condNum - UserNumberBase) : condNum;
}

// Collects the conditional numbers with their zone ids into the work arrays; returns how many.
int CollectNumbers()
{
    int n = 0;
    for (NodeRecord& node : NodesInUse())
        for (const ZoneRecord& zone : ZonesOf(node)) {
            Data::ZoneNumKeys[n] = NumberKey(zone.CondNum);
            Data::ZoneNumIds[n] = zone.Id;
            ++n;
        }
    return n;
}

// Selection sort of the n collected numbers into the number tables, ascending. False when two
// zones share a number: the panel finds a zone by its number, so each must be unique.
bool SortNumbers(Image& image, int n)
{
    auto& keys = Data::ZoneNumKeys;
    auto& ids = Data::ZoneNumIds;
    for (int i = 0; i < n; ++i) {
        int smallest = i;
        for (int j = i + 1; j < n; ++j) {
            if (keys[j] == keys[smallest])
                return false;
            if (keys[j] < keys[smallest])
                smallest = j;
        }
        std::swap(keys[i], keys[smallest]);
        std::swap(ids[i], ids[smallest]);
        Put16(image, NumberTable + 2 * i, keys[i]);
        Put16(image, NumberZones + 2 * i, ids[i]);
    }
    return true;
}

void PutNodesAndZones(Image& image)
{
    const std::span<NodeRecord> nodes = NodesInUse();
    image[NodeTotal] = static_cast<std::uint8_t>(nodes.size());
    int z = 0;
    for (std::size_t s = 0; s < nodes.size(); ++s) {
        NodeRecord& node = nodes[s];
        image[NodeTable + NodeEntry * s] = node.Address;
        image[NodeTable + NodeEntry * s + 1] = node.DeviceType;
        PutText(image, NodeNames + NameLength * static_cast<int>(s), node.Name, NameLength);
        int r = 0;
        for (const ZoneRecord& zone : ZonesOf(node)) {
            image[ZoneTable + ZoneEntry * z] = zone.Type;
            image[ZoneTable + ZoneEntry * z + 1] = static_cast<std::uint8_t>(++r);
            image[ZoneTable + ZoneEntry * z + 2] = node.Address;
            PutText(image, ZoneNames + NameLength * z, zone.Name, NameLength);
            image[ZoneGroups + z] = zone.Group;
            ++z;
        }
    }
    Put16(image, ZoneTotal, static_cast<std::uint16_t>(z));
}

// The automation grid is shown again from its first row, also while no page draws it yet: the
// selection must not stay on a row that is gone.
void ShowAutoGrid()
{
    Data::AutoRow = 0;
    if (AutoPage.ShowAutoGrid)
        AutoPage.ShowAutoGrid(0);
}

bool IsBlank(const Image& image)
{
    return std::all_of(image.begin(), image.begin() + Filler, [](std::uint8_t b) { return b == Fill; });
}

// The zone's conditional number from the tables, marked as set, or the zone's own id when the
// tables give it none. A stored number above 999 is no conditional number (and would wrap past
// the mark): the zone keeps its default.
std::uint16_t NumberOf(const Image& image, int z)
{
    constexpr int MaxNumber = 999;
    for (int k = 0; k < Data::MaxZoneIds; ++k) {
        if (Get16(image, NumberZones + 2 * k) != z)
            continue;
        const int number = Get16(image, NumberTable + 2 * k);
        return static_cast<std::uint16_t>(number <= MaxNumber ? number + UserNumberBase : z);
    }
    return static_cast<std::uint16_t>(z);
}

void TakeNodes(const Image& image)
{
    Data::NodeCount = image[NodeTotal];
    int z = 0;
    for (int s = 0; s < Data::NodeCount; ++s) {
        NodeRecord& node = Data::Nodes[s];
        node = NodeRecord{};
        node.Address = image[NodeTable + NodeEntry * s];
        node.DeviceType = image[NodeTable + NodeEntry * s + 1];
        node.ZoneCount = DeviceZoneCount(node.DeviceType);
        node.Name = TextAt(image, NodeNames + NameLength * s, NameLength);
        for (ZoneRecord& zone : ZonesOf(node)) {
            zone.Type = image[ZoneTable + ZoneEntry * z];
            zone.Group = image[ZoneGroups + z];
            zone.Name = TextAt(image, ZoneNames + NameLength * z, NameLength);
            zone.CondNum = NumberOf(image, z);
            zone.Id = static_cast<std::uint16_t>(z);
            ++z;
        }
    }
}

} // namespace

std::uint16_t ImageCrc(const Image& image)
{
    return Crc16(image.data(), Crc);
}

bool ImageCrcMatches(const Image& image)
{
    return ImageCrc(image) == (image[Crc] | image[Crc + 1] << 8);
}

BuildResult BuildConfigImage()
{
    const std::unique_ptr<Image> image = FilledImage();
    if (NodesInUse().empty()) {
        (*image)[NodeTotal] = 0;
        (*image)[RowTotal] = 0;
    } else {
        if (!SortNumbers(*image, CollectNumbers()))
            return BuildResult::DuplicateNumber;
        if (FramesNeeded() > MaxFrames)
            return BuildResult::TooManyFrames;
        FollowExecutorNodes();
        PutNodesAndZones(*image);
        StoreAutoRows(*image);
        ShowAutoGrid();
        for (int g = 0; g < Groups; ++g)
            PutText(*image, Layout::GroupNames + GroupNameLength * g, Data::GroupNames[g], GroupNameLength);
    }
    StoreCrc(*image);
    Data::ConfigImage = *image;
    return BuildResult::Built;
}

ParseResult CheckConfigImage(const Image& image)
{
    using enum ParseResult::Verdict;
    if (IsBlank(image))
        return {Blank, 0};
    if (image[NodeTotal] > Data::MaxNodes)
        return {TooManyNodes, image[NodeTotal]};
    if (image[RowTotal] > Data::MaxRules)
        return {TooManyRows, image[RowTotal]};
    return {};
}

ParseResult ParseConfigImage(const Image& image)
{
    using enum ParseResult::Verdict;
    if (const ParseResult refused = CheckConfigImage(image); refused.verdict != Taken)
        return refused;

    if (NodePage.CloseEditors)
        NodePage.CloseEditors();
    TakeNodes(image);
    for (int g = 0; g < Groups; ++g)
        Data::GroupNames[g] = TextAt(image, Layout::GroupNames + GroupNameLength * g, GroupNameLength);

    if (NodePage.HideGroupGrid)
        NodePage.HideGroupGrid();
    Data::ZoneHilite = 0;
    Data::CurNode = 0;
    RenumberZones();
    if (NodePage.ShowNodesGrid)
        NodePage.ShowNodesGrid();
    const int dropped = LoadAutoRows(image);
    ShowAutoGrid();
    return {Taken, 0, dropped};
}

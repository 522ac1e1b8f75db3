/*
 * Converts the automation rules in Data::AutoAct and Data::AutoExe to and from a configuration
 * image. A fixed table ties each device type and command to the register writes that carry it out.
 * Storing packs those writes as frames from slot 0 and records each row's zone, event, first frame
 * and frame count. Loading skips rows that are out of bounds, rebuilds both sides from the image's
 * zone and node tables, and recovers each command by matching its frame against the table.
 */
#include "ActionFrames.h"

#include "Auto.h"
#include "Catalogue.h"
#include "Crc.h"
#include "Lcd.h"
#include "NetNodes.h"

#include <QByteArrayView>

#include <algorithm>
#include <vector>

using namespace Layout;

namespace {

// A device type, a command code and the writes that carry the command out, in send order.
struct Action {
    std::uint8_t nodeType;
    std::uint8_t command;
    std::vector<FrameWrite> writes;
};

using namespace DeviceCode;

constexpr std::uint8_t CmdOff = 7;
constexpr std::uint8_t CmdStart = 3;

const std::vector<Action>& Actions()
{
    // Built once, on first use; the annunciator rows follow the fixed ones, e.g. LightSign command
    // 12 writes 6 to register 3.
    static const std::vector<Action> table = [] {
        std::vector<Action> t = {
            {Ppu, 2, {{6, 0xAA55}}},
            {Ppu, 3, {{5, 0xAA01}}},
            {Ppu, 4, {{5, 0x5500}}},
            {Ppu, 5, {{4, 1}}},
            {Ppu, 6, {{4, 0}}},
            {PpuPk, 2, {{20, 0xAA55}}},
            {PpuPk, 3, {{19, 0x2351}, {17, 0xAA01}}}, // the unlock code first
            {PpuPk, 4, {{19, 0x2351}, {17, 0x5500}}},
            {PpuPk, 5, {{13, 1}}},
            {PpuPk, 6, {{13, 0}}},
            {PpuV2, 2, {{7, 0xAA02}}},
            {PpuV2, 3, {{6, 0xAA03}}},
            {PpuV2, 4, {{6, 0xAA00}}},
            {PpuV2, 5, {{4, 0xAA01}}},
            {PpuV2, 6, {{4, 0xAA00}}},
            {AddressTag, 17, {{4, 0}}},
            {AddressTag, 18, {{4, 1}}},
            {LightSign, CmdOff, {{3, 0}}},
            {LightSoundSign, CmdOff, {{3, 0}}},
        };
        // The annunciators take the command's mode as the value, six below its code.
        const auto modes = [&t](std::uint8_t type, int first, int last) {
            for (int command = first; command <= last; ++command)
                t.push_back({type, static_cast<std::uint8_t>(command), {{3, static_cast<std::uint16_t>(command - 6)}}});
        };
        modes(LightSign, 12, 15);
        modes(LightSoundSign, 8, 16);
        return t;
    }();
    return table;
}

// The command a device of nodeType carries out on write, when it is one of ours; frames is the
// number of frames the row sends (only the two-frame commands count it).
std::uint8_t CommandOf(std::uint8_t nodeType, int frames, FrameWrite write)
{
    // The second controller takes any of these values as a start, though only one is ever stored.
    if (nodeType == PpuV2 && write.Register == 6 && write.Value >= 0xAA01 && write.Value <= 0xAA04)
        return CmdStart;
    // Only PpuPk rows match on frame count, so a two-frame row finds its two-write action by the
    // last write, e.g. count 2, register 17, value 0x5500 gives command 4.
    const int wanted = nodeType == PpuPk ? frames : 1;
    for (const Action& a : Actions())
        if (a.nodeType == nodeType && static_cast<int>(a.writes.size()) == wanted
            && a.writes.back().Register == write.Register && a.writes.back().Value == write.Value)
            return a.command;
    return NotChosen;
}

QString NameAt(const Image& image, int at)
{
    return LcdToText(QByteArrayView(image.data() + at, NameLength));
}

int ZonesInModel()
{
    return ZonesBefore(static_cast<int>(NodesInUse().size()));
}

} // namespace

std::span<const FrameWrite> ActionWrites(std::uint8_t nodeType, std::uint8_t command)
{
    // The first matching row wins; the span points into the static table and is empty for an
    // unknown pair.
    for (const Action& a : Actions())
        if (a.nodeType == nodeType && a.command == command)
            return a.writes;
    return {};
}

int FramesNeeded()
{
    int frames = 0;
    for (int i = 0; i < RulesInUse(); ++i)
        if (RowComplete(i))
            frames += static_cast<int>(ActionWrites(Data::AutoExe[i].NodeType, Data::AutoExe[i].Code).size());
    return frames;
}

void StoreAutoRows(Image& image)
{
    DropRowsWithoutZone();
    DropRowsWithoutAction();
    image[RowTotal] = Data::AutoCount;
    // f is the next free frame slot, shared by all rows, so frames pack one after another.
    std::uint8_t f = 0;
    for (std::uint8_t i = 0; i < Data::AutoCount; ++i) {
        Put16(image, RowZones + 2 * i, Data::AutoAct[i].ZoneId);
        image[RowEvents + i] = Data::AutoAct[i].Code;
        const std::span<const FrameWrite> writes = ActionWrites(Data::AutoExe[i].NodeType, Data::AutoExe[i].Code);
        for (const FrameWrite& w : writes)
            f = PutActionFrame(image, w.Register, w.Value, i, f);
        // PutActionFrame marks each frame as its row's only one, so this restores the row: with f
        // at 5 before it, f ends at 7 and the row gets first 5, count 2.
        if (writes.size() == 2) {
            image[RowFrameCount + i] = 2;
            image[RowFirstFrame + i] = static_cast<std::uint8_t>(f - 2);
        }
    }
}

std::uint8_t PutActionFrame(Image& image, std::uint16_t reg, std::uint16_t value, std::uint8_t i, std::uint8_t f)
{
    // Node address, 0x06, register and value take six bytes, and the CRC is appended over them.
    const int at = Frames + FrameLength * f;
    image[at] = Data::AutoExe[i].NodeAddr;
    image[at + 1] = 0x06;
    Put16(image, at + 2, reg);
    Put16(image, at + 4, value);
    AppendCrc(image.data() + at, 6);
    image[RowFirstFrame + i] = f;
    image[RowFrameCount + i] = 1;
    return static_cast<std::uint8_t>(f + 1);
}

int LoadAutoRows(const Image& image)
{
    const int zones = ZonesInModel();
    int row = 0;
    // Kept rows pack from 0, so with 5 rows and 2 rejected, AutoCount is 3 and 2 is returned.
    for (int i = 0; i < image[RowTotal]; ++i) {
        const int first = image[RowFirstFrame + i];
        const int count = image[RowFrameCount + i];
        // zones depends on the nodes in use when this runs.
        if (Get16(image, RowZones + 2 * i) >= zones || count < 1 || count > 2 || first + count > MaxFrames)
            continue;
        DecodeActivator(image, i, row);
        DecodeExecutor(image, i, row);
        ++row;
    }
    Data::AutoCount = static_cast<std::uint8_t>(row);
    return image[RowTotal] - row;
}

void DecodeActivator(const Image& image, int i, int row)
{
    AutoRecord& act = Data::AutoAct[row];
    act = EmptySide();
    act.ZoneId = Get16(image, RowZones + 2 * i);
    act.Code = image[RowEvents + i];
    act.Caption = ZoneCaption(act.ZoneId, NameAt(image, ZoneNames + NameLength * act.ZoneId));
    act.ZoneType = image[ZoneTable + ZoneEntry * act.ZoneId];
}

void DecodeExecutor(const Image& image, int i, int row)
{
    AutoRecord& exe = Data::AutoExe[row];
    exe = EmptySide();
    const int first = image[RowFirstFrame + i];
    const int count = image[RowFrameCount + i];
    exe.NodeAddr = image[Frames + FrameLength * first];

    // The type and zone come from the first node and zone entries with this address, and stay as
    // EmptySide sets them when none matches.
    const int nodes = image[NodeTotal];
    for (int s = 0; s < nodes; ++s)
        if (image[NodeTable + NodeEntry * s] == exe.NodeAddr) {
            exe.NodeType = image[NodeTable + NodeEntry * s + 1];
            break;
        }

    // Bounded by both the image's zone count and the model's.
    const int zones = std::min<int>(Get16(image, ZoneTotal), ZonesInModel());
    for (int z = 0; z < zones; ++z)
        if (image[ZoneTable + ZoneEntry * z + 2] == exe.NodeAddr) {
            exe.ZoneId = static_cast<std::uint16_t>(z);
            exe.ZoneType = image[ZoneTable + ZoneEntry * z];
            exe.Caption = ZoneCaption(exe.ZoneId, NameAt(image, ZoneNames + NameLength * z));
            break;
        }

    // A two-frame command is told by its second frame.
    const int read = exe.NodeType == PpuPk && count == 2 ? first + 1 : first;
    const int at = Frames + FrameLength * read;
    exe.Code = CommandOf(exe.NodeType, count, {Get16(image, at + 2), Get16(image, at + 4)});
}

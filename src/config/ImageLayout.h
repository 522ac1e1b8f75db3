#pragma once
// Where each table lies in the configuration image (offsets from its start; the panel address is
// the offset + 0x4C80). Two-byte numbers are big-endian; the CRC alone is stored low byte first.
#include "Data.h"

#include <array>
#include <cstdint>

using Image = std::array<std::uint8_t, Data::ConfigImageSize>;

namespace Layout {

constexpr int ZoneNames = 0;         // 512 x 15 LCD codes
constexpr int NodeNames = 7680;      // 32 x 15 LCD codes
constexpr int ZoneTotal = 8160;      // number of zones, 2 bytes
constexpr int ZoneTable = 8162;      // 512 x (zone type, number within the node, node bus address)
constexpr int NodeTotal = 9698;      // number of nodes, 1 byte
constexpr int NodeTable = 9699;      // 32 x (bus address, device type)
constexpr int NumberTable = 9763;    // 512 conditional zone numbers, ascending, 2 bytes each
constexpr int NumberZones = 10787;   // 512 zone indexes, the owner of each number, 2 bytes each
constexpr int ZoneGroups = 11811;    // 512 groups, 253 for none
constexpr int GroupNames = 12323;    // 10 x 16 LCD codes
constexpr int RowTotal = 12483;      // number of automation rows, 1 byte
constexpr int RowZones = 12484;      // 32 activator zone ids, 2 bytes each
constexpr int RowEvents = 12548;     // 32 activator event codes
constexpr int RowFirstFrame = 12580; // 32 indexes of each row's first action frame
constexpr int RowFrameCount = 12612; // 32 numbers of action frames (1 or 2)
constexpr int Frames = 12644;        // 32 action frames of 8 bytes
constexpr int Crc = 12900;           // CRC of bytes 0 .. 12899, low byte first
constexpr int Filler = 12902;        // 0xFF up to the end

constexpr int NameLength = 15;
constexpr int GroupNameLength = 16;
constexpr int ZoneEntry = 3;
constexpr int NodeEntry = 2;
constexpr int FrameLength = 8;
constexpr int MaxFrames = 32;
constexpr int Groups = 10;

constexpr std::uint8_t Fill = 0xFF;
constexpr std::uint8_t GroupFill = 0xFD;

inline std::uint16_t Get16(const Image& image, int at)
{
    return static_cast<std::uint16_t>(image[at] << 8 | image[at + 1]);
}

inline void Put16(Image& image, int at, std::uint16_t value)
{
    image[at] = static_cast<std::uint8_t>(value >> 8);
    image[at + 1] = static_cast<std::uint8_t>(value);
}

} // namespace Layout

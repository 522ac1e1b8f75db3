#pragma once
// The configuration's records. They live here, below every subsystem, because the shared
// state holds them.
#include <QString>

#include <array>
#include <cstdint>

struct ZoneRecord {
    std::uint16_t Id = 0;      // running index over all nodes, 0..511
    std::uint8_t Type = 0;     // zone type 1..6
    std::uint8_t Group = 0;    // 0..9, 253 = in no group
    QString Name;              // 15 characters, blank-filled
    std::uint16_t CondNum = 0; // < 1000: default (equals Id); 1000 + n: number n set by the user
};

struct NodeRecord {
    std::uint8_t DeviceType = 0;
    QString Name;             // 15 characters, blank-filled
    std::uint8_t Address = 0; // bus address on the internal interface, 1..247
    std::array<ZoneRecord, 16> Zones{};
    std::uint8_t ZoneCount = 0;
};

// One side of an automation rule (activator or executor).
struct AutoRecord {
    std::uint16_t ZoneId = 0;  // 0xFFFF = no zone
    QString Caption;           // at most 24 characters
    std::uint8_t NodeType = 0; // executor only
    std::uint8_t ZoneType = 0; // 1..6, 255 = none
    std::uint8_t NodeAddr = 0; // executor only; 255 on an empty executor
    std::uint8_t Code = 0;     // event (activator) or command (executor); 255 = not chosen
};

// The last scroll-bar write, kept until a parked write is released.
struct SavedWriteRecord {
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
    std::uint8_t ReplyCode = 0;
};

#pragma once
// The program's shared state: every variable that more than one module uses. All of it is
// touched only on the window's thread.
#include "Records.h"

#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace Data {

using byte = std::uint8_t;
using u16 = std::uint16_t;
using i32 = std::int32_t;

constexpr int IoBufSize = 1028;
constexpr int ConfigImageSize = 45952;
constexpr int MaxNodes = 32;
constexpr int MaxRules = 32;
constexpr int MaxZoneIds = 512;
constexpr int FlashSize = 61440;
constexpr int EepromSize = 2048;

// Exchange engine.
inline std::array<byte, IoBufSize> IoBuf{};
inline i32 RxCount = 0;
inline byte RxExpected = 0;
inline i32 ErrCount = 0;
inline byte SeqState = 0;
inline byte StepIndex = 0;
inline byte PendingReq = 0;
inline byte ParamSync = 0;
inline byte Deferred = 0;
inline byte DevAddr = 0;
inline byte BaudIndex = 0;
inline u16 SearchDelay = 0;

// Configuration model.
inline std::array<byte, ConfigImageSize> ConfigImage{};
inline std::array<u16, MaxZoneIds> ZoneNumKeys{};
inline std::array<u16, MaxZoneIds> ZoneNumIds{};
inline std::array<NodeRecord, MaxNodes> Nodes{};
inline byte NodeCount = 0;
inline std::array<AutoRecord, MaxRules> AutoAct{};
inline std::array<AutoRecord, MaxRules> AutoExe{};
inline byte AutoCount = 0;
inline std::array<QString, 10> GroupNames{};

// Editor selection state.
inline i32 CurNode = 0;
inline i32 CurZone = 0;
inline i32 GroupRow = 0;
inline i32 SavedCurNode = 0;
inline i32 SavedCurZone = 0;
inline i32 AutoRow = 0;
inline i32 SavedAutoRow = 0;
inline byte AutoEdit = 0;
inline byte AutoCol = 0;
inline i32 PickNode = 0;
inline i32 PickZone = 0;
inline i32 FoundNode = 0;
inline i32 FoundZone = 0;
inline i32 CfgCol = 0;
inline i32 ZoneRow = 0;
inline std::array<byte, 10> EventCodes{};
inline byte EditKind = 0;
inline byte AddrEditKind = 0;
inline byte ZoneFlash = 0;
inline byte ZoneHilite = 0;

// Archive and monitor cursors.
inline i32 ArchReg = 0;
inline i32 ArchHead = 0;
inline i32 ArchTail = 0;
inline i32 ArchLeft = 0;
inline std::unique_ptr<QFile> ArchiveFile; // the archive text file while a download runs
inline i32 ArchSerial = 0;
inline byte ArchToFile = 0;
inline byte ArchLast15 = 0;
inline u16 ArchNo = 0;
inline u16 MonReg = 0;

// Parameter pages.
inline SavedWriteRecord SavedWrite{};

// Firmware images.
inline u16 FirmwareCrc = 0;
inline std::array<byte, FlashSize> FlashImage{};
inline std::array<byte, EepromSize> EepromImage{};
inline u16 EepromBlocks = 0;

// Puts every variable back to its start-of-run value (the module initialisation).
void Init();

// Closes the archive text file, keeping what was written.
void CloseArchiveFile();

} // namespace Data

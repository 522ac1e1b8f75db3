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

using IoBufArray = std::array<byte, IoBufSize>;
using ConfigImageArray = std::array<byte, ConfigImageSize>;
using ZoneIdArray = std::array<u16, MaxZoneIds>;
using NodeArray = std::array<NodeRecord, MaxNodes>;
using RuleArray = std::array<AutoRecord, MaxRules>;
using GroupNameArray = std::array<QString, 10>;
using EventCodeArray = std::array<byte, 10>;
using ArchiveFileHandle = std::unique_ptr<QFile>;
using FlashImageArray = std::array<byte, FlashSize>;
using EepromImageArray = std::array<byte, EepromSize>;

// Every shared variable with its start-of-run value, stated once: the declarations below and
// Init() are both made from this list. An empty value is the type's zero.
#define KZUL_SHARED_STATE(X)                                                                       \
    /* Exchange engine. */                                                                         \
    X(IoBufArray, IoBuf, )                                                                         \
    X(i32, RxCount, 0)                                                                             \
    /* Another answer from the panel began behind the reply read: it was not alone on the line. */ \
    X(bool, RxAnswerBehind, false)                                                                 \
    X(byte, RxExpected, 0)                                                                         \
    X(i32, ErrCount, 0)                                                                            \
    X(byte, SeqState, 0)                                                                           \
    X(byte, StepIndex, 0)                                                                          \
    X(byte, PendingReq, 0)                                                                         \
    X(byte, ParamSync, 0)                                                                          \
    X(byte, DevAddr, 0)                                                                            \
    X(byte, BaudIndex, 0)                                                                          \
    X(u16, SearchDelay, 150)                                                                       \
    /* The request in flight, as the reply check knows it: the address and function code its */    \
    /* reply must bear (-1: a boot-loader frame, which names neither), and its reply time-out.  */ \
    X(i32, ReplyAddress, -1)                                                                       \
    X(byte, ReplyFunction, 0)                                                                      \
    /* A write of the panel's bus address: the address written, from which its echo may come  */   \
    /* as well as from the address asked (-1: the request is no such write).                   */  \
    X(i32, MovedAddress, -1)                                                                       \
    X(i32, ArmedTimeoutMs, 0)                                                                      \
    /* Configuration model. */                                                                     \
    X(ConfigImageArray, ConfigImage, )                                                             \
    /* The pages of a configuration read as they come; ConfigImage once the read is taken. */      \
    X(ConfigImageArray, PageImage, )                                                               \
    X(ZoneIdArray, ZoneNumKeys, )                                                                  \
    X(ZoneIdArray, ZoneNumIds, )                                                                   \
    X(NodeArray, Nodes, )                                                                          \
    X(byte, NodeCount, 0)                                                                          \
    X(RuleArray, AutoAct, )                                                                        \
    X(RuleArray, AutoExe, )                                                                        \
    X(byte, AutoCount, 0)                                                                          \
    X(GroupNameArray, GroupNames, )                                                                \
    /* Editor selection state. */                                                                  \
    X(i32, CurNode, 0)                                                                             \
    X(i32, CurZone, 0)                                                                             \
    X(i32, GroupRow, 0)                                                                            \
    X(i32, SavedCurNode, 0)                                                                        \
    X(i32, SavedCurZone, 0)                                                                        \
    X(i32, AutoRow, 0)                                                                             \
    X(i32, SavedAutoRow, 0)                                                                        \
    X(byte, AutoEdit, 0)                                                                           \
    X(byte, AutoCol, 0)                                                                            \
    X(i32, PickNode, 0)                                                                            \
    X(i32, PickZone, 0)                                                                            \
    X(i32, FoundNode, 0)                                                                           \
    X(i32, FoundZone, 0)                                                                           \
    X(i32, CfgCol, 0)                                                                              \
    X(i32, ZoneRow, 0)                                                                             \
    X(EventCodeArray, EventCodes, )                                                                \
    X(byte, EditKind, 0)                                                                           \
    X(byte, AddrEditKind, 0)                                                                       \
    X(byte, ZoneFlash, 0)                                                                          \
    X(byte, ZoneHilite, 0)                                                                         \
    /* Archive and monitor cursors. */                                                             \
    X(i32, ArchReg, 0)                                                                             \
    X(i32, ArchHead, 0)                                                                            \
    X(i32, ArchTail, 0)                                                                            \
    X(i32, ArchLeft, 0)                                                                            \
    X(ArchiveFileHandle, ArchiveFile, ) /* the archive text file while a download runs */          \
    X(i32, ArchSerial, 0)                                                                          \
    X(byte, ArchToFile, 0)                                                                         \
    X(byte, ArchLast15, 0)                                                                         \
    X(u16, ArchNo, 0)                                                                              \
    X(u16, MonReg, 0)                                                                              \
    /* Parameter pages. */                                                                         \
    X(SavedWriteRecord, SavedWrite, )                                                              \
    /* Firmware images. */                                                                         \
    X(u16, FirmwareCrc, 0)                                                                         \
    X(FlashImageArray, FlashImage, )                                                               \
    X(EepromImageArray, EepromImage, )                                                             \
    X(u16, EepromBlocks, 0)

#define KZUL_DECLARE(type, name, value) inline type name{value};
KZUL_SHARED_STATE(KZUL_DECLARE)
#undef KZUL_DECLARE

// Puts every variable back to its start-of-run value (the module initialisation); an open
// archive text file is closed first, keeping what was written.
void Init();

// Closes the archive text file, keeping what was written.
void CloseArchiveFile();

} // namespace Data

#pragma once
// The firmware package file: the flash image (61440 bytes), its CRC-16/MODBUS (low byte first),
// then the EEPROM image (0 to 2048 bytes). Raw bytes, no header; the ".hex" of its name says
// nothing about its content. The bytes of both images are carried as they are, never looked into.
#include "Data.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace Firmware {

constexpr qint64 CrcBytes = 2;
constexpr qint64 PackageMin = Data::FlashSize + CrcBytes;    // no EEPROM part
constexpr qint64 PackageMax = PackageMin + Data::EepromSize; // the whole EEPROM
constexpr int EepromBlock = 16;
constexpr int CrcCopiesAt = Data::EepromSize - 6; // three copies of the CRC end the EEPROM image

// What a download sends: the images of a package, each 0xFF where the package leaves it empty.
struct Images {
    Data::FlashImageArray flash;
    Data::EepromImageArray eeprom; // the package's EEPROM bytes, then the CRC copies at its end
    std::uint16_t crc = 0;         // as the package stores it
    std::uint16_t eepromBlocks = 0;
    bool crcMatches = false; // the stored CRC is that of the flash bytes
};

// The images of a package's bytes; nothing when it is not 61442 to 63490 bytes long.
std::unique_ptr<Images> ImagesOfPackage(const QByteArray& package);

// A flash or EEPROM file that a package is made of, by its size: taken, or why not.
enum class Part { Taken, Empty, TooLarge };
Part CheckPart(qint64 size, qint64 limit);

// The package of a flash file's bytes (1 to 61440; the flash image's rest is 0xFF, and the CRC
// covers all of it) and an EEPROM file's bytes (1 to 2048, carried as they are).
QByteArray BuildPackage(const QByteArray& flash, const QByteArray& eeprom);

// The package made of a flash file is named after it, in its folder: main.hex -> main_CRYPT.hex.
QString PackageNameFor(const QString& flashPath);

// A file read whole as long as it holds at most `limit` bytes; a longer one gives limit + 1 bytes,
// enough to tell. The size is what was read, whatever the file system says of it.
struct FileBytes {
    QByteArray bytes;
    QString error; // why it could not be read, with the file's name; empty when read
};
FileBytes ReadFileUpTo(const QString& path, qint64 limit);

// Writes bytes as the file at path, put in place whole: a failed write leaves a file that was
// there as it was. Returns why it failed, with the file's name; empty when written.
QString WriteFileWhole(const QString& path, const QByteArray& bytes);

} // namespace Firmware

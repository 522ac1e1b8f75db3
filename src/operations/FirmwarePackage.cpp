/*
 * Turns a package's bytes into the images a download sends, and builds a package from a flash
 * file's and an EEPROM file's bytes. Both paths use Fill, which pads an image with 0xFF, and
 * CrcOf, which always covers the whole flash image. The file helpers accept only regular files and
 * name the path in every error they return.
 */
#include "FirmwarePackage.h"

#include "Crc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Firmware {
namespace {

std::uint16_t CrcOf(const Data::FlashImageArray& flash)
{
    return Crc16(flash.data(), flash.size());
}

QString Failure(const QString& path, const QString& why)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
}

void Fill(auto& image, const QByteArray& bytes, qint64 from, qint64 n)
{
    image.fill(0xFF);
    // Precondition: from + n lies within bytes and n is at most the image's size; nothing here
    // checks it, so callers must size-check first.
    std::copy_n(bytes.constBegin() + from, n, reinterpret_cast<char*>(image.data()));
}

} // namespace

std::unique_ptr<Images> ImagesOfPackage(const QByteArray& package)
{
    const qint64 size = package.size();
    if (size < PackageMin || size > PackageMax)
        return nullptr;
    auto images = std::make_unique<Images>();
    Fill(images->flash, package, 0, Data::FlashSize);
    const auto crcAt = [&](qint64 i) { return static_cast<std::uint8_t>(package[i]); };
    // Low byte first: the bytes 0x34 then 0x12 after the flash image give 0x1234.
    images->crc = static_cast<std::uint16_t>(crcAt(Data::FlashSize) | crcAt(Data::FlashSize + 1) << 8);
    images->crcMatches = images->crc == CrcOf(images->flash);
    // n is the EEPROM part's length; for example, a package of PackageMin + 20 bytes gives n = 20,
    // and rounding up by 16 gives two EEPROM blocks.
    const qint64 n = size - PackageMin;
    Fill(images->eeprom, package, PackageMin, n);
    images->eepromBlocks = static_cast<std::uint16_t>((n + EepromBlock - 1) / EepromBlock);
    // Overwrites the last six EEPROM bytes whatever the package put there, so the copies match the
    // stored CRC even when that CRC does not match the flash.
    for (int i = CrcCopiesAt; i < Data::EepromSize; i += 2) {
        images->eeprom[i] = static_cast<std::uint8_t>(images->crc & 0xFF);
        images->eeprom[i + 1] = static_cast<std::uint8_t>(images->crc >> 8);
    }
    return images;
}

Part CheckPart(qint64 size, qint64 limit)
{
    if (size == 0)
        return Part::Empty;
    return size > limit ? Part::TooLarge : Part::Taken;
}

QByteArray BuildPackage(const QByteArray& flash, const QByteArray& eeprom)
{
    Data::FlashImageArray image;
    // The CRC covers all 61440 padded bytes, not just the file's, which is exactly what
    // ImagesOfPackage compares against.
    Fill(image, flash, 0, flash.size());
    const std::uint16_t crc = CrcOf(image);
    QByteArray package(reinterpret_cast<const char*>(image.data()), Data::FlashSize);
    package.append(static_cast<char>(crc & 0xFF));
    package.append(static_cast<char>(crc >> 8));
    package.append(eeprom);
    return package;
}

QString PackageNameFor(const QString& flashPath)
{
    const QFileInfo flash(flashPath);
    return flash.dir().filePath(flash.completeBaseName() + QStringLiteral("_CRYPT.hex"));
}

FileBytes ReadFileUpTo(const QString& path, qint64 limit)
{
    // Only a plain file: a pipe would hold the program until someone writes to it, and a device
    // never ends.
    const QFileInfo info(path);
    // A missing path passes this check so that open fails and reports its own error.
    if (info.exists() && !info.isFile())
        return {{}, Failure(path, QStringLiteral("not a regular file"))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Failure(path, file.errorString())};
    FileBytes read{file.read(limit + 1), {}};
    if (file.error() != QFileDevice::NoError)
        return {{}, Failure(path, file.errorString())};
    return read;
}

QString WriteFileWhole(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Failure(path, QStringLiteral("not a regular file"));
    QSaveFile file(path);
    // If any step fails before commit, QSaveFile discards its temporary and leaves the target
    // untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Failure(path, file.errorString());
    return {};
}

} // namespace Firmware

// The firmware package file: read into the download's images and written from a flash and an
// EEPROM file, by file size around every bound; and the files around it.
#include "FirmwarePackage.h"
#include "Crc.h"
#include "PrintQString.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Firmware;

namespace {

// The flash image fills the package's first Flash bytes, and Package and the tests put its CRC at
// Flash and Flash + 1, low byte first.
constexpr qint64 Flash = Data::FlashSize;

// Reads a byte as 0 to 255, so bytes above 0x7F compare equal to CRC bytes and shift left by 8
// without turning negative.
std::uint8_t At(const QByteArray& bytes, qint64 i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

QByteArray Pattern(qint64 size, int seed)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + (i >> 8) + seed) & 0xFF);
    return bytes;
}

// CRC-16 over the first n bytes only, so the flash CRC can be taken from a whole package.
std::uint16_t CrcOf(const QByteArray& bytes, qint64 n)
{
    return Crc16(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(n));
}

// A package of `size` bytes; where it has room for one, the CRC after the flash bytes is theirs.
QByteArray Package(qint64 size)
{
    QByteArray package = Pattern(size, 3);
    // A package shorter than PackageMin has no room for the CRC and stays plain pattern, which
    // ImagesOfPackage must refuse.
    if (size >= PackageMin) {
        const std::uint16_t crc = CrcOf(package, Flash);
        package[Flash] = static_cast<char>(crc & 0xFF);
        package[Flash + 1] = static_cast<char>(crc >> 8);
    }
    return package;
}

class FirmwareFiles : public ::testing::Test, public TempFolder {};

TEST_F(FirmwareFiles, PackageReadBySize)
{
    struct Case {
        qint64 size;
        bool taken;
        // EEPROM blocks of 16 bytes, with a partial block counted whole: 1 and 16 bytes give one
        // block, and 17 bytes give two.
        int eepromBlocks;
    };
    const Case cases[] = {
        {0, false, 0},
        {PackageMin - 1, false, 0},
        {PackageMin, true, 0},
        {PackageMin + 1, true, 1},
        {PackageMin + 16, true, 1},
        {PackageMin + 17, true, 2},
        {PackageMax - 6, true, 128}, // the EEPROM bytes stop where the CRC copies begin
        {PackageMax, true, 128},
        {PackageMax + 1, false, 0},
        {65536 + PackageMin, false, 0}, // no longer taken for a package without EEPROM part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray package = Package(c.size);
        // The read stops at PackageMax + 1 bytes, so the 65536 + PackageMin file comes back one
        // byte too long and is refused without being read whole.
        const FileBytes file = ReadFileUpTo(Put(QStringLiteral("fw.hex"), package), PackageMax);
        ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
        EXPECT_EQ(file.bytes, package.first(std::min(c.size, PackageMax + 1)));
        const std::unique_ptr<Images> images = ImagesOfPackage(file.bytes);
        ASSERT_EQ(images != nullptr, c.taken);
        if (!images)
            continue;
        EXPECT_TRUE(std::equal(images->flash.begin(), images->flash.end(), package.constBegin(),
                               [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
        // Shift binds tighter than |, so this is the stored CRC, with its low byte at Flash and
        // its high byte at Flash + 1.
        const std::uint16_t crc = At(package, Flash) | At(package, Flash + 1) << 8;
        EXPECT_EQ(images->crc, crc);
        EXPECT_TRUE(images->crcMatches);
        EXPECT_EQ(images->eepromBlocks, c.eepromBlocks);
        // n is how many EEPROM bytes the package carries; below CrcCopiesAt each of them is copied
        // and the rest read as 0xFF, so at PackageMin + 1 only eeprom[0] comes from the file.
        const qint64 n = c.size - PackageMin;
        for (qint64 i = 0; i < CrcCopiesAt; ++i)
            ASSERT_EQ(images->eeprom[i], i < n ? At(package, PackageMin + i) : 0xFF) << i;
        // From CrcCopiesAt to the end, the EEPROM image repeats the stored CRC as low-high byte
        // pairs, whatever the package held there.
        for (int i = CrcCopiesAt; i < Data::EepromSize; i += 2) {
            EXPECT_EQ(images->eeprom[i], crc & 0xFF) << i;
            EXPECT_EQ(images->eeprom[i + 1], crc >> 8) << i;
        }
    }
}

// A flipped bit changes the computed CRC, so crcMatches goes false, yet the images keep the CRC
// stored in the file, down to its high byte in the EEPROM's last cell.
TEST_F(FirmwareFiles, DamagedPackageIsToldAndKeepsItsStoredCrc)
{
    QByteArray package = Package(PackageMin + 40);
    const std::uint16_t stored = At(package, Flash) | At(package, Flash + 1) << 8;
    package[12345] = static_cast<char>(package[12345] ^ 0x10);
    const std::unique_ptr<Images> images = ImagesOfPackage(package);
    ASSERT_TRUE(images);
    EXPECT_FALSE(images->crcMatches);
    EXPECT_EQ(images->crc, stored);
    EXPECT_EQ(images->eeprom[Data::EepromSize - 1], stored >> 8);
}

TEST_F(FirmwareFiles, PackageWrittenBySizeOfItsParts)
{
    struct Case {
        qint64 flash;
        qint64 eeprom;
    };
    // One-byte parts, a flash one byte short with a single EEPROM block, and both parts full.
    for (const Case& c : {Case{1, 1}, Case{Flash - 1, 16}, Case{Flash, Data::EepromSize}}) {
        SCOPED_TRACE(c.flash);
        const QByteArray flash = Pattern(c.flash, 1);
        const QByteArray eeprom = Pattern(c.eeprom, 2);
        const QByteArray package = BuildPackage(flash, eeprom);
        // The package holds the full flash area and its CRC whatever the flash file's length, and
        // the EEPROM bytes follow as given, with no CRC copies appended.
        ASSERT_EQ(package.size(), PackageMin + c.eeprom);
        EXPECT_EQ(package.first(c.flash), flash);
        // A short flash is padded with 0xFF up to Flash bytes (one pad byte for Flash - 1), and
        // the CRC covers the padding too.
        EXPECT_EQ(package.sliced(c.flash, Flash - c.flash), QByteArray(Flash - c.flash, '\xFF'));
        const std::uint16_t crc = CrcOf(package, Flash);
        EXPECT_EQ(At(package, Flash), crc & 0xFF);
        EXPECT_EQ(At(package, Flash + 1), crc >> 8);
        EXPECT_EQ(package.sliced(PackageMin), eeprom);
        const std::unique_ptr<Images> images = ImagesOfPackage(package);
        ASSERT_TRUE(images);
        EXPECT_TRUE(images->crcMatches);
    }
}

TEST_F(FirmwareFiles, PartFilesBySize)
{
    struct Case {
        qint64 size;
        qint64 limit;
        Part part;
    };
    const Case cases[] = {
        {0, Flash, Part::Empty},
        {1, Flash, Part::Taken},
        {Flash, Flash, Part::Taken},
        {Flash + 1, Flash, Part::TooLarge},
        {0, Data::EepromSize, Part::Empty},
        {Data::EepromSize, Data::EepromSize, Part::Taken},
        {Data::EepromSize + 1, Data::EepromSize, Part::TooLarge},
    };
    for (const Case& c : cases) {
        // Each file is read with its own part's limit, so a file one byte too long comes back as
        // limit + 1 bytes and CheckPart calls it TooLarge, while an empty file is Empty rather
        // than Taken.
        const FileBytes file = ReadFileUpTo(Put(QStringLiteral("part.hex"), Pattern(c.size, 5)), c.limit);
        ASSERT_TRUE(file.error.isEmpty());
        EXPECT_EQ(CheckPart(file.bytes.size(), c.limit), c.part) << c.size << " of " << c.limit;
    }
    EXPECT_EQ(ReadFileUpTo(Put(QStringLiteral("big.hex"), Pattern(100000, 5)), Flash).bytes.size(), Flash + 1)
        << "no more is read than it takes to see that a file is too long";
}

TEST_F(FirmwareFiles, PackageNamedAfterTheFlashFile)
{
    // Only the last extension of the file name goes, whatever it was, and _CRYPT.hex is added; a
    // dot in a folder name, as in a.b/main, is not taken for an extension.
    const std::pair<const char*, const char*> names[] = {
        {"main.hex", "main_CRYPT.hex"},   {"main", "main_CRYPT.hex"},         {"fw.v2.hex", "fw.v2_CRYPT.hex"},
        {"flash.bin", "flash_CRYPT.hex"}, {"a.b/main", "a.b/main_CRYPT.hex"},
    };
    for (const auto& [flash, package] : names)
        EXPECT_EQ(PackageNameFor(Path(QString::fromUtf8(flash))), Path(QString::fromUtf8(package))) << flash;
}

TEST_F(FirmwareFiles, FilesThatCannotBeReadSayWhy)
{
    // A folder and a named pipe both exist but are refused as not regular, and a missing file
    // gives the system's own message; every error begins with the path and ": ", and no bytes come
    // back.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.hex")));
    ASSERT_EQ(::mkfifo(Path(QStringLiteral("pipe.hex")).toLocal8Bit().constData(), 0600), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"folder.hex", "not a regular file"},
        {"pipe.hex", "not a regular file"}, // opening it would wait for a writer
        {"gone.hex", "No such file or directory"},
    };
    for (const auto& [name, why] : cases) {
        const QString path = Path(QString::fromUtf8(name));
        const FileBytes file = ReadFileUpTo(path, PackageMax);
        EXPECT_EQ(file.error, path + QStringLiteral(": ") + QString::fromUtf8(why));
        EXPECT_TRUE(file.bytes.isEmpty());
    }
}

TEST_F(FirmwareFiles, FailedWriteLeavesTheFileThatWasThere)
{
    const QString path = Put(QStringLiteral("main_CRYPT.hex"), "old package");
    ASSERT_TRUE(WriteFileWhole(path, Package(PackageMin + 1)).isEmpty());
    EXPECT_EQ(Contents(path), Package(PackageMin + 1));

    // A file system that takes no more than 1000 bytes of a file.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored first because a write past RLIMIT_FSIZE would otherwise end the process;
    // while it is ignored, the write fails with an error that WriteFileWhole can report.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the old limit can be set back without privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString failed = WriteFileWhole(path, Package(PackageMax));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed.startsWith(path + QStringLiteral(": "))) << failed.toStdString();
    // The failed write leaves the last whole package in place, not a 1000-byte stump.
    EXPECT_EQ(Contents(path), Package(PackageMin + 1));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.hex")));
    // A folder in the way is refused with the same message a read gives, and it stays a folder.
    EXPECT_EQ(WriteFileWhole(Path(QStringLiteral("taken.hex")), "x"),
              Path(QStringLiteral("taken.hex")) + QStringLiteral(": not a regular file"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("taken.hex"))).isDir());
}

} // namespace

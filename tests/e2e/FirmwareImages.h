#pragma once
// A firmware package to download, and what the boot loader must hold once it has taken it.
#include "Data.h"
#include "FirmwarePackage.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <memory>

inline QByteArray Package(qint64 eepromBytes)
{
    QByteArray flash(Data::FlashSize, '\0');
    for (qint64 i = 0; i < flash.size(); ++i)
        flash[i] = static_cast<char>((i * 11 + (i >> 9)) & 0xFF);
    QByteArray eeprom(eepromBytes, '\0');
    for (qint64 i = 0; i < eeprom.size(); ++i)
        eeprom[i] = static_cast<char>((i * 5 + 3) & 0xFF);
    return Firmware::BuildPackage(flash, eeprom);
}

// The boot loader holds the package's images: flash, then EEPROM with the CRC copies.
inline void ExpectPackage(const QByteArray& received, const QByteArray& package)
{
    const std::unique_ptr<Firmware::Images> images = Firmware::ImagesOfPackage(package);
    ASSERT_TRUE(images);
    ASSERT_EQ(received.size(), Data::FlashSize + Data::EepromSize);
    EXPECT_TRUE(received.first(Data::FlashSize) == package.first(Data::FlashSize));
    EXPECT_TRUE(received.sliced(Data::FlashSize)
                == QByteArray(reinterpret_cast<const char*>(images->eeprom.data()), Data::EepromSize));
}

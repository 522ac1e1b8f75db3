#pragma once
// Register 19, which the editions use differently: edition 2.1 blocks the sound notification
// (SoundBlock21.cpp), edition 1.04 sets its volume 0 to 5 (src/edition104/SoundVolume104.cpp).
// Positions are those of TeScrollBar2, whose range each edition's form gives.
#include <QString>

#include <cstdint>

// The bar's position for the value the panel holds: 0 is the loudest, 1 to 5 count down from
// level 5, 6 and above are off. A position past the bar's range is held at its end.
constexpr int SoundPosition(int value)
{
    return value == 0 ? 5 : value <= 5 ? 6 - value : 0;
}

// TeGroupBox3's caption for a position of the bar, from a read or while the thumb is dragged.
QString SoundCaption(int position);

// The value written to register 19 for a position of the bar.
std::uint16_t SoundValue(int position);

// TeGroupBox3's caption after the panel has echoed a write of register 19 (its low byte).
QString SoundEchoCaption(std::uint8_t echoed);

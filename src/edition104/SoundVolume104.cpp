// Edition 1.04's register 19: the sound-notification volume, level 0 (off) to 5 (loudest), held
// by the panel as 6 - level.
#include "SoundRegister.h"

namespace {

constexpr int Off = 6;

QString VolumeCaption(int level)
{
    if (level == 0)
        return QStringLiteral("  ГРОМКОСТЬ ЗВУК. ОПОВ. = ОТКЛ.  ");
    return QStringLiteral("  ГРОМКОСТЬ ЗВУК. ОПОВ. =   ") + QString::number(level) + QStringLiteral("  ");
}

} // namespace

QString SoundCaption(int position)
{
    return VolumeCaption(position);
}

std::uint16_t SoundValue(int position)
{
    return static_cast<std::uint16_t>(Off - position);
}

// The echo of this edition's writes (1 to 6) gives the levels 5 to 0; other values show as the
// level they stand for by the same rule, for what they are worth.
QString SoundEchoCaption(std::uint8_t echoed)
{
    return VolumeCaption(Off - echoed);
}

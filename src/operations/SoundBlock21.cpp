// Edition 2.1's register 19: the sound notification blocked (bar at 0, written 255) or not (bar at
// 1, written 0).
#include "ParamTexts.h"
#include "SoundRegister.h"

QString SoundCaption(int position)
{
    return SoundBlockCaption(position == 0);
}

std::uint16_t SoundValue(int position)
{
    return position == 0 ? 255 : 0;
}

QString SoundEchoCaption(std::uint8_t echoed)
{
    return SoundBlockCaption(echoed >= 6);
}

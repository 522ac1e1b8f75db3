#pragma once
#include <QString>

// text (UTF-8) blank-filled to width characters: how fixed-width texts are expected to look.
inline QString Filled(const char* text, int width)
{
    return QString::fromUtf8(text).leftJustified(width, u' ');
}

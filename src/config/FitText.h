#pragma once
#include <QString>

// text cut or blank-filled to exactly width characters: the shape of every fixed-width name,
// label and state text.
inline QString FitText(const QString& text, int width)
{
    return text.leftJustified(width, u' ', true);
}

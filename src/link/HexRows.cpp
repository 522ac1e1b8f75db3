/*
 * Lays a frame's bytes out as log rows, appending each byte's ByteToHex digits and a blank to a
 * row that starts with head or five blanks; n = 0 still gives one row, holding head alone.
 */
#include "HexRows.h"

#include "IntToStrZ.h"

QStringList HexRows(const QString& head, const std::uint8_t* bytes, int n, int perRow)
{
    const int r = n / perRow;
    const int rows = r == 0 ? 1 : r + 1;
    QStringList out;
    for (int row = 0; row < rows; ++row) {
        QString line = row == 0 ? head : QStringLiteral("     ");
        const int from = row * perRow;
        const int to = std::min(n, from + perRow);
        for (int i = from; i < to; ++i)
            line += ByteToHex(bytes[i]) + QLatin1Char(' ');
        out << line;
    }
    return out;
}

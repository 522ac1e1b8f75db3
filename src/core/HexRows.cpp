/*
 * Lays a frame's bytes out as log rows of hex, each row allocated at its final length and filled
 * in place from a digit table.
 */
#include "HexRows.h"

#include <algorithm>

QStringList HexRows(const QString& head, const std::uint8_t* bytes, int n, int perRow)
{
    // Written digit by digit: every request and reply goes through here.
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    const QString indent = QStringLiteral("     ");
    const int r = n / perRow;
    // n = 20, perRow = 8: r = 2, so rows of 8, 8 and 4 bytes; n = 16 also gives three rows, the
    // third holding the indent alone.
    const int rows = r == 0 ? 1 : r + 1;
    QStringList out;
    out.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QString& lead = row == 0 ? head : indent;
        const int from = row * perRow;
        const int to = std::min(n, from + perRow);
        // Exactly the lead plus three characters a byte, so the copy and the loop write every
        // uninitialised character.
        QString line(lead.size() + 3 * (to - from), Qt::Uninitialized);
        QChar* p = std::copy(lead.begin(), lead.end(), line.data());
        for (int i = from; i < to; ++i) {
            *p++ = QChar(Digits[bytes[i] >> 4]);
            *p++ = QChar(Digits[bytes[i] & 0x0F]);
            *p++ = QLatin1Char(' ');
        }
        out << line;
    }
    return out;
}

#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// The exchange log's rows of a frame: the first row starts with head, later rows with five
// blanks; every byte is two hex digits and a blank. With r = n / perRow: r = 0 gives one row,
// otherwise r full rows and a last row of the remaining n - perRow*r bytes (maybe none).
QStringList HexRows(const QString& head, const std::uint8_t* bytes, int n, int perRow);

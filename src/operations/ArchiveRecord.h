#pragma once
// One record of the panel's event archive, and the three ways it is shown: a row of the archive
// grid, a line of the archive text file and a line of the monitor log.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

struct ArchiveRecord {
    std::uint16_t source = 0; // < 512 a zone, 1000 the panel, 1001..1247 a network node
    std::uint8_t event = 0;   // the state before
    std::uint8_t state = 0;   // the state after; 0 is fire
    std::uint16_t metres = 0; // the distance that goes with the fire state
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0; // year - 2000

    static constexpr int Size = 12;
    // The 12 bytes as the panel stores them: the source low byte first, the distance high byte
    // first, like every other word of the panel.
    static ArchiveRecord From(const std::uint8_t* bytes);
};

// The grid's columns 1 to 6: source, state before, arrow, state after, time, date.
QStringList ArchiveGridCells(const ArchiveRecord& r);
// One line of the archive text file (79 characters when every number fits its width).
QString ArchiveFileLine(std::uint16_t serial, const ArchiveRecord& r);
// The four lines that open the archive text file, stamped with the PC's clock.
QStringList ArchiveFileHeader(const QDateTime& now);
// One line of the monitor log.
QString MonitorEventLine(const ArchiveRecord& r);

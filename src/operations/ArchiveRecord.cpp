/*
 * Turns the panel's 12-byte archive records into text in three layouts: grid cells, archive file
 * lines and monitor log lines. From unpacks the bytes into fields, and small helpers build the
 * source, the state after, the time and the date; the three public functions join these pieces
 * with their own spacing. The file line pads source and state to fixed widths so that its columns
 * line up.
 */
#include "ArchiveRecord.h"

#include "IntToStrZ.h"
#include "Texts.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr std::uint16_t PanelSource = 1000;
constexpr std::uint16_t LastNodeSource = 1247;
constexpr std::uint16_t ZoneSources = 512;
constexpr std::uint16_t FarthestMetres = 2000;
constexpr int SourceWidth = 9;
constexpr int StateWidth = 19;

// The source as ":0005", ":ПУЛЬТ", ":П001" or ":?".
QString SourceCore(std::uint16_t s)
{
    // Sources are split by range: 5 gives ":0005", 1000 gives ":ПУЛЬТ", 1003 gives ":П003", and
    // anything else, such as 600 or 1300, gives ":?".
    if (s < ZoneSources)
        return QStringLiteral(":") + IntToStrZ(s, 4);
    if (s == PanelSource)
        return QStringLiteral(":ПУЛЬТ");
    if (s > PanelSource && s <= LastNodeSource)
        return QStringLiteral(":П") + IntToStrZ(static_cast<std::uint16_t>(s - PanelSource), 3);
    return QStringLiteral(":?");
}

QString SourceField(std::uint16_t s)
{
    // Padded to 9 characters so that the event text starts in the same column on every line.
    return SourceCore(s).leftJustified(SourceWidth);
}

QString SourceCell(std::uint16_t s)
{
    const QString core = SourceCore(s);
    // ":?" is padded to the five characters of ":0005", keeping grid cells the same width; a blank
    // leads every cell.
    return QLatin1Char(' ') + (core == QStringLiteral(":?") ? QStringLiteral(":?   ") : core);
}

// The state after, with the distance of a fire where the panel measured one.
QString StateAfter(const ArchiveRecord& r)
{
    // A fire (state 0) shows its distance only up to 2000 m: metres 150 gives "ПОЖАР  L= 0150м",
    // while a larger value falls back to StateText(0).
    if (r.state == 0 && r.metres <= FarthestMetres)
        return QStringLiteral("ПОЖАР  L= ") + IntToStrZ(r.metres, 4) + QStringLiteral("м");
    return StateText(r.state);
}

// A number below 10 as a blank and its digit, else two digits or more.
QString BlankPadded(std::uint8_t v)
{
    // Hour and day 7 give " 7" and 12 gives "12", so single digits still fill two places.
    return v >= 10 ? IntToStrZ(v, 2) : QLatin1Char(' ') + IntToStrZ(v, 1);
}

QString TimeText(const ArchiveRecord& r)
{
    return BlankPadded(r.hour) + QLatin1Char(':') + IntToStrZ(r.minute, 2) + QLatin1Char(':') + IntToStrZ(r.second, 2);
}

QString DateText(const ArchiveRecord& r)
{
    // The stored year counts from 2000, and ".20" is put in front of its two digits.
    return BlankPadded(r.day) + QLatin1Char('.') + IntToStrZ(r.month, 2) + QStringLiteral(".20") + IntToStrZ(r.year, 2);
}

// The system's long time format, without the time zone that Qt's long format adds.
QString LongTime(const QLocale& locale, const QTime& time)
{
    // Removes each run of 't' (the zone) together with the whitespace before it, so "HH:mm:ss t"
    // becomes "HH:mm:ss"; trimmed drops what is left at the ends.
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    return locale.toString(time, locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed());
}

} // namespace

ArchiveRecord ArchiveRecord::From(const std::uint8_t* b)
{
    // Byte order differs within the record: bytes 05 00 give source 5 (low byte first), while
    // bytes 01 2C give metres 300 (high byte first).
    return ArchiveRecord{static_cast<std::uint16_t>(b[0] | b[1] << 8),
                         b[2],
                         b[3],
                         static_cast<std::uint16_t>(b[4] << 8 | b[5]),
                         b[6],
                         b[7],
                         b[8],
                         b[9],
                         b[10],
                         b[11]};
}

QStringList ArchiveGridCells(const ArchiveRecord& r)
{
    return {SourceCell(r.source),  QStringLiteral("  ") + EventText(r.event),
            QStringLiteral("-->"), QStringLiteral("  ") + StateAfter(r),
            TimeText(r),           DateText(r)};
}

QString ArchiveFileLine(std::uint16_t serial, const ArchiveRecord& r)
{
    // Number, source, state before, arrow and state after are laid out at fixed widths, followed
    // by time and date, as in the header built below.
    return IntToStrZ(serial, 4) + QStringLiteral("    ") + SourceField(r.source) + EventText(r.event)
           + QStringLiteral("--> ") + StateAfter(r).leftJustified(StateWidth) + TimeText(r) + QStringLiteral("    ")
           + DateText(r);
}

QStringList ArchiveFileHeader(const QDateTime& now)
{
    const QLocale locale = QLocale::system();
    return {QStringLiteral("АРХИВ ПРИБОРА <КРИНТ-ЗУЛ>; ДАТА СНЯТИЯ ДАННЫХ -> ") + LongTime(locale, now.time())
                + QLatin1Char(' ') + locale.toString(now.date(), QLocale::ShortFormat),
            QStringLiteral(" "),
            QStringLiteral("  №      ЗОНА") + QString(45, QLatin1Char(' ')) + QStringLiteral("ВРЕМЯ")
                + QString(6, QLatin1Char(' ')) + QStringLiteral("ДАТА"),
            QStringLiteral(" ")};
}

QString MonitorEventLine(const ArchiveRecord& r)
{
    return TimeText(r) + QStringLiteral("  ") + DateText(r) + QStringLiteral("   ") + SourceField(r.source)
           + EventText(r.event) + QStringLiteral("--> ") + StateAfter(r);
}

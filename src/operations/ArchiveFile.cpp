/*
 * Holds at most one archive text file at a time in the shared ArchiveFile pointer: creating opens
 * it, each write sends a batch of lines as Windows-1251 with CR LF and flushes it, and finishing
 * flushes, closes and releases it. Each routine returns the device's error text on failure and an
 * empty text on success.
 */
#include "ArchiveFile.h"

#include "Data.h"

#include <QDate>
#include <QLocale>
#include <QStringEncoder>

using namespace Data;

QString CreateArchiveFile(const QString& path)
{
    CloseArchiveFile();
    auto file = std::make_unique<QFile>(path);
    // The new file is stored in ArchiveFile only once it has opened, so a failed open leaves it
    // unheld.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file->errorString();
    ArchiveFile = std::move(file);
    return {};
}

QString WriteArchiveLines(const QStringList& lines)
{
    if (!ArchiveFile)
        return QStringLiteral("no file");
    QStringEncoder encode("windows-1251");
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += encode(line + QStringLiteral("\r\n"));
    if (ArchiveFile->write(bytes) != bytes.size() || !ArchiveFile->flush())
        return ArchiveFile->errorString();
    return {};
}

QString FinishArchiveFile()
{
    if (!ArchiveFile)
        return {};
    const bool flushed = ArchiveFile->flush();
    ArchiveFile->close();
    // Checked after close, so a failure while closing is reported too; the pointer is released
    // either way.
    const QString reason =
        !flushed || ArchiveFile->error() != QFileDevice::NoError ? ArchiveFile->errorString() : QString();
    ArchiveFile.reset();
    return reason;
}

QString DefaultArchiveFileName(const QDate& today)
{
    return QStringLiteral("file_")
           + QLocale::system().toString(today, QLocale::ShortFormat).replace(QLatin1Char('/'), QLatin1Char('.'))
           + QStringLiteral(".txt");
}

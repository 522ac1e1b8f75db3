#pragma once
// What the archive page and the archive jobs share.
#include <QString>
#include <QStringList>

inline const QString ReadingArchiveLine = QStringLiteral("   : чтение архива событий...");

// The log line of a file that failed, with the system's reason.
inline QString FileErrorLine(const QString& reason)
{
    return QStringLiteral("   : ERROR - ") + reason;
}

// Closes the archive text file: lines when that went well, else the file's error line.
QStringList ClosedArchiveFile(const QStringList& lines);

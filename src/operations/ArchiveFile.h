#pragma once
// The archive text file: Windows-1251 text, each line ended by CR LF. Each routine returns the
// system's reason when the file fails, or an empty text.
#include <QDate>
#include <QString>
#include <QStringList>

// Creates (or empties) the file at path as the download's file.
QString CreateArchiveFile(const QString& path);
// Writes the lines and hands them to the system, so that what is written survives a later failure.
QString WriteArchiveLines(const QStringList& lines);
// Closes the file, keeping what was written; nothing to do when none is open.
QString FinishArchiveFile();
// The file name the download proposes: "file_" and the date, without characters a file name
// cannot hold.
QString DefaultArchiveFileName(const QDate& today);

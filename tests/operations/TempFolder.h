#pragma once
// A folder of a test's own files, gone with the test.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TempFolder {
public:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Writes bytes as the file `name` in the folder; returns its path.
    QString Put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }
    // A file's bytes; none when it cannot be read.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

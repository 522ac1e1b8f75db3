#include "FileDialog.h"
#include "FileDialogSeam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {
// "bin файлы|*.bin|hex файлы|*.hex" -> {"bin файлы (*.bin)", "hex файлы (*.hex)"}
QStringList QtFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                   + QLatin1Char(')');
    return out;
}
} // namespace

bool FileDialog::Execute(QWidget* parent)
{
    QString chosen;
    if (FileDialogSeam::AnswerHook) {
        chosen = FileDialogSeam::AnswerHook(*this);
    } else {
        QFileDialog dialog(parent, Title, InitialDir);
        dialog.setAcceptMode(kind_ == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(kind_ == Kind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setDefaultSuffix(DefaultSuffix);
        // A desktop's own save dialog asks about replacing the name as typed, and Qt adds the
        // suffix only afterwards; Qt's dialog adds it first and asks about the file it returns.
        if (kind_ == Kind::Save && !DefaultSuffix.isEmpty())
            dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList filters = QtFilters(Filter);
        dialog.setNameFilters(filters);
        if (FilterIndex >= 1 && FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[FilterIndex - 1]);
        if (!FileName.isEmpty())
            dialog.selectFile(FileName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

QString FileDialog::WritableOrHome(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() ? folder : QDir::homePath();
}

QString FileDialog::StartFolder()
{
    return WritableOrHome(QCoreApplication::applicationDirPath());
}

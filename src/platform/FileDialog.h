#pragma once
// An open or save dialog that keeps its settings between uses, as a form's dialog component
// does, behind a seam that tests can answer (FileDialogSeam.h).
#include <QString>
#include <QWidget>

class FileDialog {
public:
    enum class Kind { Open, Save };
    explicit FileDialog(Kind kind) : kind_(kind) {}

    QString Title;
    QString Filter;      // "text|*.ext|text|*.ext"
    int FilterIndex = 1; // 1-based
    QString FileName;
    QString InitialDir;
    // Added by the dialog to a name without an extension, before it asks whether to replace an
    // existing file, so that the question is about the file that will be written.
    QString DefaultSuffix;

    // Shows the dialog; true with FileName set when the user chose a file.
    bool Execute(QWidget* parent);

    Kind GetKind() const { return kind_; }

    // Where the program's dialogs open: the program's own folder, or the user's home folder where
    // the program's folder is not the user's to write into (an installed program).
    static QString StartFolder();
    // folder when the user may write there, else the user's home folder.
    static QString WritableOrHome(const QString& folder);

private:
    Kind kind_;
};

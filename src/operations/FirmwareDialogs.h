#pragma once
// What the Tools menu's firmware commands share: their file dialog and how they say an outcome.
#include <QString>
#include <QStringList>

class TForm1;

// The open dialog, set up for one of the commands' files; true once the user has chosen one.
bool ChooseHexFile(TForm1& form, const QString& title, const QString& prompt);

// A command's outcome in the exchange log, brought back in place of the job pane.
void Say(TForm1& form, const QStringList& lines);

QString ErrorLine(const QString& why);

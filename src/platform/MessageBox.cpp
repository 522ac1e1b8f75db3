#include "MessageBox.h"

#include <QMessageBox>

bool MessageBox::AskYesNo(QWidget* parent, const QString& text)
{
    if (AnswerHook)
        return AnswerHook(text);
    return QMessageBox::warning(parent, QString(), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

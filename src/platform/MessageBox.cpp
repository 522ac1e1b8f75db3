/*
 * Asks through the seam's hook when one is set, otherwise through a modal warning box.
 */
#include "MessageBox.h"
#include "MessageBoxSeam.h"

#include <QMessageBox>

bool MessageBox::AskYesNo(QWidget* parent, const QString& text, bool defaultNo)
{
    if (MessageBoxSeam::AnswerHook)
        return MessageBoxSeam::AnswerHook(text);
    // NoButton lets the box choose its own default button.
    const auto byDefault = defaultNo ? QMessageBox::No : QMessageBox::NoButton;
    return QMessageBox::warning(parent, QString(), text, QMessageBox::Yes | QMessageBox::No, byDefault)
           == QMessageBox::Yes;
}

#pragma once
// The program's one Yes/No question, behind a seam that tests can answer (MessageBoxSeam.h).
#include <QString>
#include <QWidget>

namespace MessageBox {

// A modal warning box with Yes and No; true on Yes. Timers keep firing while it is open.
// defaultNo: Enter answers No, for a question whose Yes is the risky answer.
bool AskYesNo(QWidget* parent, const QString& text, bool defaultNo = false);

} // namespace MessageBox

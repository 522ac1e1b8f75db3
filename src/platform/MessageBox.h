#pragma once
// The program's one Yes/No question, behind a seam that tests can answer.
#include <QString>
#include <QWidget>

#include <functional>

namespace MessageBox {

// When set, answers in place of the modal box (tests).
inline std::function<bool(const QString& text)> AnswerHook;

// A modal warning box with Yes and No; true on Yes. Timers keep firing while it is open.
// defaultNo: Enter answers No, for a question whose Yes is the risky answer.
bool AskYesNo(QWidget* parent, const QString& text, bool defaultNo = false);

} // namespace MessageBox

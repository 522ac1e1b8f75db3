#pragma once
// The file dialogs' seam: tests answer a dialog here in place of the user.
#include "FileDialog.h"

#include <QString>

#include <functional>

namespace FileDialogSeam {
// When set, answers in place of the dialog: returns the chosen path, or empty for a cancel.
inline std::function<QString(const FileDialog&)> AnswerHook;
} // namespace FileDialogSeam

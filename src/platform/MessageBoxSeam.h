#pragma once
// The Yes/No question's seam: tests answer the question here in place of the user.
#include <QString>

#include <functional>

namespace MessageBoxSeam {
// When set, answers in place of the modal box: true for Yes.
inline std::function<bool(const QString& text)> AnswerHook;
} // namespace MessageBoxSeam

#pragma once
// A progress bar that takes any position: values outside its range are held at the nearer end.
#include <QProgressBar>

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
    void SetPosition(int value) { setValue(qBound(minimum(), value, maximum())); }
};

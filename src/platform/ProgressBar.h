#pragma once
// A progress bar that takes any position: values outside its range are held at the nearer end.
#include <QProgressBar>

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
    // The bar is painted with the window's next frame, not at once: a job moves it on every
    // request, and an immediate repaint there would hold up the exchange.
    void SetPosition(int value)
    {
        const bool updates = updatesEnabled();
        setUpdatesEnabled(false);
        setValue(qBound(minimum(), value, maximum()));
        setUpdatesEnabled(updates);
    }
};

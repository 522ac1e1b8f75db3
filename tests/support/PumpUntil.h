#pragma once
// Runs the Qt event loop (real time) until done() holds or limitMs has passed; returns done().
// For tests on the real serial backend: they wait for an outcome, never assert how long it took.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

inline bool PumpUntil(const std::function<bool()>& done, int limitMs)
{
    QTimer wake; // the loop waits for events; this one makes sure done() is looked at often
    wake.start(5);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

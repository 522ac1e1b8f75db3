#pragma once
// What the benchmarks against panel-sim share: moments on the steady clock, and the window on
// the real serial backend with the program's wiring, its questions answered No and counted.
#include "Data.h"
#include "FormSetup.h"
#include "MessageBox.h"
#include "SerialBackend.h"
#include "TForm1.h"
#include "Wiring.h"

#include <chrono>
#include <memory>

using Moment = std::chrono::steady_clock::time_point;

inline Moment Now()
{
    return std::chrono::steady_clock::now();
}

inline double MsBetween(Moment from, Moment to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A time at 10 bits a byte on a line at baud; 0 for an unpaced line.
inline double LineMs(double bytes, int baud)
{
    return baud > 0 ? bytes * 10 * 1000.0 / baud : 0;
}

// The program's window as it runs for the engineer; a question it asks (it should ask none
// while a benchmark runs) is answered No and counted in `asked`.
struct BenchWindow {
    explicit BenchWindow(int* asked)
    {
        Data::Init();
        MessageBox::AnswerHook = [asked](const QString&) { return ++*asked, false; };
        form = std::make_unique<TForm1>(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
        WireProgram(*form);
    }
    ~BenchWindow()
    {
        form.reset();
        MessageBox::AnswerHook = nullptr;
    }

    QtClock clock;
    std::unique_ptr<TForm1> form;
};

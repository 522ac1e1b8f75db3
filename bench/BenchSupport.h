#pragma once
// What the benchmarks against panel-sim share: moments on the steady clock, a failure that is
// said and fails the run, and the window on the real serial backend with the program's wiring,
// its questions answered No and counted.
#include "Data.h"
#include "FormSetup.h"
#include "MessageBoxSeam.h"
#include "SerialBackend.h"
#include "TForm1.h"
#include "Wiring.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

// Set once any run failed; the benchmark program then exits with 1.
inline bool BenchFailed = false;

// A job that did not end in its success line gives no figure: the run stops, says why on the
// error output and in the benchmark's table, and the program fails.
inline void Fail(benchmark::State& state, const QString& why)
{
    BenchFailed = true;
    std::fprintf(stderr, "kzul_bench: %s\n", qUtf8Printable(why));
    state.SkipWithError(qUtf8Printable(why));
}

// The serial backend, counting what goes out (the size of the last frame and all bytes) and the
// time the port takes to open and close.
class CountingLine final : public PortBackend {
public:
    CountingLine()
    {
        line_.OnBytes = [this](const QByteArray& data) { OnBytes(data); };
        line_.OnLost = [this](const QString& why) { OnLost(why); };
        line_.OnWriteFailed = [this](const QString& why) { OnWriteFailed(why); };
    }
    bool Open(const QString& name, int baud, QString* why) override
    {
        const Moment from = Now();
        const bool opened = line_.Open(name, baud, why);
        portMs += MsBetween(from, Now());
        opens += opened;
        return opened;
    }
    void Close() override
    {
        const Moment from = Now();
        line_.Close();
        portMs += MsBetween(from, Now());
    }
    bool IsOpen() const override { return line_.IsOpen(); }
    bool Write(const QByteArray& frame, QString* why) override
    {
        lastFrame = static_cast<int>(frame.size());
        written += frame.size();
        return line_.Write(frame, why);
    }
    int WriteTimeMs(int bytes) const override { return line_.WriteTimeMs(bytes); }
    bool SetBaudRate(int baud, QString* why) override { return line_.SetBaudRate(baud, why); }
    void ClearInput() override { line_.ClearInput(); }

    int lastFrame = 0;
    qint64 written = 0;
    double portMs = 0; // opening and closing the port
    int opens = 0;

private:
    SerialBackend line_;
};

// The program's window as the engineer has it, shown unless told otherwise; a question it asks
// (it should ask none while a benchmark runs) is answered No and counted in `asked`.
struct BenchWindow {
    explicit BenchWindow(int* asked, bool shown = true)
    {
        Data::Init();
        MessageBoxSeam::AnswerHook = [asked](const QString&) { return ++*asked, false; };
        auto counting = std::make_unique<CountingLine>();
        line = counting.get();
        form = std::make_unique<TForm1>(clock, std::move(counting), SetupEditionForm);
        WireProgram(*form);
        if (shown)
            form->show();
    }
    ~BenchWindow()
    {
        form.reset();
        MessageBoxSeam::AnswerHook = nullptr;
    }

    QtClock clock;
    CountingLine* line = nullptr;
    std::unique_ptr<TForm1> form;
};

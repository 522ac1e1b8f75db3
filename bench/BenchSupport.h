#pragma once
// What the benchmarks against panel-sim share: moments on the steady clock, and the window on
// the real serial backend with the program's wiring, its questions answered No and counted.
#include "Data.h"
#include "FormSetup.h"
#include "MessageBox.h"
#include "SerialBackend.h"
#include "TForm1.h"
#include "Wiring.h"
#include "MessageBoxSeam.h"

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

// The serial backend, counting what goes out: the size of the last frame and all bytes.
class CountingLine final : public PortBackend {
public:
    CountingLine()
    {
        line_.OnBytes = [this](const QByteArray& data) { OnBytes(data); };
        line_.OnLost = [this](const QString& why) { OnLost(why); };
        line_.OnWriteFailed = [this](const QString& why) { OnWriteFailed(why); };
    }
    bool Open(const QString& name, int baud, QString* why) override { return line_.Open(name, baud, why); }
    void Close() override { line_.Close(); }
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

private:
    SerialBackend line_;
};

// The program's window as the engineer has it, shown; a question it asks (it should ask none
// while a benchmark runs) is answered No and counted in `asked`.
struct BenchWindow {
    explicit BenchWindow(int* asked)
    {
        Data::Init();
        MessageBoxSeam::AnswerHook = [asked](const QString&) { return ++*asked, false; };
        auto counting = std::make_unique<CountingLine>();
        line = counting.get();
        form = std::make_unique<TForm1>(clock, std::move(counting), SetupEditionForm);
        WireProgram(*form);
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

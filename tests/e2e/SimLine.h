#pragma once
// The program's window on the real serial backend and the Qt clock, talking to panel-sim on a
// pseudo-terminal. Tests pump the event loop until a condition holds or a generous limit passes;
// they never assert how long anything took.
#include "PrintQString.h"
#include "PumpUntil.h"
#include "SimProcess.h"
#include "TForm1.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The requests the panel's line carried, in hex, from panel-sim's frame log (--log) at path.
QStringList FrameLogRequests(const QString& path);

class SimLineTest : public ::testing::Test {
protected:
    static constexpr int kLimitMs = 5000;

    // Starts the simulator with args and the window on the simulator's terminal.
    void Start(std::vector<std::string> args);
    void TearDown() override;

    // Waits for the result line that closes the exchange under way.
    bool AwaitResult();
    QStringList Log() const { return form->TeMemo1->Lines(); }

    std::unique_ptr<SimProcess> sim;
    QtClock clock;
    std::unique_ptr<TForm1> form;
};

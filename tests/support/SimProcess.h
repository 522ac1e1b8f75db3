#pragma once
// The panel-sim executable as a child process of a test: started with its arguments, stopped
// (SIGKILL if need be) and reaped on every path out of the test, and killed by the system when
// the test process itself dies.
#include <csignal>
#include <string>
#include <vector>

#include <sys/types.h>

class SimProcess {
public:
    // Generous bound for a loaded machine; a healthy start or stop takes milliseconds.
    static constexpr int kPatienceMs = 10'000;

    explicit SimProcess(std::vector<std::string> args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The first line of its output (the terminal's path), "" when none came.
    std::string FirstLine();
    // Sends signal (none when 0) and returns the exit status, 128 + signal when a signal ended
    // it, -1 when it did not end.
    int Exit(int signal = SIGTERM);

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

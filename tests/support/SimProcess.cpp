/*
 * Runs panel-sim as a child process through fork and execv, with its standard output on a pipe.
 * FirstLine reads that pipe a byte at a time. Exit sends a signal and reaps the child, setting
 * pid_ to -1. The destructor kills and reaps any child not yet reaped, then closes the pipe.
 */
#include "SimProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

SimProcess::SimProcess(std::vector<std::string> args)
{
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the executed program. dup2 makes a copy without that
    // flag, so standard output survives execv.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    args.insert(args.begin(), PANEL_SIM_PATH);
    std::vector<char*> argv;
    // argv points into args, which lives until execv replaces the child.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test that crashes must not leave the simulator holding the test runner's output.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would never come, so the
        // child leaves at once.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(PANEL_SIM_PATH, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    stdout_ = out[0];
}

SimProcess::~SimProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0)
        ::close(stdout_);
}

std::string SimProcess::FirstLine()
{
    std::string line;
    char c = 0;
    for (;;) {
        pollfd ready{stdout_, POLLIN, 0};
        // Reading stops at a newline, which is not kept, or at end of file, an error, or
        // kPatienceMs of silence.
        if (::poll(&ready, 1, kPatienceMs) <= 0 || ::read(stdout_, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

int SimProcess::Exit(int signal)
{
    if (signal != 0)
        ::kill(pid_, signal);
    // The loop checks every 10 ms for about kPatienceMs in all. Setting pid_ to -1 once the child
    // is reaped keeps the destructor from signalling a reused id.
    for (int waited = 0; waited < kPatienceMs; waited += 10) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // For example, a child ended by SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        ::usleep(10'000);
    }
    return -1;
}

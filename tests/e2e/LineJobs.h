#pragma once
// Every kind of job, started by its own command against panel-sim on a pseudo-terminal, with
// what it must end with: the bytes a fault-free run gives, or its own give-up lines.
#include "SimLine.h"

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

class LineJobTest;

struct LineJob {
    const char* name;
    std::function<std::vector<std::string>(LineJobTest&)> panel; // the panel's arguments
    std::function<void(LineJobTest&)> start;                     // the engineer's command
    // What the ended job came out with (the port's name left out), compared with a fault-free run.
    std::function<QStringList(LineJobTest&)> result;
    // The log's last lines when the job gave up (or a single command failed plainly).
    std::vector<QStringList> gaveUp;
    int watchMs = 0;          // a job that runs until stopped: stopped after this long
    int replyTimeoutMs = 350; // of its requests at the line's speed (57600 baud)
};

const std::vector<LineJob>& LineJobs();

class LineJobTest : public SimLineTest {
protected:
    void TearDown() override;

    // Starts the panel (its arguments, then extra, its frames logged), the window on it, and the
    // job. With throughLink the window opens the panel's terminal by a name of the test's own,
    // which Unplug() takes away: another test's terminal that gets the freed number is never
    // reached by it.
    void Launch(const LineJob& job, std::vector<std::string> extra, bool throughLink = false);
    // The panel's terminal gone for good, as an adapter pulled out.
    void Unplug();
    // Waits until the job has ended (a watched job: stopped after its time); false when it never
    // ends.
    bool AwaitEnd(const LineJob& job);
    // The panel's frame log lines that contain text.
    int FrameLogLines(const char* text) const;

public:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A file the stopped panel has written.
    QByteArray StopPanelAndRead(const char* dump);
    // The log with the port's name left out.
    QStringList LogLines() const;
    TForm1& Form() { return *form; }

    QTemporaryDir dir;
};

/*
 * Holds every registered job in one function-local vector and answers each lookup by state by
 * scanning all jobs' steps in registration order, so with a state registered twice the earlier job
 * wins. Register warns on a repeated state yet still appends the job; Replace first strips the new
 * job's states from the others; WiringFaults checks this table against the dispatch table. The
 * lookups return pointers into the vector, so a later Register or Replace can invalidate them.
 */
#include "Jobs.h"

#include "Dispatch.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {
std::vector<Jobs::Job>& Table()
{
    static std::vector<Jobs::Job> jobs;
    return jobs;
}
} // namespace

void Jobs::Register(Job job)
{
    // Checked against earlier jobs only: a state repeated inside this job is left to WiringFaults.
    for (const Step& step : job.steps)
        if (StepOf(step.state))
            std::fprintf(stderr, "kzul: job state %d registered twice: the first is kept\n", step.state);
    Table().push_back(std::move(job));
}

void Jobs::Replace(Job job)
{
    auto& table = Table();
    // A job with states 16..19, replaced for state 17, keeps 16, 18 and 19; jobs left with no
    // steps are dropped next.
    for (const Step& step : job.steps)
        for (Job& old : table)
            std::erase_if(old.steps, [&](const Step& s) { return s.state == step.state; });
    std::erase_if(table, [](const Job& j) { return j.steps.empty(); });
    table.push_back(std::move(job));
}

QStringList Jobs::WiringFaults()
{
    QStringList faults;
    std::set<std::uint8_t> states;
    for (const Job& job : Table()) {
        for (const Step& step : job.steps) {
            // The insert fails the second time a state is seen.
            if (!states.insert(step.state).second)
                faults << QStringLiteral("job state %1 registered twice").arg(step.state);
            // The boot loader's acknowledgement is taken before dispatch.
            if (step.awaited != Awaited::BootAck && !Dispatch::Handles(step.awaited))
                faults << QStringLiteral("job state %1 awaits reply code %2, which no handler takes")
                              .arg(step.state)
                              .arg(step.awaited);
        }
    }
    for (const auto& [function, pending] : Dispatch::Duplicates())
        faults << QStringLiteral("reply %1 with code %2 registered twice")
                      .arg(function, 2, 16, QLatin1Char('0'))
                      .arg(pending);
    return faults;
}

void Jobs::Clear()
{
    Table().clear();
}

const Jobs::Job* Jobs::JobOf(std::uint8_t state)
{
    for (const Job& job : Table())
        for (const Step& step : job.steps)
            if (step.state == state)
                return &job;
    return nullptr;
}

const Jobs::Step* Jobs::StepOf(std::uint8_t state)
{
    for (const Job& job : Table())
        for (const Step& step : job.steps)
            if (step.state == state)
                return &step;
    return nullptr;
}

const Jobs::Job* Jobs::JobOfKind(std::uint8_t kind)
{
    const auto& table = Table();
    // A kind may match either field, and the first such job is taken.
    const auto it = std::find_if(table.begin(), table.end(),
                                 [kind](const Job& j) { return j.kind == kind || j.timeoutKind == kind; });
    return it == table.end() ? nullptr : &*it;
}

std::uint8_t Jobs::AwaitedOf(std::uint8_t state)
{
    const Step* step = StepOf(state);
    return step ? step->awaited : Awaited::None;
}

int Jobs::ErrorKindOf(std::uint8_t state, bool timeout)
{
    const Job* job = JobOf(state);
    if (!job)
        return -1;
    return timeout ? job->timeoutKind : job->kind;
}

bool Jobs::Counted(std::uint8_t state)
{
    const Job* job = JobOf(state);
    return job && job->giveUp.limit > 0;
}

int Jobs::PaceOf(std::uint8_t state)
{
    const Job* job = JobOf(state);
    return job ? job->paceMs : 0;
}

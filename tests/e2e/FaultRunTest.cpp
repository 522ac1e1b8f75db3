// Every job against a panel that now and then drops, spoils, cuts short, delays past the time-out,
// refuses its reply, sends it from another bus address or sends it twice (its copy at once behind
// it, or just ahead of the next reply: two answers in one reply's time; about one reply in eight
// is spoilt, drawn from a seed), through a line that gives, seed by seed, none or one of the stray
// byte runs of a converter behind every reply and every copy (ConverterTails.h, seed 1 none), and
// on two seeds in every four through a USB converter's packets, which also splits every other reply that
// a copy goes ahead of right after its address. The job ends with exactly what a fault-free run
// on a clean line gives, or gives up with its own lines; it never hangs and never takes a wrong
// result for a good one. A late reply comes half a time-out after its request's time-out: within
// the quiet the line is given after a failure. (An answer later still cannot be told from the
// answer to the request after it: a read's reply does not name what it answers.)
// KZUL_FAULT_SEEDS (when the tests are listed) sets the seeds per job; scripts/fault-run.sh runs
// many.
#include "ConverterTails.h"
#include "LineJobs.h"

#include "Data.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace {

int Seeds()
{
    const char* seeds = std::getenv("KZUL_FAULT_SEEDS");
    return seeds ? std::max(1, std::atoi(seeds)) : 2;
}

class FaultRun : public LineJobTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(FaultRun, EndsWithTheFaultFreeResultOrGivesUp)
{
    const LineJob& job = LineJobs()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const std::string seed = std::to_string(std::get<1>(GetParam()));
    const std::vector<std::string>& tails = ConverterTails();
    const std::string& tail = tails[static_cast<std::size_t>(std::get<1>(GetParam()) - 1) % tails.size()];

    ASSERT_NO_FATAL_FAILURE(Launch(job, {}));
    ASSERT_TRUE(AwaitEnd(job)) << "the fault-free run never ended";
    const QStringList expected = job.result(*this);
    TearDown();

    std::vector<std::string> faults = TailArgs(tail);
    // Two seeds in every four (2, 3, 6, 7 ...), so that each tail runs with and without packets.
    const bool packets = std::get<1>(GetParam()) / 2 % 2 == 1;
    // A latency timer set below the usual 16 ms, so that a split answer's rest comes well within
    // the program's wait for it also on a loaded machine.
    if (packets)
        faults.insert(faults.end(), {"--packets", "10"});
    faults.insert(faults.end(), {"--seed", seed, "--drop", "0.02", "--bad-crc", "0.02", "--truncate", "0.02", "--delay",
                                 "0.02", "--delay-ms", std::to_string(job.replyTimeoutMs * 3 / 2), "--exception",
                                 "0.02", "--foreign", "0.02", "--duplicate", "0.02"});
    ASSERT_NO_FATAL_FAILURE(Launch(job, faults));
    ASSERT_TRUE(AwaitEnd(job)) << "never ended:\n" << LogLines().join(u'\n').toStdString();
    const int injected = FrameLogLines("fault: ");
    const QStringList log = LogLines();
    const QStringList result = job.result(*this);
    const char* outcome = "wrong";
    if (result == expected)
        outcome = "exact";
    for (const QStringList& lines : job.gaveUp)
        if (result != expected && log.mid(log.size() - lines.size()) == lines)
            outcome = "gave up";
    std::printf("fault-run %s seed %s: %s, %d faults injected, %s%s\n", job.name, seed.c_str(), outcome, injected,
                TailName(tail).c_str(), packets ? ", packets" : "");
    EXPECT_STRNE(outcome, "wrong") << "got:\n"
                                   << result.join(u'\n').toStdString() << "\nfault-free:\n"
                                   << expected.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Jobs, FaultRun,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(LineJobs().size())),
                                            ::testing::Range(1, Seeds() + 1)),
                         [](const ::testing::TestParamInfo<FaultRun::ParamType>& info) {
                             return std::string(LineJobs()[static_cast<std::size_t>(std::get<0>(info.param))].name)
                                    + "_seed" + std::to_string(std::get<1>(info.param));
                         });

} // namespace

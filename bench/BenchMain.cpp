// The benchmarks' entry: a QApplication for the window, then every registered benchmark. A run
// that failed (see Fail) makes the program exit with 1.
#include "BenchSupport.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return BenchFailed ? 1 : 0;
}

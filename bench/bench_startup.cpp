// Start-up of the real program on a large data set: the time from starting the process to its
// first painted frame, measured alternately with a minimal Qt window in the same run.
//
// The data set (10 000 dishes with 5 compositions lines each, 5000 stored requisitions of 10
// lines) is written next to a link of the program, so the program uses that folder as a
// portable installation. The probes are the program's own main and a minimal window, each
// linked with firstframe.cpp. Each iteration starts both once; the ratio compares the medians.
// Offscreen unless QT_QPA_PLATFORM says otherwise (e.g. xcb under Xvfb).

#include "data/datafile.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <unistd.h>

using namespace pavrel;

namespace {

constexpr int kTypes = 100;
constexpr int kDishesPerType = 100;
constexpr int kRequisitions = 5000;

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A hard link keeps the program's own folder the data folder; a copy when linking fails.
bool placeProgram(const QString& from, const QString& to)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::permissions(from));
}

struct DataSet
{
    QTemporaryDir dir{QCoreApplication::applicationDirPath() + QStringLiteral("/startup-XXXXXX")};
    QString program;
    QString minimal;
    qint64 mainBytes = 0;
    qint64 historyBytes = 0;

    DataSet()
    {
        const QString here = QCoreApplication::applicationDirPath();
        program = dir.filePath(QStringLiteral("bench_startup_program"));
        minimal = here + QStringLiteral("/bench_startup_minimal");
        if (!dir.isValid() || !placeProgram(here + QStringLiteral("/bench_startup_program"), program))
            qFatal("cannot place the program beside the data set");

        AppData data;
        data.setProgramDir(dir.path());
        data.cfg.ShowWelcomePage = false;
        data.cfg.RibbonPageIndex = 0;
        data.cfg.CheckUpdates = false;
        data.catalogue.editEdIzmList() = {
            {1, QStringLiteral("г")}, {2, QStringLiteral("мл")}, {3, QStringLiteral("шт")}};
        data.catalogue.editTipList() = sample::catalogue(kTypes, kDishesPerType, 5, 2024);
        data.history.editMtyList() = sample::history(kRequisitions, 10, 2025);
        ScriptedUi ui;
        FixedTexts texts;
        const QByteArray mainBlock = buildMainBlock(data);
        const QByteArray historyBlock = buildHistoryBlock(data.history.editMtyList(), kRequisitions + 1);
        if (WriteDataFile(data.dataPath(kMainDataFile), mainBlock, false, ui, texts) != WriteResult::Written ||
            WriteDataFile(data.dataPath(kHistoryFile), historyBlock, false, ui, texts) != WriteResult::Written)
            qFatal("cannot write the data set");
        QDir(dir.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mainBytes = mainBlock.size();
        historyBytes = historyBlock.size();
    }
};

struct StartUp
{
    double wallMs = 0; // from starting the process to its first frame
    double cpuMs = 0;  // the CPU time the process had used by then (less noisy on a busy machine)
};

StartUp startUp(const QString& program, const QString& workingDir)
{
    QProcess p;
    p.setProgram(program);
    p.setWorkingDirectory(workingDir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A lock folder of its own: a copy of the program running elsewhere must not stop this one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), workingDir + QStringLiteral("/run"));
    p.setProcessEnvironment(env);
    const qint64 start = nowNs();
    p.start();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("%s did not show a frame", qPrintable(program));
    const QByteArray out = p.readAllStandardOutput();
    const qsizetype at = out.indexOf("first-frame ");
    if (at < 0)
        qFatal("%s printed no first frame", qPrintable(program));
    const QList<QByteArray> fields = out.mid(at + 12).trimmed().split(' ');
    return {double(fields.value(0).toLongLong() - start) / 1e6, double(fields.value(1).toLongLong()) / 1e6};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_StartUpToFirstFrame(benchmark::State& st)
{
    static DataSet set;
    // Warm the page cache and the font cache once, as a second start of the day would.
    startUp(set.minimal, set.dir.path());
    startUp(set.program, set.dir.path());
    std::vector<double> minimal, program, minimalCpu, programCpu;
    for (auto _ : st) {
        const StartUp m = startUp(set.minimal, set.dir.path());
        const StartUp p = startUp(set.program, set.dir.path());
        minimal.push_back(m.wallMs);
        program.push_back(p.wallMs);
        minimalCpu.push_back(m.cpuMs);
        programCpu.push_back(p.cpuMs);
        st.SetIterationTime(p.wallMs / 1000.0);
    }
    const double m = median(minimal);
    const double p = median(program);
    const double mc = median(minimalCpu);
    const double pc = median(programCpu);
    st.counters["minimal_ms"] = m;
    st.counters["program_ms"] = p;
    st.counters["ratio"] = m > 0 ? p / m : 0.0;
    st.counters["minimal_cpu_ms"] = mc;
    st.counters["program_cpu_ms"] = pc;
    st.counters["cpu_ratio"] = mc > 0 ? pc / mc : 0.0;
    st.counters["main_block_MB"] = double(set.mainBytes) / 1e6;
    st.counters["history_block_MB"] = double(set.historyBytes) / 1e6;
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Launches start-up probes again and again and compares them.
//
//   ikm30-bench-launch RUNS [--within MS MIB | --targets TIME MEMORY | --each TIME]
//       [--from STAGE] [--drop-caches]
//       -- LABEL DIR [NAME=VALUE...] PROGRAM [ARGS...] -- LABEL DIR [NAME=VALUE...] PROGRAM [ARGS...] ...
//
// PROGRAM is an absolute path (it is started after changing to DIR, with the
// NAME=VALUE settings added to the environment).
//
// Each probe is a program that prints "first-paint <ns>" (CLOCK_MONOTONIC)
// once its main window is painted and exits (see FirstPaint.h). Every round
// starts each probe once, in turn, from its directory DIR; the first two
// rounds warm the page cache and are not counted. For each probe the launcher
// reports the median time from just before the process is started to its
// first painted frame and the median of the process's peak resident memory
// (getrusage of the child). The first probe is compared with the second, the
// baseline: time and memory ratios beside their targets (2 x and 1.5 x unless
// --targets gives others). A probe that also prints "stage <name> <ns>" lines
// on its way gets a breakdown: the median time from the start of the process
// to each stage, and the median step from the stage before.
//
// With --from, the time of a launch is taken from the stage STAGE the probe
// printed instead of from the start of the process: how long the probe took
// from something it did on its way (a click) to its first-paint line.
//
// With --drop-caches the page cache is written back and dropped (as
// "sync; echo 3 > /proc/sys/vm/drop_caches") before every counted launch, so
// that each one reads its program and libraries from the disk: start-up on a
// machine that has just been switched on. It needs root; the rounds that warm
// up are still run, for the X server's and the launcher's own sake.
//
// With --within, the first probe is instead the reference that every other
// probe is held to: each must be up within MS milliseconds (median) and its
// peak memory at most MIB MiB above the reference's.
//
// With --each, probes come in pairs, each a probe and its baseline: the time
// of every pair's first is held to TIME x its second's (the memory is shown,
// not compared).
#include "Stats.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int WarmupRounds = 2;
constexpr double DefaultTimeTarget = 2.0;
constexpr double DefaultMemoryTarget = 1.5;
constexpr int ProbeTimeoutMs = 30000;

struct Probe {
    std::string label;
    std::string dir;
    std::vector<std::string> env;
    std::vector<std::string> argv;
    std::vector<double> startupMs;
    // Stage names in the order the probe printed them, and for each launch
    // the milliseconds from the start to each.
    std::vector<std::string> stageNames;
    std::vector<std::vector<double>> stageMs;
    std::vector<double> peakRssMb;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

[[noreturn]] void fail(const std::string &what) {
    std::fprintf(stderr, "ikm30-bench-launch: %s\n", what.c_str());
    std::exit(1);
}

// Writes every dirty page back and drops the page cache, dentries and
// inodes; a system that does not allow it ends the benchmark.
void dropCaches() {
    sync();
    const int fd = open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open /proc/sys/vm/drop_caches: " + std::string(std::strerror(errno)));
    const bool written = write(fd, "3\n", 2) == 2;
    const int error = errno;
    close(fd);
    if (!written)
        fail("cannot drop the page cache: " + std::string(std::strerror(error)));
}

// The CLOCK_MONOTONIC time a probe printed after `key` and a space, or -1.
long long printedTime(const std::string &output, const std::string &key) {
    for (std::size_t line = 0; line < output.size();) {
        std::size_t end = output.find('\n', line);
        if (end == std::string::npos)
            end = output.size();
        if (output.compare(line, key.size() + 1, key + " ") == 0 && end > line + key.size() + 1)
            return std::atoll(output.c_str() + line + key.size() + 1);
        line = end + 1;
    }
    return -1;
}

// Starts the probe once and waits for it; a probe that fails or reports no
// first paint ends the benchmark. With `from`, the time is taken from the
// stage of that name instead of from the start of the process.
void launchOnce(Probe &probe, bool counted, const std::string &from) {
    int out[2];
    if (pipe(out) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addchdir_np(&actions, probe.dir.c_str());
    std::vector<char *> args;
    for (std::string &a : probe.argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<char *> env;
    for (char **e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    for (std::string &e : probe.env)
        env.push_back(e.data());
    env.push_back(nullptr);

    pid_t pid = 0;
    const long long started = monotonicNs();
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0)
        fail("cannot start " + probe.argv[0] + ": " + std::strerror(rc));

    // A probe that never paints (say, one stopped by a message box) must
    // not hang the benchmark.
    std::string output;
    char buffer[4096];
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        const int polled = poll(&ready, 1, ProbeTimeoutMs);
        if (polled == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            fail(probe.label + " did not paint its main window within " +
                 std::to_string(ProbeTimeoutMs / 1000) + " s");
        }
        if (polled < 0 && errno == EINTR)
            continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        fail("wait4: " + std::string(std::strerror(errno)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(probe.label + " did not exit cleanly (status " + std::to_string(status) + ")");

    const long long painted = printedTime(output, "first-paint");
    if (painted < 0)
        fail(probe.label + " reported no first paint; its output was:\n" + output);
    const long long origin = from.empty() ? started : printedTime(output, "stage " + from);
    if (origin < 0)
        fail(probe.label + " reported no stage " + from + "; its output was:\n" + output);
    if (!counted)
        return;
    probe.startupMs.push_back(static_cast<double>(painted - origin) / 1e6);
    // ru_maxrss is in kilobytes on Linux.
    probe.peakRssMb.push_back(static_cast<double>(usage.ru_maxrss) / 1024.0);

    std::vector<double> stages(probe.stageNames.size(), -1.0);
    for (std::size_t line = 0; line < output.size();) {
        std::size_t end = output.find('\n', line);
        if (end == std::string::npos)
            end = output.size();
        const std::string text = output.substr(line, end - line);
        line = end + 1;
        const std::size_t last = text.rfind(' ');
        if (text.rfind("stage ", 0) != 0 || last == std::string::npos || last <= 6)
            continue;
        const std::string name = text.substr(6, last - 6);
        const double ms = static_cast<double>(std::atoll(text.c_str() + last + 1) - started) / 1e6;
        std::size_t i = 0;
        while (i < probe.stageNames.size() && probe.stageNames[i] != name)
            ++i;
        if (i == probe.stageNames.size()) {
            probe.stageNames.push_back(name);
            stages.push_back(-1.0);
        }
        stages[i] = ms;
    }
    if (!probe.stageNames.empty()) {
        stages.push_back(static_cast<double>(painted - started) / 1e6);
        probe.stageMs.push_back(stages);
    }
}

// The breakdown of a probe's start-up from the stages it printed.
void printStages(const Probe &probe) {
    if (probe.stageNames.empty())
        return;
    std::vector<std::string> names = probe.stageNames;
    names.emplace_back("first paint");
    std::printf("  breakdown of %s (median ms from the start of the process; step from the stage before):\n",
                probe.label.c_str());
    std::printf("    %-36s %8s %8s\n", "process started", "0.0", "");
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::vector<double> at;
        std::vector<double> step;
        for (const std::vector<double> &launch : probe.stageMs) {
            if (i >= launch.size() || launch[i] < 0)
                continue;
            at.push_back(launch[i]);
            step.push_back(i == 0 ? launch[i] : launch[i] - launch[i - 1]);
        }
        if (at.empty())
            continue;
        std::printf("    %-36s %8.1f %+8.1f\n", names[i].c_str(), bench::median(at), bench::median(step));
    }
}

const char *verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char *argv[]) {
    const char *usage =
        "usage: ikm30-bench-launch RUNS [--within MS MIB | --targets TIME MEMORY | --each TIME] "
        "[--from STAGE] [--drop-caches] -- LABEL DIR [NAME=VALUE...] PROGRAM [ARGS...] [-- ...]";
    if (argc < 2)
        fail(usage);
    const int runs = std::atoi(argv[1]);
    if (runs < 1)
        fail("RUNS must be at least 1");
    double withinMs = 0;
    double withinMib = 0;
    double timeTarget = DefaultTimeTarget;
    double memoryTarget = DefaultMemoryTarget;
    bool within = false;
    bool each = false;
    bool drop = false;
    std::string from;
    int first = 2;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        const std::string option = argv[first];
        const int left = argc - first - 1;
        if (option == "--targets" && left >= 2) {
            timeTarget = std::atof(argv[++first]);
            memoryTarget = std::atof(argv[++first]);
            if (timeTarget <= 0 || memoryTarget <= 0)
                fail("--targets needs a time ratio and a memory ratio");
        } else if (option == "--within" && left >= 2) {
            within = true;
            withinMs = std::atof(argv[++first]);
            withinMib = std::atof(argv[++first]);
            if (withinMs <= 0 || withinMib <= 0)
                fail("--within needs a time in milliseconds and a memory in MiB");
        } else if (option == "--each" && left >= 1) {
            each = true;
            timeTarget = std::atof(argv[++first]);
            if (timeTarget <= 0)
                fail("--each needs a time ratio");
        } else if (option == "--from" && left >= 1) {
            from = argv[++first];
        } else if (option == "--drop-caches") {
            drop = true;
        } else {
            fail(usage);
        }
    }
    if (within && each)
        fail("--within and --each do not go together");
    std::vector<Probe> probes;
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            probes.emplace_back();
            continue;
        }
        if (probes.empty())
            fail("expected -- before a probe");
        Probe &p = probes.back();
        if (p.label.empty())
            p.label = argv[i];
        else if (p.dir.empty())
            p.dir = argv[i];
        else if (p.argv.empty() && argv[i][0] != '/' && std::strchr(argv[i], '=') != nullptr)
            p.env.emplace_back(argv[i]);
        else
            p.argv.emplace_back(argv[i]);
    }
    if (probes.size() < 2)
        fail("need a probe and its baseline");
    if (each && probes.size() % 2 != 0)
        fail("--each needs the probes in pairs, each followed by its baseline");
    for (const Probe &p : probes)
        if (p.argv.empty())
            fail("probe " + p.label + " has no program");

    for (int round = 0; round < WarmupRounds + runs; ++round)
        for (Probe &p : probes) {
            const bool counted = round >= WarmupRounds;
            if (counted && drop)
                dropCaches();
            launchOnce(p, counted, from);
        }

    std::printf("  %-28s %10s %10s %10s %14s\n", "", "median", "min", "max", "peak RSS");
    for (const Probe &p : probes)
        std::printf("  %-28s %7.1f ms %7.1f ms %7.1f ms %10.1f MiB\n", p.label.c_str(),
                    bench::median(p.startupMs), bench::percentile(p.startupMs, 0.0),
                    bench::percentile(p.startupMs, 1.0), bench::median(p.peakRssMb));
    if (each) {
        std::printf("  each against its baseline (target <= %.2f x):\n", timeTarget);
        for (std::size_t i = 0; i + 1 < probes.size(); i += 2) {
            const double ratio = bench::median(probes[i].startupMs) / bench::median(probes[i + 1].startupMs);
            std::printf("    %-28s %5.2f x   %s\n", probes[i].label.c_str(), ratio,
                        verdict(ratio <= timeTarget));
        }
        return 0;
    }
    printStages(probes[0]);
    if (within) {
        const double referenceMb = bench::median(probes[0].peakRssMb);
        std::printf("  each against %s: up within %.0f ms, peak memory at most %.0f MiB above\n",
                    probes[0].label.c_str(), withinMs, withinMib);
        for (std::size_t i = 1; i < probes.size(); ++i) {
            const double ms = bench::median(probes[i].startupMs);
            const double extraMb = bench::median(probes[i].peakRssMb) - referenceMb;
            std::printf("    %-28s %7.1f ms: %-6s  %+6.1f MiB: %s\n", probes[i].label.c_str(), ms,
                        verdict(ms <= withinMs), extraMb, verdict(extraMb <= withinMib));
        }
        return 0;
    }
    const double timeRatio = bench::median(probes[0].startupMs) / bench::median(probes[1].startupMs);
    const double memoryRatio = bench::median(probes[0].peakRssMb) / bench::median(probes[1].peakRssMb);
    std::printf("  %s / %s:\n", probes[0].label.c_str(), probes[1].label.c_str());
    std::printf("    time   %.2f x   (target <= %.2f x: %s)\n", timeRatio, timeTarget,
                verdict(timeRatio <= timeTarget));
    std::printf("    memory %.2f x   (target <= %.2f x: %s)\n", memoryRatio, memoryTarget,
                verdict(memoryRatio <= memoryTarget));
    return 0;
}

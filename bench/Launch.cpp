// Launches start-up probes again and again and compares them.
//
//   ikm30-bench-launch RUNS [--within MS MIB | --targets TIME MEMORY | --each TIME]
//       [--from STAGE] [--drop-caches] [--settle-ms MS [--settled-targets MEMORY CPU]]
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
// at that frame (getrusage of the child, or the "peak-rss <KiB>" the probe
// printed with its frame). The first probe is compared with the second, the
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
//
// With --settle-ms, each probe is started with IKM30_BENCH_SETTLE_MS=MS and
// its standard input a pipe: it does not end at its first frame but goes on
// with whatever the program does after it (see FirstPaint.h). MS after the
// frame, the probe still alive, the launcher reads from /proc: the processor
// time of all its threads from the start (the process's CPU-time clock, the
// sum /proc/PID/stat gives as utime + stime, to the nanosecond instead of the
// clock tick), its peak and current resident memory (VmHWM, VmRSS in
// /proc/PID/status), and what the resident memory holds, by mapping
// (/proc/PID/smaps): the heap (the [heap] and every anonymous mapping;
// pictures and backing stores are there), of which the anonymous mappings of
// 256 KiB or more resident (large images, thread arenas), font files and
// fontconfig's caches, Qt's libraries and plugins, other shared libraries,
// and the rest (the executable, the stack, shared memory with the X server,
// data files). Then it closes the pipe, and the probe ends. The first probe's
// peak memory and processor time are held to MEMORY x and CPU x the
// second's (1.2 x and 1.5 x unless --settled-targets gives others; 0 shows
// the ratio without a target); the current resident memory is shown beside
// them.
#include "Stats.h"

#include <cctype>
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
constexpr double DefaultSettledMemoryTarget = 1.2;
constexpr double DefaultCpuTarget = 1.5;
// An anonymous mapping with this much resident is counted apart within the
// heap: glibc's malloc maps every block of 128 KiB or more on its own, so
// these are the large images and the threads' arenas.
constexpr long LargeMappingKb = 256;

// A probe's processor time and resident memory once it has settled, in
// milliseconds and MiB.
struct Settled {
    double cpuMs = 0;
    double peakMb = 0;
    double residentMb = 0;
    double heapMb = 0;
    double largeMb = 0;
    double fontsMb = 0;
    double qtMb = 0;
    double librariesMb = 0;
    double otherMb = 0;
};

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
    std::vector<Settled> settled;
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

// The CLOCK_MONOTONIC time (or other number) a probe printed after `key` and
// a space, or -1. With `whole`, only a line the probe has ended counts.
long long printedTime(const std::string &output, const std::string &key, bool whole = false) {
    for (std::size_t line = 0; line < output.size();) {
        std::size_t end = output.find('\n', line);
        if (end == std::string::npos) {
            if (whole)
                break;
            end = output.size();
        }
        if (output.compare(line, key.size() + 1, key + " ") == 0 && end > line + key.size() + 1)
            return std::atoll(output.c_str() + line + key.size() + 1);
        line = end + 1;
    }
    return -1;
}

// The whole of a file in /proc (whose size stat does not tell), or "".
std::string readProc(const std::string &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fd);
    return text;
}

// The kB figure of a /proc/PID/status field ("VmRSS"), or -1.
long fieldKb(const std::string &status, const char *field) {
    const std::string key = std::string("\n") + field + ":";
    const std::size_t at = status.find(key);
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + key.size());
}

bool endsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

enum class Holds { Heap, Fonts, Qt, Library, Other };

// What a mapping holds, by its pathname in /proc/PID/smaps.
Holds holdsOf(std::string path) {
    if (endsWith(path, " (deleted)"))
        path.resize(path.size() - 10);
    if (path.empty() || path == "[heap]" || path.rfind("[anon:", 0) == 0)
        return Holds::Heap;
    if (path[0] != '/')
        return Holds::Other; // [stack], [vdso], [vvar]
    std::string name = path.substr(path.rfind('/') + 1);
    for (char &c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char *font : {".ttf", ".otf", ".ttc", ".pfb", ".pfa", ".pcf", ".pcf.gz"})
        if (endsWith(name, font))
            return Holds::Fonts;
    if (path.find("fontconfig") != std::string::npos && name.find(".cache-") != std::string::npos)
        return Holds::Fonts;
    const std::size_t so = name.find(".so");
    if (so != std::string::npos && (so + 3 == name.size() || name[so + 3] == '.')) {
        if (name.rfind("libqt6", 0) == 0 || path.find("/qt6/") != std::string::npos)
            return Holds::Qt;
        return Holds::Library;
    }
    return Holds::Other;
}

// Adds each mapping's resident memory in /proc/PID/smaps to what it holds.
void addMappings(const std::string &smaps, Settled &into) {
    std::string path;
    bool inMapping = false;
    for (std::size_t line = 0; line < smaps.size();) {
        std::size_t end = smaps.find('\n', line);
        if (end == std::string::npos)
            end = smaps.size();
        const std::string text = smaps.substr(line, end - line);
        line = end + 1;
        const std::size_t word = text.find(' ');
        if (word == std::string::npos || word == 0)
            continue;
        if (text[word - 1] != ':') {
            // A mapping's first line: address, permissions, offset, device,
            // inode, then the pathname, if any.
            std::size_t at = 0;
            for (int field = 0; field < 5 && at != std::string::npos; ++field) {
                at = text.find_first_not_of(' ', at);
                if (at != std::string::npos)
                    at = text.find(' ', at);
            }
            const std::size_t name = at == std::string::npos ? at : text.find_first_not_of(' ', at);
            path = name == std::string::npos ? std::string() : text.substr(name);
            inMapping = true;
            continue;
        }
        if (!inMapping || text.compare(0, word, "Rss:") != 0)
            continue;
        inMapping = false;
        const long kb = std::atol(text.c_str() + word);
        const double mb = static_cast<double>(kb) / 1024.0;
        switch (holdsOf(path)) {
        case Holds::Heap:
            into.heapMb += mb;
            if (path != "[heap]" && kb >= LargeMappingKb)
                into.largeMb += mb;
            break;
        case Holds::Fonts:
            into.fontsMb += mb;
            break;
        case Holds::Qt:
            into.qtMb += mb;
            break;
        case Holds::Library:
            into.librariesMb += mb;
            break;
        case Holds::Other:
            into.otherMb += mb;
            break;
        }
    }
}

// The processor time of all threads of the process, the ended ones too, in
// milliseconds: its CPU-time clock, or else utime + stime in /proc/PID/stat
// (in clock ticks). -1 if neither can be read.
double cpuMs(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &used) == 0)
        return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
    // Fields 14 and 15, counted from the state after the command's closing
    // parenthesis (field 3).
    const std::string stat = readProc("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::size_t at = close + 1;
    for (int field = 3; field < 14 && at != std::string::npos; ++field)
        at = stat.find(' ', at + 1);
    if (at == std::string::npos)
        return -1;
    char *next = nullptr;
    const double utime = std::strtod(stat.c_str() + at, &next);
    const double stime = std::strtod(next, nullptr);
    return (utime + stime) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Reads a live probe's processor time and memory; false if it has already
// ended (a zombie has no memory left to read).
bool readSettled(pid_t pid, Settled &settled) {
    settled.cpuMs = cpuMs(pid);
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string status = readProc(proc + "/status");
    const long hwm = fieldKb(status, "VmHWM");
    const long rss = fieldKb(status, "VmRSS");
    if (settled.cpuMs < 0 || hwm < 0 || rss < 0)
        return false;
    settled.peakMb = static_cast<double>(hwm) / 1024.0;
    settled.residentMb = static_cast<double>(rss) / 1024.0;
    addMappings(readProc(proc + "/smaps"), settled);
    return true;
}

// Sleeps until `ms` milliseconds after the CLOCK_MONOTONIC time `at`.
void sleepUntil(long long at, int ms) {
    const long long until = at + static_cast<long long>(ms) * 1000000LL;
    timespec when{};
    when.tv_sec = static_cast<time_t>(until / 1000000000LL);
    when.tv_nsec = static_cast<long>(until % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
    }
}

// Starts the probe once and waits for it; a probe that fails or reports no
// first paint ends the benchmark. With `from`, the time is taken from the
// stage of that name instead of from the start of the process. With
// `settleMs`, the probe is read settleMs after its first frame and then told
// to end.
void launchOnce(Probe &probe, bool counted, const std::string &from, int settleMs) {
    int out[2];
    if (pipe(out) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));
    // The settling probe's standard input: closed, it tells the probe to end.
    int in[2] = {-1, -1};
    if (settleMs > 0 && pipe2(in, O_CLOEXEC) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    if (settleMs > 0)
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, probe.dir.c_str());
    std::vector<char *> args;
    for (std::string &a : probe.argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<char *> env;
    // The settle period is the launcher's to give: a probe of a launch that
    // does not read it after its frame must end there.
    for (char **e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "IKM30_BENCH_SETTLE_MS=", 22) != 0)
            env.push_back(*e);
    for (std::string &e : probe.env)
        env.push_back(e.data());
    std::string settle = "IKM30_BENCH_SETTLE_MS=" + std::to_string(settleMs);
    if (settleMs > 0)
        env.push_back(settle.data());
    env.push_back(nullptr);

    pid_t pid = 0;
    const long long started = monotonicNs();
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (in[0] >= 0)
        close(in[0]);
    if (rc != 0)
        fail("cannot start " + probe.argv[0] + ": " + std::strerror(rc));

    // A probe that never paints (say, one stopped by a message box) must
    // not hang the benchmark.
    std::string output;
    char buffer[4096];
    Settled settled;
    for (;;) {
        if (in[1] >= 0 && printedTime(output, "first-paint", true) >= 0 &&
            printedTime(output, "peak-rss", true) >= 0) {
            sleepUntil(printedTime(output, "first-paint"), settleMs);
            if (!readSettled(pid, settled)) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                fail(probe.label + " ended before " + std::to_string(settleMs) +
                     " ms had passed after its first frame: it does not stay up for IKM30_BENCH_SETTLE_MS");
            }
            close(in[1]);
            in[1] = -1;
        }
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
    // A settled probe's own peak is the one at its frame, which it printed.
    const long long framePeakKb = settleMs > 0 ? printedTime(output, "peak-rss") : usage.ru_maxrss;
    if (framePeakKb < 0)
        fail(probe.label + " reported no peak-rss with its first paint; its output was:\n" + output);
    if (in[1] >= 0)
        fail(probe.label + " ended without its first paint and peak-rss lines; its output was:\n" + output);
    if (!counted)
        return;
    probe.startupMs.push_back(static_cast<double>(painted - origin) / 1e6);
    // ru_maxrss and peak-rss are in KiB.
    probe.peakRssMb.push_back(static_cast<double>(framePeakKb) / 1024.0);
    if (settleMs > 0)
        probe.settled.push_back(settled);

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

// "1 s" or "250 ms".
std::string duration(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// The median of one figure of a probe's settled launches.
double settledMedian(const Probe &probe, double Settled::*figure) {
    std::vector<double> values;
    for (const Settled &s : probe.settled)
        values.push_back(s.*figure);
    return bench::median(values);
}

// Each probe's processor time and memory once settled, with what its resident
// memory holds.
void printSettled(const std::vector<Probe> &probes, int settleMs) {
    std::printf("  %s after the first frame (medians; CPU time of all threads from the start, MiB):\n",
                duration(settleMs).c_str());
    std::printf("  %-28s %10s %7s %8s %7s %7s %7s %7s %7s %7s\n", "", "CPU", "peak", "resident", "heap",
                "(large)", "fonts", "Qt", "libs", "other");
    for (const Probe &p : probes)
        std::printf("  %-28s %7.1f ms %7.1f %8.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f\n", p.label.c_str(),
                    settledMedian(p, &Settled::cpuMs), settledMedian(p, &Settled::peakMb),
                    settledMedian(p, &Settled::residentMb), settledMedian(p, &Settled::heapMb),
                    settledMedian(p, &Settled::largeMb), settledMedian(p, &Settled::fontsMb),
                    settledMedian(p, &Settled::qtMb), settledMedian(p, &Settled::librariesMb),
                    settledMedian(p, &Settled::otherMb));
}

// One ratio line: against its target, or without one where the target is 0.
void printRatio(const char *what, double ratio, double target) {
    if (target > 0)
        std::printf("    %-40s %5.2f x   (target <= %.2f x: %s)\n", what, ratio, target,
                    verdict(ratio <= target));
    else
        std::printf("    %-40s %5.2f x   (for reference)\n", what, ratio);
}

} // namespace

int main(int argc, char *argv[]) {
    const char *usage =
        "usage: ikm30-bench-launch RUNS [--within MS MIB | --targets TIME MEMORY | --each TIME] "
        "[--from STAGE] [--drop-caches] [--settle-ms MS [--settled-targets MEMORY CPU]] "
        "-- LABEL DIR [NAME=VALUE...] PROGRAM [ARGS...] [-- ...]";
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
    int settleMs = 0;
    double settledMemoryTarget = DefaultSettledMemoryTarget;
    double cpuTarget = DefaultCpuTarget;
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
        } else if (option == "--settle-ms" && left >= 1) {
            settleMs = std::atoi(argv[++first]);
            if (settleMs <= 0)
                fail("--settle-ms needs a time in milliseconds");
        } else if (option == "--settled-targets" && left >= 2) {
            settledMemoryTarget = std::atof(argv[++first]);
            cpuTarget = std::atof(argv[++first]);
            if (settledMemoryTarget < 0 || cpuTarget < 0)
                fail("--settled-targets needs a memory ratio and a CPU time ratio (0: none)");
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
            launchOnce(p, counted, from, settleMs);
        }

    const std::string timed = (from.empty() ? std::string("start") : from) + " to first frame";
    std::printf("  %-28s %10s %10s %10s %14s\n", timed.c_str(), "median", "min", "max", "peak RSS");
    for (const Probe &p : probes)
        std::printf("  %-28s %7.1f ms %7.1f ms %7.1f ms %10.1f MiB\n", p.label.c_str(),
                    bench::median(p.startupMs), bench::percentile(p.startupMs, 0.0),
                    bench::percentile(p.startupMs, 1.0), bench::median(p.peakRssMb));
    if (settleMs > 0)
        printSettled(probes, settleMs);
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
    printRatio("first frame", timeRatio, timeTarget);
    printRatio("peak memory at the first frame", memoryRatio, memoryTarget);
    if (settleMs > 0) {
        const std::string after = duration(settleMs) + " after it";
        const auto ratio = [&probes](double Settled::*figure) {
            return settledMedian(probes[0], figure) / settledMedian(probes[1], figure);
        };
        printRatio(("peak memory " + after).c_str(), ratio(&Settled::peakMb), settledMemoryTarget);
        printRatio(("resident memory " + after).c_str(), ratio(&Settled::residentMb), 0);
        printRatio(("CPU time, all threads, to " + after).c_str(), ratio(&Settled::cpuMs), cpuTarget);
    }
    return 0;
}

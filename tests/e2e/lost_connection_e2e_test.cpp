// The real program, its X server lost at every request it makes: from its
// connection's first request through its first frame, and through its
// teardown after Escape; and lost between requests, every few milliseconds
// of its run through its first frame, while it works on its own. A cutter
// between the program and the server stands for the server: it closes all
// the program's connections, as a server dying then would. Wherever that
// happens, inside SDL's waits for its window to be shown or hidden, or
// while loading, the program ends at once with code 0 and leaves no process
// behind.
//
// "At once" is judged by what a program that does not notice the loss
// shows, not by the clock, which a loaded machine stretches: one still
// running long after the cut (waiting for an answer that cannot come), or
// one still working after it (loading, drawing, spinning on a dead
// connection), its window thread given processor time that a program
// ending at once does not give it. The times from cut to end are printed
// and recorded. So it does with its own descriptors numbered above 1024,
// many inherited ones taking the numbers below.
//
// Only the loss of its own X server's connections ends it: a session bus
// it connected to while its video started, killed then, leaves it running;
// and it never grabs the server (which would freeze every other client).

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/demo_process.h"
#include "tests/support/private_x_server.h"
#include "tests/e2e/x_connection_cutter.h"
// Last: see x_screen.h.
#include "tests/e2e/x_screen.h"
#include <X11/Xproto.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::DemoProcess;
using e2e::ReadFile;
using e2e::XConnectionCutter;
using e2e::XCut;
using e2e::XScreen;

const std::string kBuildDir = VELTRANE_BUILD_DIR;
// A GL library that faults as SDL makes a context with it (crashing_glx.cpp).
const std::string kCrashingGl = VELTRANE_CRASHING_GL;
// From the cut to the program's end: only tells a hang from an end.
constexpr auto kHangLimit = 10s;
// How long the program's window thread may go on running from the cut to
// the first step of its end. That thread loads, draws and talks to the
// server: a program that ends at once gives it next to no time, one that
// goes on loading or drawing, or spins on a dead connection, gives it all
// the time it goes on (up to the hang limit). Counted on that thread alone,
// to the scheduler's precision, it is the same on a loaded machine, where
// the wall clock stretches. A sanitizer's checks make every step of the way
// to the end several times dearer, so the allowance grows with them. Under
// ThreadSanitizer, its reports' frames left unnamed (see below), the end
// stays well within twice the plain allowance, which a program that goes on
// spinning or loading for a few tens of milliseconds after the cut exceeds.
#if defined(__SANITIZE_THREAD__)
constexpr long kRunAfterCutMs = 20 * 2;
#elif defined(__SANITIZE_ADDRESS__)
constexpr long kRunAfterCutMs = 20 * 3;
#else
constexpr long kRunAfterCutMs = 20;
#endif
// The program's environment: the display `display`, and a UTF-8 locale, as
// on a desktop (as its video starts, Xlib then reads the whole compose table
// of the keyboard, tens of milliseconds of work without a word to the
// server). ThreadSanitizer holds a process that ends for a second by
// default, while its other threads run on, to catch their last races; the
// end is what is measured here, so it ends at once, as without it. Nor is a
// thread that has finished but is not joined yet a leak here: the program
// ends at whatever moment its server is lost, its teardown's joins included.
// Nor does it name the functions of a report's frames: naming them reads the
// debug information of the libraries, a tenth of a second and more of the
// reporting thread's time at a run's first report, and an end waits for a
// report under way. The run's first report comes with its first frame (the
// GL driver's, which the suppressions drop, as they match a frame's library,
// still named); a finding of ours still fails the run, its frames given as
// library and offset.
std::vector<std::pair<std::string, std::string>> DemoEnvironment(const std::string& display) {
    std::vector<std::pair<std::string, std::string>> environment = {{"DISPLAY", display},
                                                                    {"LC_ALL", "C.UTF-8"}};
#if defined(__SANITIZE_THREAD__)
    const char* options = std::getenv("TSAN_OPTIONS");
    environment.emplace_back("TSAN_OPTIONS",
                             std::string(options != nullptr ? options : "") +
                                 ":atexit_sleep_ms=0:report_thread_leaks=0:symbolize=0");
#endif
    return environment;
}
// The priority the program gives itself while its window is shown: the
// test's own threads (the cutter's relays, the clocks that time the end)
// run at it too, so that a loaded machine delays both sides alike.
constexpr int kProgramNice = -5;
// Cases run side by side, each worker on an X server of its own, so that
// Escape reaches the one program on it: one worker per processor the test
// may run on, up to four.
int Workers() {
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) return 1;
    return std::max(1, std::min(4, CPU_COUNT(&cpus)));
}

// The processes this test process started that are still there (zombies
// included), but for `except`.
std::vector<pid_t> ChildrenLeft(const std::vector<pid_t>& except) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return children;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold spaces, not ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
        bool excepted = false;
        for (pid_t e : except) excepted = excepted || e == pid;
        if (parent == getpid() && !excepted) children.push_back(pid);
    }
    closedir(proc);
    return children;
}

// Descriptors open in the test process without close-on-exec, so that the
// programs it starts inherit them, and their own descriptors get numbers
// above them: copies of /dev/null up to `count`, closed with the object.
class InheritedDescriptors {
public:
    explicit InheritedDescriptors(int count) {
        rlimit limit = {};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
        const rlim_t wanted = static_cast<rlim_t>(count) + 256;
        if (limit.rlim_cur < wanted && limit.rlim_max >= wanted) {
            limit.rlim_cur = wanted;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        const int null = open("/dev/null", O_RDONLY);
        if (null < 0) return;
        while (static_cast<int>(fds_.size()) < count) {
            const int fd = fcntl(null, F_DUPFD, 0);
            if (fd < 0) break;
            fds_.push_back(fd);
        }
        close(null);
    }
    ~InheritedDescriptors() {
        for (int fd : fds_) close(fd);
    }
    InheritedDescriptors(const InheritedDescriptors&) = delete;
    InheritedDescriptors& operator=(const InheritedDescriptors&) = delete;
    // The highest one, or -1 when none could be opened.
    int Highest() const { return fds_.empty() ? -1 : fds_.back(); }

private:
    std::vector<int> fds_;
};

struct Outcome {
    bool cut = false;
    bool ended = false;
    int status = 0;
    long ms = 0;  // from the cut (or from Escape, when uncut) to the end
    double runAfterCutMs = 0;  // the window thread's, from the cut to its end
    int requestsAfterEscape = 0;
    std::string err;
};

// Waits, polling often, for the program's first request to the server, and
// reads how long its window thread had run by then; false when the program
// ended first or its run cannot be read.
bool RunAtFirstRequest(const XConnectionCutter& cutter, DemoProcess& demo,
                       Clock::time_point until, DemoProcess::ThreadRun* run) {
    while (cutter.Requests() == 0 && demo.Running() && Clock::now() < until)
        std::this_thread::sleep_for(200us);
    return demo.FirstThreadRun(run);
}

// Waits, polling often, until the program's window thread has run `us`
// microseconds past `base`; false when the program ended first.
bool WaitForRun(DemoProcess& demo, long long base, long long us, Clock::time_point until) {
    DemoProcess::ThreadRun run;
    while (demo.FirstThreadRun(&run) && Clock::now() < until) {
        if (run.microseconds - base >= us) return true;
        std::this_thread::sleep_for(200us);
    }
    return false;
}

// One run of the program through a cutter set to `rule`. With `escapeAt`,
// Escape is pressed once the program has made that many requests (its first
// frame is drawn by then). With `cutAtRunUs`, the cutter only counts, and
// the test cuts every connection itself once the program's window thread
// has run that long past the program's first request: between two requests,
// wherever the program may be then.
Outcome Run(const std::string& server, const XCut& rule, testsupport::XTransport transport, int escapeAt,
            long long cutAtRunUs, const std::string& err) {
    Outcome outcome;
    XConnectionCutter cutter(server, rule, transport);
    if (cutter.DisplayName().empty()) return outcome;
    DemoProcess demo(kBuildDir, err, DemoEnvironment(cutter.DisplayName()));
    if (!demo.Started()) return outcome;
    // These limits only tell a hang from an end: a program that works is
    // well within them.
    auto until = Clock::now() + 30s;
    Clock::time_point from = Clock::now();
    DemoProcess::ThreadRun base;
    if (cutAtRunUs >= 0 && RunAtFirstRequest(cutter, demo, until, &base) &&
        WaitForRun(demo, base.microseconds, cutAtRunUs, until))
        cutter.CutNow();
    if (escapeAt > 0) {
        while (cutter.Requests() < escapeAt && demo.Running() && Clock::now() < until)
            std::this_thread::sleep_for(2ms);
        from = Clock::now();
        if (!demo.Running() || !e2e::Xdotool(server, "key Escape")) return outcome;
        until = Clock::now() + 15s;
    }
    while (!cutter.cut() && demo.Running() && Clock::now() < until)
        std::this_thread::sleep_for(1ms);
    outcome.cut = cutter.cut();
    if (outcome.cut) from = cutter.CutAt();
    const Clock::time_point hangAt = from + kHangLimit;
    // The window thread's run from the cut until it begins to end, polled
    // often; its last reading before the end stands.
    DemoProcess::ThreadRun atCut, last;
    if (demo.FirstThreadRun(&atCut)) {
        last = atCut;
        DemoProcess::ThreadRun now;
        while (demo.FirstThreadRun(&now) && !now.ending && Clock::now() < hangAt) {
            last = now;
            std::this_thread::sleep_for(200us);
        }
        outcome.runAfterCutMs = (last.microseconds - atCut.microseconds) / 1000.0;
    }
    outcome.ended = demo.WaitForExit(
        std::chrono::duration_cast<std::chrono::milliseconds>(hangAt - Clock::now()));
    if (outcome.ended) {
        outcome.status = demo.WaitStatus();
        outcome.ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(demo.EndedAt() - from).count());
    }
    outcome.requestsAfterEscape = cutter.RequestsAfterKeyPress();
    outcome.err = ReadFile(err);
    return outcome;
}

// Runs cases 1..count side by side, one worker per server; `rule` makes the
// cut for case n.
std::vector<Outcome> Sweep(const std::vector<std::unique_ptr<testsupport::PrivateXServer>>& servers,
                           int count, XCut (*rule)(int n), testsupport::XTransport transport,
                           int escapeAt, long long runStepUs, const char* name) {
    std::vector<Outcome> outcomes(static_cast<size_t>(count) + 1);
    std::atomic<int> next{1};
    std::vector<std::thread> workers;
    for (size_t w = 0; w < servers.size(); ++w)
        workers.emplace_back([&, w] {
            const std::string err =
                kBuildDir + "/e2e_lost_" + name + "_" + std::to_string(w) + "_stderr.txt";
            for (int n = next++; n <= count; n = next++)
                outcomes[static_cast<size_t>(n)] =
                    Run(servers[w]->DisplayName(), rule(n), transport, escapeAt,
                        runStepUs > 0 ? n * runStepUs : -1, err);
        });
    for (std::thread& worker : workers) worker.join();
    return outcomes;
}

TEST(LostConnectionE2eTest, EndsWithZeroAtOnceWhereverItsXServerIsLost) {
    ASSERT_TRUE(std::ifstream(kBuildDir + "/Data.bin").good())
        << "the build makes Data.bin next to the program";
    // The program's children, should it leave any, become ours to find.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // Before any thread or server starts, so that all of them have it; best
    // effort, as the program's own raise is (an unprivileged run keeps both
    // at the same ordinary priority).
    setpriority(PRIO_PROCESS, 0, kProgramNice);
    std::vector<std::unique_ptr<testsupport::PrivateXServer>> servers;
    std::vector<pid_t> serverPids;
    for (int i = Workers(); i > 0; --i) {
        servers.push_back(std::make_unique<testsupport::PrivateXServer>("640x480x24"));
        ASSERT_FALSE(servers.back()->DisplayName().empty()) << "Xvfb did not start";
    }
    serverPids = ChildrenLeft({});

    // One run never cut: how many requests the program makes through its
    // first frame (its window shown and drawn), and from Escape to its end.
    int throughFirstFrame = 0, teardown = 0;
    long long runThroughFirstFrame = 0;
    {
        XConnectionCutter counter(servers[0]->DisplayName(), XCut());
        const std::string err = kBuildDir + "/e2e_lost_count_stderr.txt";
        DemoProcess demo(kBuildDir, err, DemoEnvironment(counter.DisplayName()));
        ASSERT_TRUE(demo.Started());
        DemoProcess::ThreadRun firstRequest;
        ASSERT_TRUE(RunAtFirstRequest(counter, demo, Clock::now() + 30s, &firstRequest))
            << "no request, or the program's run time cannot be read; " << ReadFile(err);
        e2e::XScreen screen(servers[0]->DisplayName());
        const Window window = screen.WaitForShownWindowOf(demo);
        ASSERT_NE(window, 0u) << ReadFile(err);
        // Through the first frame: to the first lit pixel in the window,
        // looked for every few milliseconds (the intro's first frames are
        // dark, so a few of them come before it).
        const auto until = Clock::now() + 30s;
        bool drawn = false;
        while (!drawn && demo.Running() && Clock::now() < until) {
            int width = 0, height = 0;
            for (uint8_t value : screen.Grab(window, width, height)) drawn = drawn || value > 8;
            throughFirstFrame = counter.Requests();
            DemoProcess::ThreadRun run;
            if (demo.FirstThreadRun(&run))
                runThroughFirstFrame = run.microseconds - firstRequest.microseconds;
            if (!drawn) std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(drawn) << "no frame drawn; " << ReadFile(err);
        // Frames go on while Escape is on its way: the teardown is counted
        // from the key press the program receives.
        ASSERT_TRUE(e2e::Xdotool(servers[0]->DisplayName(), "key Escape"));
        ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
        ASSERT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
        teardown = counter.RequestsAfterKeyPress();
        ASSERT_GT(teardown, 0) << "no request after Escape";
    }

    // Over TCP, with a display number of 100 or more as busy hosts that
    // forward X hand out, every few requests of the start: the same
    // connections, reached another way.
    constexpr int kTcpStride = 7;
    // Between requests, a cut every few milliseconds of the window thread's
    // run, from its first request through its first frame; in a slower
    // build (a sanitizer's), the same number of cuts spread over its run.
    constexpr long long kRunStepUs = 5000;
    constexpr long long kMostBetweenCuts = 120;
    constexpr int kManyDescriptors = 1100;
    const long long runStep = std::max(kRunStepUs, runThroughFirstFrame / kMostBetweenCuts);
    struct Phase {
        const char* name;
        int count;
        XCut (*rule)(int n);
        testsupport::XTransport transport;
        int escapeAt;
        long long runStepUs;  // > 0: case n cuts after n steps of run
        int inheritedFds;     // the program's own descriptors numbered above these
    };
    const auto countOnly = [](int) { return XCut(); };
    const Phase phases[] = {
        {"start", throughFirstFrame,
         [](int n) {
             XCut cut;
             cut.nth = n;
             return cut;
         },
         testsupport::XTransport::kLocal, 0, 0, 0},
        {"teardown", teardown,
         [](int n) {
             XCut cut;
             cut.nth = n;
             cut.afterKeyPress = true;
             return cut;
         },
         testsupport::XTransport::kLocal, throughFirstFrame, 0, 0},
        {"start_tcp", throughFirstFrame / kTcpStride,
         [](int n) {
             XCut cut;
             cut.nth = n * kTcpStride;
             return cut;
         },
         testsupport::XTransport::kTcpFrom100, 0, 0, 0},
        // Between requests: the server lost while the program works on its
        // own (Xlib reading the compose table, loading its data, the GL
        // driver building its code), where only a watch on the connections
        // can notice at once.
        {"between_requests", static_cast<int>(runThroughFirstFrame / runStep), countOnly,
         testsupport::XTransport::kLocal, 0, runStep, 0},
        // The same, every third step, with the program's connections on
        // descriptors above 1024.
        {"between_requests_above_1024", static_cast<int>(runThroughFirstFrame / (3 * runStep)),
         countOnly, testsupport::XTransport::kLocal, 0, 3 * runStep, kManyDescriptors},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        std::unique_ptr<InheritedDescriptors> inherited;
        if (phase.inheritedFds > 0) {
            inherited = std::make_unique<InheritedDescriptors>(phase.inheritedFds);
            ASSERT_GE(inherited->Highest(), 1024)
                << "the test process may not open " << phase.inheritedFds << " descriptors";
        }
        const std::vector<Outcome> outcomes =
            Sweep(servers, phase.count, phase.rule, phase.transport, phase.escapeAt,
                  phase.runStepUs, phase.name);
        std::vector<long> cutToEnd;
        for (int n = 1; n <= phase.count; ++n) {
            const Outcome& o = outcomes[static_cast<size_t>(n)];
            const bool zero = o.ended && WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0;
            const std::string at =
                phase.runStepUs > 0
                    ? std::to_string(n * phase.runStepUs / 1000) + " ms into its run"
                    : "request " + std::to_string(n);
            std::printf("%s %s: %s, %s %d after %ld ms, window thread ran %.1f ms\n", phase.name,
                        at.c_str(), o.cut ? "cut" : "not cut",
                        !o.ended              ? "still running"
                        : WIFEXITED(o.status) ? "exit code"
                                              : "signal",
                        WIFEXITED(o.status) ? WEXITSTATUS(o.status) : WTERMSIG(o.status), o.ms,
                        o.runAfterCutMs);
            EXPECT_TRUE(o.ended) << phase.name << " " << at << ": still running";
            EXPECT_TRUE(zero) << phase.name << " " << at << ": status " << o.status << " "
                              << o.err;
            if (o.cut) {
                EXPECT_LE(o.runAfterCutMs, kRunAfterCutMs)
                    << phase.name << " " << at << ": went on working after the cut (its window "
                    << "thread ran " << o.runAfterCutMs << " ms more, ended after " << o.ms
                    << " ms)";
            }
            // The program's teardown is a few requests shorter on some runs
            // than on the one counted: uncut is right only where it ended
            // before the request to cut at.
            if (phase.escapeAt == 0 || o.requestsAfterEscape >= n) {
                EXPECT_TRUE(o.cut) << phase.name << " " << at << " was never cut";
            }
            if (o.cut && o.ended) cutToEnd.push_back(o.ms);
        }
        RecordProperty(std::string(phase.name) + "_cases", phase.count);
        if (!cutToEnd.empty()) {
            std::sort(cutToEnd.begin(), cutToEnd.end());
            const auto at = [&](double q) {
                return static_cast<int>(cutToEnd[static_cast<size_t>(q * (cutToEnd.size() - 1))]);
            };
            RecordProperty(std::string(phase.name) + "_median_ms", at(0.5));
            RecordProperty(std::string(phase.name) + "_p99_ms", at(0.99));
            RecordProperty(std::string(phase.name) + "_slowest_ms", at(1.0));
        }
    }
    EXPECT_EQ(ChildrenLeft(serverPids), std::vector<pid_t>()) << "a process was left";
}

// A server that takes the connection and closes it before its set-up reply
// (dying then, or refusing the client) is not "no display": the program
// says that the server closed the connection, and ends with 0.
TEST(LostConnectionE2eTest, AServerClosingAtTheSetUpIsNamedAsSuch) {
    testsupport::PrivateXServer server("640x480x24");
    ASSERT_FALSE(server.DisplayName().empty()) << "Xvfb did not start";
    XConnectionCutter cutter(server.DisplayName(), XCut());
    ASSERT_FALSE(cutter.DisplayName().empty());
    cutter.CutNow();
    const std::string err = kBuildDir + "/e2e_setup_cut_stderr.txt";
    DemoProcess demo(kBuildDir, err, DemoEnvironment(cutter.DisplayName()));
    ASSERT_TRUE(demo.Started());
    ASSERT_TRUE(demo.WaitForExit(kHangLimit)) << ReadFile(err);
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
    const std::string text = ReadFile(err);
    EXPECT_NE(text.find("closed the connection"), std::string::npos) << text;
    EXPECT_EQ(text.find("no display to show a window on"), std::string::npos) << text;
}

// A crash while the program's X connection is alive is not the lost
// connection's doing: mid-run it stays a crash, never an end with code 0,
// whatever it is (any of the five crash signals, sent from outside; a fault
// in the GL driver as it swaps a frame; the drawing thread's stack
// overflowing there). A crash is what the build makes of it: a death by
// that signal, or, in a build with a sanitizer, the sanitizer's report and
// the exit code it ends with. Either way the desktop first gets its mode
// back: on a 1024x768 screen with a 640x480 mode, which the demo switched
// to, the screen shows 1024x768 again once the demo has ended. Where giving
// the mode back crashes in turn (on the thread that gives it back), the
// end's deadline ends the demo, still by the first crash's signal. One
// inside the GL driver while SDL makes the window's context (the window
// alive) ends the run with code 0, after one line that says the program
// crashed, not that its window was destroyed.
TEST(LostConnectionE2eTest, ACrashGivesTheModeBackAndStaysACrashUnlessItMakesTheContext) {
    struct Case {
        const char* name;
        int signal;      // the crash's; 0: the run ends with code 0
        bool sent;       // the signal sent once the mode is switched
        std::string gl;  // the GL library SDL loads instead of the system's
        bool restoreCrashes = false;  // giving the mode back aborts
    };
    const Case cases[] = {
        {"SIGSEGV sent", SIGSEGV, true, ""},
        {"SIGABRT sent", SIGABRT, true, ""},
        {"SIGBUS sent", SIGBUS, true, ""},
        {"SIGFPE sent", SIGFPE, true, ""},
        {"SIGILL sent", SIGILL, true, ""},
        {"a driver fault at a swap", SIGSEGV, false, VELTRANE_FAULTING_SWAP_GL},
        {"the stack overflowing at a swap", SIGSEGV, false, VELTRANE_OVERFLOWING_SWAP_GL},
        {"SIGSEGV sent, giving the mode back aborting", SIGSEGV, true, "", true},
        {"a driver fault while the GL context is made", 0, false, kCrashingGl},
    };
    // No core file left in the build folder.
    const rlimit noCore = {0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PrivateXServer server("1024x768x24", false, testsupport::XTransport::kLocal,
                                           {"+extension", "RANDR"});
        ASSERT_FALSE(server.DisplayName().empty()) << "Xvfb did not start";
        e2e::XScreen screen(server.DisplayName());
        ASSERT_TRUE(screen.AddMode640x480()) << "no RandR on " << server.DisplayName();
        const std::string err = kBuildDir + "/e2e_crash_stderr.txt";
        std::vector<std::pair<std::string, std::string>> environment = {
            {"DISPLAY", server.DisplayName()}};
        if (!c.gl.empty()) environment.emplace_back("SDL_OPENGL_LIBRARY", c.gl);
        if (c.restoreCrashes) {
            environment.emplace_back("LD_PRELOAD", VELTRANE_CRASHING_RESTORE);
#if defined(__SANITIZE_ADDRESS__)
            // The sanitizer's runtime no longer comes first, which is meant.
            const char* options = std::getenv("ASAN_OPTIONS");
            environment.emplace_back("ASAN_OPTIONS", std::string(options != nullptr ? options : "") +
                                                         ":verify_asan_link_order=0");
#endif
        }
        DemoProcess demo(kBuildDir, err, environment);
        ASSERT_TRUE(demo.Started());
        if (c.signal != 0) {
            // The demo's mode, polled often: a crash a second into the
            // frames comes well after it.
            int width = 0, height = 0;
            const auto until = Clock::now() + 30s;
            while (demo.Running() && Clock::now() < until &&
                   !(screen.ModeSize(width, height) && width == 640 && height == 480))
                std::this_thread::sleep_for(2ms);
            ASSERT_EQ(width, 640) << "the demo did not switch the mode; " << ReadFile(err);
            ASSERT_EQ(height, 480) << "the demo did not switch the mode; " << ReadFile(err);
            if (c.sent) {
                ASSERT_EQ(kill(demo.Pid(), c.signal), 0);
            }
        }
        ASSERT_TRUE(demo.WaitForExit(15s)) << "the crash did not end the demo";
        const int status = demo.WaitStatus();
        const std::string text = ReadFile(err);
        int width = 0, height = 0;
        ASSERT_TRUE(screen.ModeSize(width, height));
        if (c.restoreCrashes) {
            EXPECT_EQ(width, 640) << "the mode was given back: giving it back never crashed";
        } else {
            EXPECT_EQ(width, 1024) << "the screen was left in the demo's mode";
            EXPECT_EQ(height, 768) << "the screen was left in the demo's mode";
        }
        if (c.signal == 0) {
            EXPECT_TRUE(demo.ExitedWithZero()) << "status " << status << "; " << text;
            EXPECT_EQ(text,
                      "video: the program crashed while its GL context was made; the program "
                      "ends\n");
            continue;
        }
        const bool diedOfIt = WIFSIGNALED(status) && WTERMSIG(status) == c.signal;
        const bool sanitizerReport = WIFEXITED(status) && WEXITSTATUS(status) != 0 &&
                                     text.find("Sanitizer") != std::string::npos;
        EXPECT_TRUE(diedOfIt || sanitizerReport) << "status " << status << "; " << text;
    }
}

// The sockets of the process `pid` (its descriptors that are sockets).
int SocketsOf(pid_t pid) {
    int count = 0;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (fds == nullptr) return -1;
    while (dirent* entry = readdir(fds)) {
        char target[64] = {};
        const std::string path = folder + "/" + entry->d_name;
        if (readlink(path.c_str(), target, sizeof(target) - 1) > 0 &&
            std::string(target).rfind("socket:", 0) == 0)
            ++count;
    }
    closedir(fds);
    return count;
}

// A session bus of the test's own (dbus-daemon), which SDL's video start
// connects to, as on every desktop, killed while that start goes on (a few
// milliseconds after the program's connection to it appears, its
// connection made by then): its socket closing is not the loss of the X
// server. The program goes on to draw its frames and leaves on Escape with
// code 0, having said nothing about a closed connection.
TEST(LostConnectionE2eTest, ASessionBusClosingWhileTheVideoStartsDoesNotEndIt) {
    const int afterConnectionMs[] = {5, 15, 30};
    testsupport::PrivateXServer server("640x480x24");
    ASSERT_FALSE(server.DisplayName().empty()) << "Xvfb did not start";
    for (const int afterMs : afterConnectionMs) {
        SCOPED_TRACE(std::to_string(afterMs) + " ms after the program's connection to the bus");
        e2e::TempDir folder;
        ASSERT_FALSE(folder.Path().empty());
        const std::string socket = folder.Path() + "/bus";
        DemoProcess bus({"/usr/bin/dbus-daemon", "--session", "--nofork",
                         "--address=unix:path=" + socket},
                        folder.Path(), folder.Path() + "/bus_stderr.txt");
        ASSERT_TRUE(bus.Started());
        struct stat listening;
        const auto until = Clock::now() + 10s;
        while (stat(socket.c_str(), &listening) != 0 && bus.Running() && Clock::now() < until)
            std::this_thread::sleep_for(2ms);
        ASSERT_EQ(stat(socket.c_str(), &listening), 0)
            << "dbus-daemon (from the package dbus-daemon) did not start: "
            << ReadFile(folder.Path() + "/bus_stderr.txt");
        // Whatever the daemon opens for itself once it listens is open by now.
        std::this_thread::sleep_for(200ms);
        const int ownSockets = SocketsOf(bus.Pid());
        ASSERT_GT(ownSockets, 0);

        const std::string err = kBuildDir + "/e2e_session_bus_stderr.txt";
        auto environment = DemoEnvironment(server.DisplayName());
        environment.emplace_back("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
        XScreen screen(server.DisplayName());
        ASSERT_NE(screen.Connection(), nullptr);
        DemoProcess demo(kBuildDir, err, environment);
        ASSERT_TRUE(demo.Started());
        while (SocketsOf(bus.Pid()) <= ownSockets && demo.Running() && Clock::now() < until)
            std::this_thread::sleep_for(200us);
        ASSERT_GT(SocketsOf(bus.Pid()), ownSockets) << "the program never connected to the bus";
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        ASSERT_EQ(kill(bus.Pid(), SIGKILL), 0);

        ASSERT_NE(screen.WaitForPicture(demo, kBuildDir + "/e2e_session_bus.png"), 0u)
            << "no picture: the program ended (" << demo.WaitStatus() << ") " << ReadFile(err);
        ASSERT_TRUE(e2e::Xdotool(server.DisplayName(), "key Escape"));
        ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
        EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
        EXPECT_EQ(ReadFile(err).find("closed the connection"), std::string::npos) << ReadFile(err);
    }
}

// The program never grabs the X server, which would freeze every other
// client (the window manager, a terminal) for as long as it held it, or
// for good while the program is stopped in a debugger: its requests pass
// through a cutter that cuts at the first grab, from its start through its
// first frames and its end on Escape.
TEST(LostConnectionE2eTest, NeverGrabsTheServer) {
    testsupport::PrivateXServer server("640x480x24");
    ASSERT_FALSE(server.DisplayName().empty()) << "Xvfb did not start";
    XCut atAGrab;
    atAGrab.nth = 1;
    atAGrab.opcode = X_GrabServer;
    XConnectionCutter cutter(server.DisplayName(), atAGrab);
    ASSERT_FALSE(cutter.DisplayName().empty());
    XScreen screen(server.DisplayName());
    ASSERT_NE(screen.Connection(), nullptr);
    const std::string err = kBuildDir + "/e2e_no_grab_stderr.txt";
    DemoProcess demo(kBuildDir, err, DemoEnvironment(cutter.DisplayName()));
    ASSERT_TRUE(demo.Started());
    const Window window = screen.WaitForPicture(demo, kBuildDir + "/e2e_no_grab.png");
    EXPECT_FALSE(cutter.cut()) << "the program grabbed the server";
    ASSERT_NE(window, 0u) << ReadFile(err);
    ASSERT_TRUE(e2e::Xdotool(server.DisplayName(), "key Escape"));
    ASSERT_TRUE(demo.WaitForExit(15s)) << "Escape did not end the demo";
    EXPECT_TRUE(demo.ExitedWithZero()) << demo.WaitStatus();
    EXPECT_FALSE(cutter.cut()) << "the program grabbed the server";
    EXPECT_GT(cutter.RequestsAfterKeyPress(), 0) << "its requests did not pass the cutter";
}

}  // namespace

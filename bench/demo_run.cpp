// The real demo for N seconds, as a person runs it: start-up time (to the
// window, to the first frame), frames per second in each scene reached, and
// how long Escape takes to end it, and its peak memory (largest resident set). Frame times come from a library preloaded
// into the program that stamps every buffer swap; frames are given to the
// scene whose time window held the demo clock when the frame began, the
// clock being taken as the time since the first frame.
// Usage: bench_demo_run [seconds]   (needs an X display; default 30 s)

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "demo/script.h"
#include "kernel/demo_kernel.h"

namespace {

int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Scene {
    const char* name;
    uint32_t startMs, endMs;
    std::vector<double> frameMs;
};

// The scenes' windows as the script gives them to the kernel.
std::vector<Scene> ScriptScenes() {
    static const char* const names[] = {"intro",  "synapse helix", "desert",
                                        "chrome", "machine",       "greetings",
                                        "morph",  "tunnel",        "end scroller"};
    std::vector<Scene> scenes;
    dru_cDemoKernel kernel;
    if (!InitDemoScript()) return scenes;
    for (uint32_t i = 1; i <= 9 && i < kernel.parts.count; ++i) {
        const dru_cPart& p = *kernel.parts.items[i];
        scenes.push_back(
            {names[i - 1],
             dru_cDemoKernel::ToMilliseconds(p.startMinutes, p.startSeconds, p.startMilliseconds),
             dru_cDemoKernel::ToMilliseconds(p.endMinutes, p.endSeconds, p.endMilliseconds),
             {}});
    }
    kernel.RemoveAllParts();
    return scenes;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("bench_demo_run: needs an X display (DISPLAY is not set)\n");
        return 0;
    }
    char stampPath[] = "/tmp/veltrane_swapsXXXXXX";
    const int fd = mkstemp(stampPath);
    if (fd < 0) return 1;
    close(fd);

    const int64_t spawned = NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(VELTRANE_BUILD_DIR) != 0) _exit(127);
        setenv("LD_PRELOAD", SWAP_STAMPS_LIB, 1);
        setenv("VELTRANE_SWAP_STAMPS", stampPath, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        execl(VELTRANE_BINARY, VELTRANE_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return 1;

    int status = 0;
    bool exited = false;
    rusage usage = {};
    int64_t endedAlone = 0;
    const int64_t until = spawned + static_cast<int64_t>(seconds * 1e9);
    // The run takes as long as asked, minutes for a whole one: how far it
    // has come goes to standard error every 10 s, the figures come at the end.
    int64_t nextReport = spawned + 10000000000LL;
    std::fprintf(stderr, "bench_demo_run: the demo runs for %.0f s\n", seconds);
    while (!exited && NowNs() < until) {
        exited = wait4(pid, &status, WNOHANG, &usage) == pid;
        if (exited) endedAlone = NowNs();
        if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!exited && NowNs() >= nextReport && nextReport < until) {
            std::fprintf(stderr, "bench_demo_run: %3.0f of %.0f s\n", (nextReport - spawned) / 1e9,
                         seconds);
            nextReport += 10000000000LL;
        }
    }
    int64_t escaped = 0, ended = 0;
    if (!exited) {
        escaped = NowNs();
        if (std::system("xdotool key Escape >/dev/null 2>&1") != 0) kill(pid, SIGTERM);
        const int64_t limit = NowNs() + 20000000000LL;
        while (!exited && NowNs() < limit) {
            exited = wait4(pid, &status, WNOHANG, &usage) == pid;
            if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ended = NowNs();
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::printf("the demo did not end within 20 s of Escape\n");
        }
    }

    int64_t window = 0;
    std::vector<int64_t> swaps;
    {
        std::ifstream in(stampPath);
        char kind;
        long long ns;
        while (in >> kind >> ns) {
            if (kind == 'w' && window == 0) window = ns;
            if (kind == 's') swaps.push_back(ns);
        }
    }
    std::remove(stampPath);

    const std::string code =
        WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) : "killed";
    if (endedAlone != 0)
        std::printf("demo run: ended by itself after %.1f s, %s\n", (endedAlone - spawned) / 1e9,
                    code.c_str());
    else
        std::printf("demo run: left by Escape after %.1f s, %s\n", seconds, code.c_str());
    if (exited) std::printf("peak memory: %.1f MB resident\n", usage.ru_maxrss / 1024.0);
    if (window != 0) std::printf("start-up: window after %.1f ms\n", (window - spawned) / 1e6);
    if (swaps.empty()) {
        std::printf("no frame was drawn\n");
        return 0;
    }
    std::printf("start-up: first frame after %.1f ms\n", (swaps[0] - spawned) / 1e6);

    std::vector<Scene> scenes = ScriptScenes();
    for (size_t i = 1; i < swaps.size(); ++i) {
        const double clockMs = (swaps[i - 1] - swaps[0]) / 1e6;
        for (Scene& s : scenes)
            if (s.startMs <= clockMs && clockMs < s.endMs)
                s.frameMs.push_back((swaps[i] - swaps[i - 1]) / 1e6);
    }
    std::printf("%-14s %7s %9s %10s %10s\n", "scene", "frames", "frames/s", "median ms",
                "worst ms");
    for (Scene& s : scenes) {
        if (s.frameMs.empty()) continue;
        double total = 0.0;
        for (double ms : s.frameMs) total += ms;
        std::vector<double> sorted = s.frameMs;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-14s %7zu %9.1f %10.2f %10.2f\n", s.name, s.frameMs.size(),
                    1000.0 * s.frameMs.size() / total, sorted[sorted.size() / 2], sorted.back());
    }
    if (escaped != 0 && exited) std::printf("Escape to exit: %.1f ms\n", (ended - escaped) / 1e6);
    return 0;
}

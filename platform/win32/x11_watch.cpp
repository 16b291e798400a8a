// Xlib's error handling, in place before SDL's X11 driver starts.
//
// Xlib reports a protocol error (a request on a window that someone else
// destroyed, say) and a lost connection (the client killed, the server
// gone) through process-wide handlers. SDL's own protocol error handler
// tries to undo the full-screen mode switch from inside the handler, while
// Xlib still holds the display, and waits for itself for good; Xlib's
// defaults print and exit with code 1. Neither is how the program ends.
//
// A protocol error ends the run as the window system's close command
// would: the handler writes one line naming the failed request to standard
// error and sets a lock-free flag; the window's thread reads the flag at
// its next message pump and closes the window, and the teardown runs as
// usual with the program's exit code. The handler takes no Xlib, SDL,
// allocation or lock, so it is safe whatever Xlib holds when it calls it,
// and on any thread. The window's thread may not come back to its pump: an
// error in the window's first milliseconds finds it inside SDL, waiting for
// a notice that its window was shown that never comes, or inside the GL
// driver, which may crash on the window's remains. So the handler also
// wakes the layer's watcher thread (below), which gives the window's thread
// a short time to tear down and then ends the process with the program's
// exit code itself; and a crash after an X error ends it too.
//
// A lost connection ends the process inside the handler with the program's
// exit code. Returning would leave every later Xlib call failing at once,
// and SDL waits in loops of such calls for the notices that its window was
// shown, hidden or resized: they never come, and the program would spin
// for ever. Nothing of ours waits to be written (standard error is
// unbuffered; the program writes no files).
//
// Every end of the run goes one way out, GiveTheDesktopModeBack, which
// gives the screen the desktop's mode: the program's own return from its
// teardown (a close, a signal, an X error it got back to its pump for),
// and EndProcess, which every other end takes (a lost connection, the
// grace after an X error running out, any crash) before it ends the
// process. A server that lives on (the program's client killed by
// another, a window destroyed under SDL) keeps the mode SDL switched to,
// and SDL will never switch back. A server that stops answering would
// hold the end for good, so the end has a deadline, a timer of the
// kernel's that ends the process when it runs out, whatever the process is
// doing then.
//
// The window's thread may be busy for a while between two calls to Xlib
// (loading data, the GL driver compiling its code), so a thread of the
// layer's own also waits on the connections and ends the process as soon as
// a server closes one.
//
// The connections watched are the program's own to its X server, and no
// other socket: SDL's video start also connects to the session bus, and a
// sound server or any library may connect anywhere; their loss is not the
// program's end. Before SDL's video starts, the layer opens a connection of
// its own to the server DISPLAY names, as SDL's is about to: whatever form
// DISPLAY takes, that connection's peer is the server's exact address, and
// a socket is the X server's when its peer is the same. The layer's own
// connection also reads and sets the screen's mode (x11_mode.cpp). While
// the video starts its connections are not known yet, and Xlib works there
// on its own for tens of milliseconds (it reads the keyboard's whole
// compose table when SDL opens its input method), so the watcher starts
// with the video and, until the start is over, looks every few
// milliseconds through all the process's descriptors, whatever their
// number, for connections to that address opened since. A server that
// closes one then ends the process with one line on standard error, since
// the start may not have got far enough to say so itself.
//
// Not every reader of a dead connection goes through Xlib: the GL driver
// also talks to the server through the connection's XCB side, which only
// hands back an empty reply, and the software renderer, asking whether the
// server shares memory, reads that reply as if it had come. A crash while
// one of the process's X connections has been closed by its server is that
// lost connection's doing, and one after an X error or while SDL makes the
// GL context is the run's end too: each ends the process by the one way
// out, with the program's exit code. Any other crash (a fault, an abort, a
// crash signal sent) stays a crash: the desktop gets its mode back by the
// same way out, then the crashed thread hands its signal on to the handler
// that was there before (the default, whose core dump shows the crash where
// it happened, or a sanitizer's). A signal handler may not talk to Xlib, so
// the crashed thread hands the restore to the watcher and waits for it, the
// end's deadline set; should the deadline run out first, the process ends
// by the crash's signal all the same. The handler runs on a stack of its
// own on the window's thread, whose own stack may be what overflowed.

#include <SDL.h>
// Xlib: its process-wide error handlers, and a display's connection.
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<unsigned long>::is_always_lock_free,
              "the handlers only touch lock-free atomics");

std::atomic<bool> g_protocolError{false};
// The X window SDL makes a GL context for, while it makes it; 0 otherwise
// (see MarkX11ContextMaking).
std::atomic<unsigned long> g_contextWindow{0};
// Set once the process ends by EndProcess: the first to get there ends it,
// anyone after waits for that.
std::atomic<bool> g_ending{false};
// A crash that asks the watcher to end the process (see OnCrash).
enum EndAsked : int { kNoEndAsked, kCrashed, kCrashedMakingTheContext };
std::atomic<int> g_endAsked{kNoEndAsked};
// The signal of a crash that is not the run's end, once one has come: the
// process ends by it, whoever ends it. Set once the desktop has its mode
// back, the crashed thread takes that signal again.
std::atomic<int> g_crashSignal{0};
std::atomic<bool> g_crashMayEnd{false};

// How long the window's thread has, after an X error, to end the run
// through its own teardown before the watcher ends the process.
constexpr auto kTeardownGrace = std::chrono::milliseconds(1000);
// How long the process may take to end once its end has begun (the
// desktop's mode put back on the way): under a second from the loss.
constexpr long kEndBoundNs = 900L * 1000 * 1000;

// The layer's own connection to the X server DISPLAY names, and the
// server's end of it: the address every connection of the program's to
// that server has for its peer. Written before SDL's video starts, on the
// window's thread; read-only afterwards.
Display* g_own = nullptr;
sockaddr_storage g_server = {};
socklen_t g_serverLength = 0;

// The process's X connections, -1 in unused places: written by the window's
// thread, read by the watcher and the crash handler (which must not lock).
constexpr size_t kMaxConnections = 8;
std::atomic<int> g_connections[kMaxConnections] = {{-1}, {-1}, {-1}, {-1},
                                                   {-1}, {-1}, {-1}, {-1}};
// Wakes the watcher (an X error, new connections to watch, an end asked
// for): its reading end, and its writing end, which the handlers write one
// byte to.
std::atomic<int> g_wakeRead{-1};
std::atomic<int> g_wakeWrite{-1};
// True while SDL's video starts: the watcher looks for its connections.
std::atomic<bool> g_videoStarting{false};
constexpr int kStartScanMs = 2;

// The end's deadline: a timer that ends the process when it runs out. Made
// before anything can end the process; armed once the end begins.
timer_t g_endTimer;
std::atomic<bool> g_endTimerMade{false};
std::atomic<bool> g_endArmed{false};

void WakeWatcher() {
    const int fd = g_wakeWrite.load();
    if (fd < 0) return;
    const char byte = 1;
    // Non-blocking: a full pipe already holds a wake-up.
    const ssize_t written = write(fd, &byte, 1);
    (void)written;
}

void WriteLine(const char* line) {
    const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
    (void)written;
}

// The core protocol's errors by code; an extension's have no name here.
const char* const kErrorNames[] = {
    "",          "BadRequest", "BadValue",  "BadWindow", "BadPixmap",    "BadAtom",
    "BadCursor", "BadFont",    "BadMatch",  "BadDrawable", "BadAccess",  "BadAlloc",
    "BadColor",  "BadGC",      "BadIDChoice", "BadName", "BadLength", "BadImplementation",
};

int OnProtocolError(Display* display, XErrorEvent* error) {
    // The layer's own questions and settings (a window that is gone, a mode
    // the server refuses) are none of the run's, nor is anything once the
    // process ends.
    if (display == g_own || g_ending.load()) return 0;
    // One line for the first error: those after it come of the same cause.
    if (g_protocolError.exchange(true, std::memory_order_relaxed)) return 0;
    const unsigned code = error->error_code;
    const char* name = code < sizeof(kErrorNames) / sizeof(kErrorNames[0]) && code > 0
                           ? kErrorNames[code]
                           : "extension error";
    // Formatted on the stack and written with write(2): nothing allocates or
    // takes a lock.
    char line[128];
    const int length = std::snprintf(line, sizeof(line),
                                     "X error %s (code %u) on request %u.%u; the program ends\n",
                                     name, code, static_cast<unsigned>(error->request_code),
                                     static_cast<unsigned>(error->minor_code));
    if (length > 0) {
        const size_t size = std::min(static_cast<size_t>(length), sizeof(line) - 1);
        const ssize_t written = write(STDERR_FILENO, line, size);
        (void)written;
    }
    WakeWatcher();
    return 0;
}

// Ends the process by `signal`'s default action, at once, whatever this
// thread blocks. Safe in a signal handler.
[[noreturn]] void EndBy(int signal) {
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// Ends the process at once: with the program's exit code, or, after a crash
// that was not the run's end, by that crash's signal. Safe in a signal
// handler.
[[noreturn]] void ExitNow() {
    if (const int crash = g_crashSignal.load()) EndBy(crash);
    _exit(0);
}

void OnEndDeadline(int signal, siginfo_t* info, void*) {
    // Not the timer's: the signal's own action, as if it were not caught.
    if (info->si_code != SI_TIMER) EndBy(signal);
    ExitNow();
}

// Starts the end's deadline, once; false where the process has no timer
// for it, and then nothing may wait for the server at its end. Safe in a
// signal handler.
bool ArmTheEnd() {
    if (!g_endTimerMade.load()) return false;
    if (!g_endArmed.exchange(true)) {
        itimerspec bound = {};
        bound.it_value.tv_nsec = kEndBoundNs;
        timer_settime(g_endTimer, 0, &bound, nullptr);
    }
    return true;
}

// Ends the process with the program's exit code (and `line` on standard
// error, when given), through the one way out; after a crash that was not
// the run's end, the crashed thread ends it by its signal once the mode is
// back. Whoever comes second (the watcher and Xlib's handler may both see a
// loss) waits for the first to end the process.
[[noreturn]] void EndProcess(const char* line) {
    if (g_ending.exchange(true)) {
        if (ArmTheEnd()) {
            for (;;) pause();
        }
        ExitNow();
    }
    if (line != nullptr) WriteLine(line);
    GiveTheDesktopModeBack();
    if (g_crashSignal.load() == 0) _exit(0);
    g_crashMayEnd.store(true);
    for (;;) pause();
}

int OnConnectionLost(Display* display) {
    // Xlib exits with code 1 once this returns. A test process lets it: its
    // X server gone is a failed run, never a passed one.
    if (g_seam != nullptr) return 0;
    // The layer's own connection lost (its server gone, or the layer
    // dropped by it): nothing can be put back through it any more, and the
    // process ends as for any other connection lost.
    if (display == g_own) ExitNow();
    EndProcess(nullptr);
}

// What poll reports for a connection its server has closed.
constexpr short kClosed = POLLRDHUP | POLLHUP | POLLERR;

// Whether the server at the other end of one of the process's X connections
// has closed it. Safe in a signal handler.
bool AnX11ConnectionClosed() {
    for (const std::atomic<int>& connection : g_connections) {
        const int fd = connection.load();
        if (fd < 0) continue;
        pollfd closed = {fd, POLLRDHUP, 0};
        if (poll(&closed, 1, 0) == 1 && (closed.revents & kClosed)) return true;
    }
    return false;
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
struct sigaction g_previousCrashAction[sizeof(kCrashSignals) / sizeof(kCrashSignals[0])];

// The crash handler's own stack, for the window's thread: a crash there may
// be its stack overflowing, where no handler could run on it.
alignas(16) char g_crashStack[64 * 1024];
// The process the watcher and the end's deadline belong to: a child forked
// without a new program (SDL's message box) has neither.
pid_t g_watchedProcess = 0;

void OnCrash(int signal, siginfo_t* info, void*) {
    // SDL makes the context under an X error handler of its own and reads
    // the attributes of the window it asked for even when the question
    // failed: a window destroyed by another client at that moment crashes
    // it. The watcher asks the server whether that was it.
    if (g_contextWindow.load() != 0) {
        g_endAsked.store(kCrashedMakingTheContext);
    } else if (g_protocolError.load() || g_ending.load() || AnX11ConnectionClosed()) {
        // After an X error the window may be gone under SDL and the GL
        // driver, which were not made to survive that; a closed connection
        // is its loss's doing; and an end under way is ending the run anyway.
        g_endAsked.store(kCrashed);
    } else {
        // Not the run's end: it stays a crash, the process ending by its
        // signal, but the desktop gets its mode back first. The first crash
        // ends the process; any other waits for that.
        int first = 0;
        if (!g_crashSignal.compare_exchange_strong(first, signal)) {
            for (;;) pause();
        }
        // The watcher puts the mode back (a signal handler may not talk to
        // Xlib), and this thread waits for that, or for the deadline, which
        // then ends the process by this signal; this thread takes the
        // timer's signal too, should every other thread block it. Nothing
        // is waited for where nothing was switched, where the mode is being
        // put back already (the crash may be inside that), or in a forked
        // child.
        if (X11DesktopModeRecorded() && !g_endArmed.load() && g_wakeWrite.load() >= 0 &&
            getpid() == g_watchedProcess && ArmTheEnd()) {
            sigset_t deadline;
            sigemptyset(&deadline);
            sigaddset(&deadline, SIGALRM);
            pthread_sigmask(SIG_UNBLOCK, &deadline, nullptr);
            g_endAsked.store(kCrashed);
            WakeWatcher();
            const timespec step = {0, 1000 * 1000};
            while (!g_crashMayEnd.load()) nanosleep(&step, nullptr);
        }
        // Then the handler before ours takes it (the default, or a
        // sanitizer's). A fault comes again as the instruction runs again;
        // a signal sent is sent again.
        for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
            if (kCrashSignals[i] == signal) sigaction(signal, &g_previousCrashAction[i], nullptr);
        if (info->si_code <= 0) raise(signal);
        return;
    }
    // The watcher ends the process (a signal handler may not talk to Xlib);
    // should it not, the deadline does.
    if (!ArmTheEnd() || g_wakeWrite.load() < 0) ExitNow();
    WakeWatcher();
    for (;;) pause();
}

// The line for a crash while SDL made the GL context: whether the window
// was destroyed meanwhile, as the server tells.
const char* CrashWhileMakingTheContext() {
    XWindowAttributes attributes;
    const unsigned long window = g_contextWindow.load();
    if (g_own != nullptr && window != 0 && XGetWindowAttributes(g_own, window, &attributes) == 0)
        return "video: the window was destroyed while its GL context was made; the program ends\n";
    return "video: the program crashed while its GL context was made; the program ends\n";
}

// Calls `take` with every open descriptor of the process, whatever its
// number. The list is the kernel's, read with system calls alone: the
// watcher reads it while the window's thread may fork (libraries start
// helpers), and a child forked while the watcher held a lock (an
// allocator's, say) would wait for it for good. Where the list cannot be
// read (no /proc), every descriptor below the process's limit is tried, a
// poll of many at a time telling the open ones from the others, which it
// marks invalid.
template <typename Take>
void ForEachOpenFd(Take take) {
    const int listing = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing >= 0) {
        alignas(dirent64) char entries[4096];
        ssize_t size;
        while ((size = getdents64(listing, entries, sizeof(entries))) > 0) {
            for (ssize_t at = 0; at < size;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                int fd = 0;
                const char* digit = entry->d_name;
                for (; *digit >= '0' && *digit <= '9' && fd < (1 << 30); ++digit)
                    fd = fd * 10 + (*digit - '0');
                if (digit != entry->d_name && *digit == '\0' && fd != listing) take(fd);
            }
        }
        close(listing);
        return;
    }
    rlimit limit = {};
    const rlim_t most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? limit.rlim_cur
                            : 1u << 20;
    constexpr int kBatch = 256;
    for (rlim_t first = 0; first < most; first += kBatch) {
        pollfd fds[kBatch];
        const int count = static_cast<int>(std::min<rlim_t>(kBatch, most - first));
        for (int i = 0; i < count; ++i) fds[i] = pollfd{static_cast<int>(first) + i, 0, 0};
        if (poll(fds, static_cast<nfds_t>(count), 0) < 0) continue;
        for (int i = 0; i < count; ++i)
            if (!(fds[i].revents & POLLNVAL)) take(fds[i].fd);
    }
}

// Whether `fd` is connected to the X server DISPLAY names: its peer is the
// address of the layer's own connection's. A session bus, a sound server
// or any other socket is not.
bool ConnectedToTheXServer(int fd) {
    if (g_serverLength == 0) return false;
    sockaddr_storage peer;
    socklen_t length = sizeof(peer);
    return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
           length == g_serverLength && std::memcmp(&peer, &g_server, length) == 0;
}

// The sockets connected to the X server before SDL's video started (the
// layer's own, an inherited one): not the video's, whatever becomes of
// them. Written before the watcher starts, read-only afterwards; fixed
// storage, so that nothing goes while the watcher may still read it.
constexpr size_t kMostBeforeVideo = 64;
int g_beforeVideo[kMostBeforeVideo];
size_t g_beforeVideoCount = 0;

bool OpenedBeforeTheVideo(int fd) {
    return std::find(g_beforeVideo, g_beforeVideo + g_beforeVideoCount, fd) !=
           g_beforeVideo + g_beforeVideoCount;
}

// The connections to the X server SDL's video start has opened so far, up
// to `max`.
size_t ConnectionsOfTheVideo(int* fds, size_t max) {
    size_t count = 0;
    ForEachOpenFd([&](int fd) {
        if (count < max && !OpenedBeforeTheVideo(fd) && ConnectedToTheXServer(fd))
            fds[count++] = fd;
    });
    return count;
}

// The watcher thread: sleeps in poll on the X connections and its wake-up
// pipe; no Xlib but to end the process, no state of the layer but the
// atomics above. It ends the process as soon as a server closes a
// connection, a short grace after an X error, and when a crash asks it to.
// A connection the program closed itself would be reported as invalid and
// let go, but only at the watcher's next wake-up (a close on another thread
// does not wake a poll); the program never closes its displays before it
// ends, so none is ever taken for another file. While the video starts it
// wakes every few milliseconds to look for the connections opened since
// (what was connected before is not the video's).
void Watch() {
    using Clock = std::chrono::steady_clock;
    bool graceStarted = false;
    Clock::time_point graceEnds;
    bool letGo[kMaxConnections] = {};
    int watched[kMaxConnections];
    std::fill(watched, watched + kMaxConnections, -1);
    for (;;) {
        if (const int asked = g_endAsked.load())
            EndProcess(asked == kCrashedMakingTheContext ? CrashWhileMakingTheContext() : nullptr);
        pollfd fds[kMaxConnections + 1];
        nfds_t count = 0;
        fds[count++] = pollfd{g_wakeRead.load(), POLLIN, 0};
        const bool starting = g_videoStarting.load();
        if (starting) {
            int opened[kMaxConnections];
            const size_t n = ConnectionsOfTheVideo(opened, kMaxConnections);
            for (size_t i = 0; i < n; ++i) fds[count++] = pollfd{opened[i], POLLRDHUP, 0};
        }
        for (size_t i = 0; i < kMaxConnections; ++i) {
            const int fd = starting ? -1 : g_connections[i].load();
            if (fd != watched[i]) letGo[i] = false;
            watched[i] = fd;
            if (fd >= 0 && !letGo[i]) fds[count++] = pollfd{fd, POLLRDHUP, 0};
        }
        if (!graceStarted && g_protocolError.load()) {
            graceStarted = true;
            graceEnds = Clock::now() + kTeardownGrace;
        }
        int timeout = -1;
        if (graceStarted) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(graceEnds - Clock::now());
            if (left.count() <= 0) EndProcess(nullptr);
            timeout = static_cast<int>(left.count()) + 1;
        }
        if (starting && (timeout < 0 || timeout > kStartScanMs)) timeout = kStartScanMs;
        if (poll(fds, count, timeout) < 0) continue;
        if (fds[0].revents & POLLIN) {
            char drained[64];
            while (read(fds[0].fd, drained, sizeof(drained)) > 0) {
            }
        }
        for (nfds_t k = 1; k < count; ++k) {
            if (fds[k].revents & kClosed)
                EndProcess(starting ? "video: the X server closed the connection "
                                      "while the video was starting; the program ends\n"
                                    : nullptr);
            if (fds[k].revents & POLLNVAL)
                for (size_t i = 0; i < kMaxConnections; ++i)
                    if (watched[i] == fds[k].fd) letGo[i] = true;
        }
    }
}

void PublishConnections(const int* fds, size_t count) {
    for (size_t i = 0; i < kMaxConnections; ++i)
        g_connections[i].store(i < count ? fds[i] : -1);
    WakeWatcher();
}

// The layer's own connection to the server SDL's video is about to
// connect to, and that server's address.
void OpenOwnConnection() {
    g_own = XOpenDisplay(nullptr);
    g_serverLength = 0;
    if (g_own == nullptr) return;
    socklen_t length = sizeof(g_server);
    if (getpeername(ConnectionNumber(g_own), reinterpret_cast<sockaddr*>(&g_server), &length) == 0)
        g_serverLength = length;
}

// The end's deadline, as a timer whose signal ends the process.
void MakeEndTimer() {
    struct sigaction action = {};
    action.sa_sigaction = &OnEndDeadline;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    if (timer_create(CLOCK_MONOTONIC, &event, &g_endTimer) == 0) g_endTimerMade.store(true);
}

}  // namespace

void InstallX11Handlers() {
    XSetErrorHandler(&OnProtocolError);
    XSetIOErrorHandler(&OnConnectionLost);
    // As with a lost connection: a test process's crash stays a crash, and
    // nothing watches its connections or puts its screen's mode back.
    static bool crashWatched = false;
    if (g_seam != nullptr || crashWatched) return;
    crashWatched = true;
    MakeEndTimer();
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_wakeRead.store(wake[0]);
        g_wakeWrite.store(wake[1]);
    }
    g_watchedProcess = getpid();
    // An alternate stack of the sanitizer's, where it has put one, serves.
    stack_t crashStack = {};
    if (sigaltstack(nullptr, &crashStack) == 0 && (crashStack.ss_flags & SS_DISABLE)) {
        crashStack.ss_sp = g_crashStack;
        crashStack.ss_size = sizeof(g_crashStack);
        crashStack.ss_flags = 0;
        sigaltstack(&crashStack, nullptr);
    }
    struct sigaction action = {};
    action.sa_sigaction = &OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        sigaction(kCrashSignals[i], &action, &g_previousCrashAction[i]);
    // Only connections to the server SDL's video is about to open are
    // watched, and of those not any that were there before it starts (the
    // layer's own among them).
    OpenOwnConnection();
    g_beforeVideoCount = 0;
    ForEachOpenFd([](int fd) {
        if (g_beforeVideoCount < kMostBeforeVideo && ConnectedToTheXServer(fd))
            g_beforeVideo[g_beforeVideoCount++] = fd;
    });
    if (g_wakeRead.load() < 0) return;
    g_videoStarting.store(true);
    // It takes no signal meant for the program: it starts with all blocked.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    std::thread(&Watch).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void TakeBackX11ErrorHandler() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
    XSetErrorHandler(&OnProtocolError);
}

void WatchX11Server() {
    if (!g_videoStarting.load()) return;
    // The connections SDL's video start opened: its X11 driver's, to the
    // server it shows its windows on.
    int fds[kMaxConnections];
    const size_t count = ConnectionsOfTheVideo(fds, kMaxConnections);
    g_videoStarting.store(false);
    PublishConnections(fds, count);
}

void EndX11VideoStart() {
    // Nothing of a failed start is watched: the descriptors it had are
    // closed, and may soon be other files.
    if (g_videoStarting.exchange(false)) WakeWatcher();
}

::_XDisplay* OwnX11Connection() { return g_own; }

void MarkX11ContextMaking(unsigned long window) { g_contextWindow.store(window); }

bool X11ErrorSeen() { return g_protocolError.load(std::memory_order_relaxed); }

void GiveTheDesktopModeBack() {
    if (!X11DesktopModeRecorded() || !ArmTheEnd()) return;
    PutX11DesktopModeBack();
    // What the program does after its main (its global objects going) is
    // not the end's to bound; an end under way keeps its deadline.
    if (g_ending.load() || g_endAsked.load() != kNoEndAsked) return;
    const itimerspec disarmed = {};
    timer_settime(g_endTimer, 0, &disarmed, nullptr);
    g_endArmed.store(false);
}

}  // namespace platform::win32::detail

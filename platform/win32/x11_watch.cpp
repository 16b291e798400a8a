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
// for ever. Nothing is lost by ending there: a dead server has nothing left
// to restore, and nothing of ours waits to be written (standard error is
// unbuffered; the program writes no files).
//
// The window's thread may be busy for a while between two calls to Xlib
// (loading data, the GL driver compiling its code), so a thread of the
// layer's own also waits on the connections and ends the process as soon as
// a server closes one.
//
// The connections are those of the displays the program opened, whatever
// their transport or display number: the ones SDL's video start opens,
// narrowed, once the window exists, to the connections to its display's
// server. While the video starts they are not known yet, and Xlib works
// there on its own for tens of milliseconds (it reads the keyboard's whole
// compose table when SDL opens its input method), so the watcher starts
// with the video and, until the start is over, looks for the connections
// opened since every few milliseconds. A server that closes one then ends
// the process with one line on standard error, since the start may not have
// got far enough to say so itself.
//
// Not every reader of a dead connection goes through Xlib: the GL driver
// also talks to the server through the connection's XCB side, which only
// hands back an empty reply, and the software renderer, asking whether the
// server shares memory, reads that reply as if it had come. A crash while
// one of the process's X connections has been closed by its server is that
// lost connection's doing and ends the process as the handler does; any
// other crash goes on to the handler that was there before (the default,
// or a sanitizer's).

#include <SDL.h>
// Xlib: its process-wide error handlers, and a display's connection.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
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

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handlers only touch lock-free atomics");

std::atomic<bool> g_protocolError{false};

// How long the window's thread has, after an X error, to end the run
// through its own teardown before the watcher ends the process.
constexpr auto kTeardownGrace = std::chrono::milliseconds(1000);

// The process's X connections, -1 in unused places: written by the window's
// thread, read by the watcher and the crash handler (which must not lock).
constexpr size_t kMaxConnections = 8;
std::atomic<int> g_connections[kMaxConnections] = {{-1}, {-1}, {-1}, {-1},
                                                   {-1}, {-1}, {-1}, {-1}};
// Wakes the watcher (an X error, or new connections to watch): its reading
// end, and its writing end, which the handlers write one byte to.
std::atomic<int> g_wakeRead{-1};
std::atomic<int> g_wakeWrite{-1};
// True while SDL's video starts: the watcher looks for its connections.
std::atomic<bool> g_videoStarting{false};
constexpr int kStartScanMs = 2;

void WakeWatcher() {
    const int fd = g_wakeWrite.load();
    if (fd < 0) return;
    const char byte = 1;
    // Non-blocking: a full pipe already holds a wake-up.
    const ssize_t written = write(fd, &byte, 1);
    (void)written;
}

// The core protocol's errors by code; an extension's have no name here.
const char* const kErrorNames[] = {
    "",          "BadRequest", "BadValue",  "BadWindow", "BadPixmap",    "BadAtom",
    "BadCursor", "BadFont",    "BadMatch",  "BadDrawable", "BadAccess",  "BadAlloc",
    "BadColor",  "BadGC",      "BadIDChoice", "BadName", "BadLength", "BadImplementation",
};

int OnProtocolError(Display*, XErrorEvent* error) {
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

int OnConnectionLost(Display*) {
    // Xlib exits with code 1 once this returns. A test process lets it: its
    // X server gone is a failed run, never a passed one.
    if (g_seam != nullptr) return 0;
    _exit(0);
}

// The server's end of a connected socket; false for anything else.
bool PeerOf(int fd, sockaddr_storage* address, socklen_t* length) {
    *length = sizeof(*address);
    return getpeername(fd, reinterpret_cast<sockaddr*>(address), length) == 0;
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

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS};
struct sigaction g_previousCrashAction[sizeof(kCrashSignals) / sizeof(kCrashSignals[0])];

void OnCrash(int signal, siginfo_t* info, void*) {
    // After an X error the window may be gone under SDL and the GL driver,
    // which were not made to survive that: the run was ending anyway.
    if (g_protocolError.load() || AnX11ConnectionClosed()) _exit(0);
    // Not the lost connection's: the handler before ours takes it. A fault
    // comes again as the instruction runs again; a signal sent is sent again.
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        if (kCrashSignals[i] == signal) sigaction(signal, &g_previousCrashAction[i], nullptr);
    if (info->si_code <= 0) raise(signal);
}

// The connected sockets among the process's first descriptors (where a
// program's connections are), as a set of descriptor numbers. One poll
// tells the open descriptors from the others, which it marks invalid, so
// that only the few open ones are asked for a peer: the watcher scans every
// few milliseconds while the video starts.
constexpr int kScannedFds = 1024;
struct SocketSet {
    bool connected[kScannedFds] = {};
};

void ScanSockets(SocketSet* set) {
    pollfd fds[kScannedFds];
    for (int fd = 0; fd < kScannedFds; ++fd) fds[fd] = pollfd{fd, 0, 0};
    // Refused when the process may open fewer files than that: then every
    // descriptor is asked.
    const bool polled = poll(fds, kScannedFds, 0) >= 0;
    for (int fd = 0; fd < kScannedFds; ++fd) {
        sockaddr_storage address;
        socklen_t length;
        set->connected[fd] =
            !(polled && (fds[fd].revents & POLLNVAL)) && PeerOf(fd, &address, &length);
    }
}

SocketSet g_beforeVideo;

// The connections SDL's video start has opened so far, up to `max`: the
// connected sockets that were not there before it.
size_t ConnectionsOfTheVideo(int* fds, size_t max) {
    SocketSet now;
    ScanSockets(&now);
    size_t count = 0;
    for (int fd = 0; fd < kScannedFds && count < max; ++fd)
        if (now.connected[fd] && !g_beforeVideo.connected[fd]) fds[count++] = fd;
    return count;
}

// The watcher thread: sleeps in poll on the X connections and its wake-up
// pipe; no Xlib, no state of the layer but the atomics above. It ends the
// process as soon as a server closes a connection, and a short grace after
// an X error. A connection the program closed itself would be reported as
// invalid and let go, but only at the watcher's next wake-up (a close on
// another thread does not wake a poll); the program never closes its
// displays before it ends, so none is ever taken for another file. While
// the video starts it wakes every few milliseconds to look for the
// connections opened since (what was connected before is not the video's).
void Watch() {
    using Clock = std::chrono::steady_clock;
    bool graceStarted = false;
    Clock::time_point graceEnds;
    bool letGo[kMaxConnections] = {};
    int watched[kMaxConnections];
    std::fill(watched, watched + kMaxConnections, -1);
    for (;;) {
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
            if (left.count() <= 0) _exit(0);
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
            if (fds[k].revents & kClosed) {
                if (starting) {
                    static const char kLine[] =
                        "video: the X server closed the connection while the video was "
                        "starting; the program ends\n";
                    const ssize_t written = write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
                    (void)written;
                }
                _exit(0);
            }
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

}  // namespace

void InstallX11Handlers() {
    XSetErrorHandler(&OnProtocolError);
    XSetIOErrorHandler(&OnConnectionLost);
    // As with a lost connection: a test process's crash stays a crash, and
    // nothing watches its connections.
    static bool crashWatched = false;
    if (g_seam != nullptr || crashWatched) return;
    crashWatched = true;
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_wakeRead.store(wake[0]);
        g_wakeWrite.store(wake[1]);
    }
    struct sigaction action = {};
    action.sa_sigaction = &OnCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        sigaction(kCrashSignals[i], &action, &g_previousCrashAction[i]);
    // What was connected before SDL's video starts is not the video's.
    ScanSockets(&g_beforeVideo);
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
    // Until the window exists, the connections SDL's video start opened:
    // its X11 driver's, to the server it shows its windows on.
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

void WatchX11Display(::_XDisplay* display) {
    if (g_seam != nullptr || display == nullptr) return;
    // Every connection of the process to the same server as the display's
    // (SDL keeps a second one for its own requests).
    sockaddr_storage server;
    socklen_t serverLength;
    if (!PeerOf(ConnectionNumber(display), &server, &serverLength)) return;
    SocketSet connected;
    ScanSockets(&connected);
    int fds[kMaxConnections];
    size_t count = 0;
    for (int fd = 0; fd < kScannedFds && count < kMaxConnections; ++fd) {
        sockaddr_storage address;
        socklen_t length;
        if (connected.connected[fd] && PeerOf(fd, &address, &length) && length == serverLength &&
            std::memcmp(&address, &server, length) == 0)
            fds[count++] = fd;
    }
    PublishConnections(fds, count);
}

bool X11ErrorSeen() { return g_protocolError.load(std::memory_order_relaxed); }

}  // namespace platform::win32::detail

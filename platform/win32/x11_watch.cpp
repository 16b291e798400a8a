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
// and on any thread.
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
// Not every reader of a dead connection goes through Xlib: the GL driver
// also talks to the server through the connection's XCB side, which only
// hands back an empty reply, and the software renderer, asking whether the
// server shares memory, reads that reply as if it had come. A crash while
// one of the process's X connections has been closed by its server is that
// lost connection's doing and ends the process as the handler does; any
// other crash goes on to the handler that was there before (the default,
// or a sanitizer's).

#include <SDL.h>
// Xlib: its process-wide error handlers.
#include <X11/Xlib.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the handler only stores a lock-free flag");

std::atomic<bool> g_protocolError{false};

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
    return 0;
}

int OnConnectionLost(Display*) {
    // Xlib exits with code 1 once this returns. A test process lets it: its
    // X server gone is a failed run, never a passed one.
    if (g_seam != nullptr) return 0;
    _exit(0);
}

// An X server's address: a local socket under the servers' folder (abstract
// or on disk), or TCP port 6000 plus a display number.
bool IsXServer(const sockaddr_storage& address, socklen_t length) {
    if (address.ss_family == AF_UNIX) {
        static constexpr char kFolder[] = "/.X11-unix/X";
        const auto& local = reinterpret_cast<const sockaddr_un&>(address);
        const size_t size = length > offsetof(sockaddr_un, sun_path)
                                ? static_cast<size_t>(length) - offsetof(sockaddr_un, sun_path)
                                : 0;
        const size_t folder = sizeof(kFolder) - 1;
        for (size_t at = 0; at + folder <= size; ++at)
            if (std::equal(kFolder, kFolder + folder, local.sun_path + at)) return true;
        return false;
    }
    in_port_t port = 0;
    if (address.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    else if (address.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return port >= 6000 && port < 6100;
}

// The process's connections to an X server, into `fds` (at most `capacity`);
// their number. System calls only, so a signal handler may ask; the X
// connections are among the first descriptors a process opens.
size_t X11Connections(int* fds, size_t capacity) {
    size_t count = 0;
    for (int fd = 0; fd < 1024 && count < capacity; ++fd) {
        sockaddr_storage address;
        socklen_t length = sizeof(address);
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            IsXServer(address, length))
            fds[count++] = fd;
    }
    return count;
}

constexpr size_t kMaxConnections = 8;
// What poll reports for a connection its server has closed.
constexpr short kClosed = POLLRDHUP | POLLHUP | POLLERR;

// Whether the server at the other end of one of the process's X connections
// has closed it. Safe in a signal handler.
bool AnX11ConnectionClosed() {
    int fds[kMaxConnections];
    const size_t count = X11Connections(fds, kMaxConnections);
    for (size_t i = 0; i < count; ++i) {
        pollfd closed = {fds[i], POLLRDHUP, 0};
        if (poll(&closed, 1, 0) == 1 && (closed.revents & kClosed)) return true;
    }
    return false;
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS};
struct sigaction g_previousCrashAction[sizeof(kCrashSignals) / sizeof(kCrashSignals[0])];

void OnCrash(int signal, siginfo_t* info, void*) {
    if (AnX11ConnectionClosed()) _exit(0);
    // Not the lost connection's: the handler before ours takes it. A fault
    // comes again as the instruction runs again; a signal sent is sent again.
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        if (kCrashSignals[i] == signal) sigaction(signal, &g_previousCrashAction[i], nullptr);
    if (info->si_code <= 0) raise(signal);
}

}  // namespace

void InstallX11Handlers() {
    XSetErrorHandler(&OnProtocolError);
    XSetIOErrorHandler(&OnConnectionLost);
    // As with a lost connection: a test process's crash stays a crash.
    static bool crashWatched = false;
    if (g_seam != nullptr || crashWatched) return;
    crashWatched = true;
    struct sigaction action = {};
    action.sa_sigaction = &OnCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        sigaction(kCrashSignals[i], &action, &g_previousCrashAction[i]);
}

void TakeBackX11ErrorHandler() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
    XSetErrorHandler(&OnProtocolError);
}

void WatchX11Server() {
    // As with a lost connection: a test process is left to Xlib.
    static bool watching = false;
    if (g_seam != nullptr || watching) return;
    int fds[kMaxConnections];
    const size_t count = X11Connections(fds, kMaxConnections);
    if (count == 0) return;
    watching = true;
    std::array<pollfd, kMaxConnections> watched = {};
    for (size_t i = 0; i < count; ++i) watched[i] = pollfd{fds[i], POLLRDHUP, 0};
    // Sleeps in poll until a server closes a connection: no Xlib, no state
    // of the layer. A connection the program closed itself is let go. It
    // takes no signal meant for the program: it starts with all blocked.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    std::thread([watched, count]() mutable {
        size_t open = count;
        while (open > 0) {
            if (poll(watched.data(), count, -1) < 0) continue;
            for (size_t i = 0; i < count; ++i) {
                if (watched[i].revents & kClosed) _exit(0);
                if (watched[i].revents & POLLNVAL) {
                    watched[i].fd = -1;
                    --open;
                }
            }
        }
    }).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool X11ErrorSeen() { return g_protocolError.load(std::memory_order_relaxed); }

}  // namespace platform::win32::detail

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
// for ever. Only the screen's mode may need putting back: a server that
// lives on (the program's client killed by another, a proxy dropping the
// connection) keeps the mode SDL switched to, so the desktop's is put back
// through a connection of the process's own first, within a short bound (a
// dead server refuses it at once). Nothing of ours waits to be written
// (standard error is unbuffered; the program writes no files).
//
// The window's thread may be busy for a while between two calls to Xlib
// (loading data, the GL driver compiling its code), so a thread of the
// layer's own also waits on the connections and ends the process as soon as
// a server closes one.
//
// The connections watched are the program's own to its X server, and no
// other socket: SDL's video start also connects to the session bus, and a
// sound server or any library may connect anywhere; their loss is not the
// program's end. A socket is the X server's when its peer is the address
// DISPLAY names (the local socket of that number, in the file system or the
// abstract namespace, or the host's TCP port for it); once the window
// exists, when its peer is that of the window's own connection. While the
// video starts the connections are not known yet, and Xlib works there on
// its own for tens of milliseconds (it reads the keyboard's whole compose
// table when SDL opens its input method), so the watcher starts with the
// video and, until the start is over, looks every few milliseconds through
// all the process's descriptors, whatever their number, for connections to
// that address opened since. A server that closes one then ends the process
// with one line on standard error, since the start may not have got far
// enough to say so itself.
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
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_local.h"

namespace platform::win32::detail {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handlers only touch lock-free atomics");

std::atomic<bool> g_protocolError{false};
// Set while SDL makes the GL context (see MarkX11ContextMaking).
std::atomic<bool> g_makingContext{false};
// Set once the process ends for a lost connection: the first to see the
// loss ends it, anyone after waits for that.
std::atomic<bool> g_ending{false};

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
    // Once the process ends for a lost connection, an error on the
    // connection that gives the desktop its mode back is none of the run's.
    if (g_ending.load()) return 0;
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

void WriteLine(const char* line) {
    const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
    (void)written;
}

// Ends the process for a lost connection with the program's exit code (and
// `line` on standard error, when given), giving the screen its desktop mode
// back first: the server may live on (the program's client killed, a proxy
// dropping it), and SDL will never switch back. That takes a short bounded
// time; a dead server refuses the new connection at once. Whoever comes
// second (the watcher and Xlib's handler may both see the loss) waits for
// the first to end the process.
[[noreturn]] void EndForLostConnection(const char* line) {
    if (g_ending.exchange(true)) {
        for (;;) pause();
    }
    if (line != nullptr) WriteLine(line);
    RestoreX11DesktopMode();
    _exit(0);
}

int OnConnectionLost(Display*) {
    // Xlib exits with code 1 once this returns. A test process lets it: its
    // X server gone is a failed run, never a passed one.
    if (g_seam != nullptr) return 0;
    EndForLostConnection(nullptr);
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
    // SDL makes the context under an X error handler of its own and reads
    // the attributes of the window it asked for even when the question
    // failed: a window destroyed by another client at that moment crashes
    // it. Nothing else the program does is going on then.
    if (g_makingContext.load()) {
        WriteLine("video: the window was destroyed while its GL context was made; "
                  "the program ends\n");
        _exit(0);
    }
    // After an X error the window may be gone under SDL and the GL driver,
    // which were not made to survive that: the run was ending anyway.
    if (g_protocolError.load()) _exit(0);
    if (AnX11ConnectionClosed()) {
        // The watcher sees the same closed connection and ends the process
        // once it has given the desktop its mode back (a signal handler may
        // not talk to Xlib); should it not, the process ends here after a
        // little longer than that takes.
        WakeWatcher();
        for (int waited = 0; waited < 1500 && g_wakeRead.load() >= 0; ++waited) {
            const timespec millisecond = {0, 1000000};
            nanosleep(&millisecond, nullptr);
        }
        _exit(0);
    }
    // Not the lost connection's: the handler before ours takes it. A fault
    // comes again as the instruction runs again; a signal sent is sent again.
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        if (kCrashSignals[i] == signal) sigaction(signal, &g_previousCrashAction[i], nullptr);
    if (info->si_code <= 0) raise(signal);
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

// Where the X server named by DISPLAY listens, as Xlib reaches it:
// "[protocol/][host]:number[.screen]". No host (or "unix") is the local
// socket of that number, in the file system or in the abstract namespace,
// and, should that fail, TCP on this host; a host is TCP, on port 6000 plus
// the number. Read once, before SDL's video starts, on the window's thread.
struct XServerAddress {
    bool known = false;
    bool local = false;
    char unixPath[64] = {};
    static constexpr size_t kMostTcp = 8;
    sockaddr_storage tcp[kMostTcp] = {};
    socklen_t tcpLength[kMostTcp] = {};
    size_t tcpCount = 0;
};
XServerAddress g_server;

void AddTcpAddresses(const std::string& host, int number) {
    addrinfo hints = {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(6000 + number);
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return;
    for (addrinfo* a = found; a != nullptr && g_server.tcpCount < XServerAddress::kMostTcp;
         a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        std::memcpy(&g_server.tcp[g_server.tcpCount], a->ai_addr, a->ai_addrlen);
        g_server.tcpLength[g_server.tcpCount++] = a->ai_addrlen;
    }
    freeaddrinfo(found);
}

void ReadXServerAddress(const char* display) {
    g_server = XServerAddress{};
    if (display == nullptr) return;
    std::string name = display;
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) return;
    char* end = nullptr;
    const long number = std::strtol(name.c_str() + colon + 1, &end, 10);
    if (end == name.c_str() + colon + 1 || (*end != '\0' && *end != '.') || number < 0 ||
        number > 59535)
        return;
    std::string host = name.substr(0, colon);
    std::string protocol;
    if (const size_t slash = host.find('/'); slash != std::string::npos) {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    g_server.known = true;
    if (protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"))) {
        g_server.local = true;
        std::snprintf(g_server.unixPath, sizeof(g_server.unixPath), "/tmp/.X11-unix/X%ld",
                      number);
        if (protocol.empty() && host.empty())
            AddTcpAddresses("localhost", static_cast<int>(number));
        return;
    }
    AddTcpAddresses(host, static_cast<int>(number));
}

// The server's end of a connected socket; false for anything else.
bool PeerOf(int fd, sockaddr_storage* address, socklen_t* length) {
    *length = sizeof(*address);
    return getpeername(fd, reinterpret_cast<sockaddr*>(address), length) == 0;
}

bool SameTcpPeer(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family) return false;
    if (a.ss_family == AF_INET) {
        const auto& x = reinterpret_cast<const sockaddr_in&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in&>(b);
        return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
    }
    if (a.ss_family == AF_INET6) {
        const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in6&>(b);
        return x.sin6_port == y.sin6_port &&
               std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof(x.sin6_addr)) == 0;
    }
    return false;
}

// Whether `fd` is connected to the X server DISPLAY names: a session bus, a
// sound server or any other socket is not.
bool ConnectedToTheXServer(int fd) {
    if (!g_server.known) return false;
    sockaddr_storage peer;
    socklen_t length;
    if (!PeerOf(fd, &peer, &length)) return false;
    if (peer.ss_family == AF_UNIX) {
        if (!g_server.local) return false;
        const auto& address = reinterpret_cast<const sockaddr_un&>(peer);
        const size_t offset = offsetof(sockaddr_un, sun_path);
        if (length <= offset) return false;
        const char* path = address.sun_path;
        size_t size = length - offset;
        // The abstract namespace's names start with a zero byte.
        if (path[0] == '\0') {
            ++path;
            --size;
        }
        const size_t expected = std::strlen(g_server.unixPath);
        // A file system path may come with its terminating zero.
        if (size == expected + 1 && path[expected] == '\0') size = expected;
        return size == expected && std::memcmp(path, g_server.unixPath, expected) == 0;
    }
    for (size_t i = 0; i < g_server.tcpCount; ++i)
        if (SameTcpPeer(peer, g_server.tcp[i])) return true;
    return false;
}

// The sockets connected to the X server before SDL's video started (an
// inherited one, say): not the program's, whatever becomes of them. Sorted;
// written before the watcher starts, read-only afterwards.
std::vector<int> g_beforeVideo;

bool OpenedBeforeTheVideo(int fd) {
    return std::binary_search(g_beforeVideo.begin(), g_beforeVideo.end(), fd);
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
            if (fds[k].revents & kClosed)
                EndForLostConnection(starting ? "video: the X server closed the connection "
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
    // Only connections to the server SDL's video is about to open are
    // watched, and of those not any that were there before it starts.
    ReadXServerAddress(SDL_getenv("DISPLAY"));
    g_beforeVideo.clear();
    ForEachOpenFd([](int fd) {
        if (ConnectedToTheXServer(fd)) g_beforeVideo.push_back(fd);
    });
    std::sort(g_beforeVideo.begin(), g_beforeVideo.end());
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
    // Every connection the video opened to the same server as the
    // display's (SDL keeps a second one for its own requests), whatever
    // DISPLAY's form.
    sockaddr_storage server;
    socklen_t serverLength;
    if (!PeerOf(ConnectionNumber(display), &server, &serverLength)) return;
    int fds[kMaxConnections];
    size_t count = 0;
    ForEachOpenFd([&](int fd) {
        sockaddr_storage address;
        socklen_t length;
        if (count < kMaxConnections && !OpenedBeforeTheVideo(fd) && PeerOf(fd, &address, &length) &&
            length == serverLength && std::memcmp(&address, &server, length) == 0)
            fds[count++] = fd;
    });
    PublishConnections(fds, count);
}

void MarkX11ContextMaking(bool making) { g_makingContext.store(making); }

bool X11ErrorSeen() { return g_protocolError.load(std::memory_order_relaxed); }

}  // namespace platform::win32::detail

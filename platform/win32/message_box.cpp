// The signals that ask the program to end, and the blocking message box,
// made to end with the program.
//
// Every way a terminal or a desktop ends a program (Ctrl-C: SIGINT; the
// terminal closed: SIGHUP; Ctrl-\: SIGQUIT; a launcher or kill: SIGTERM)
// must run the teardown, which gives the desktop its display mode back; the
// default actions end the process at once, and SDL turns only SIGINT and
// SIGTERM into a quit event, and only from its start on. So the layer's
// main catches all four from the process's first moment: the handler sets a
// flag that the window's message pump turns into a close (and that the
// window system's close and a box's OK lead to as well), and ends a box
// that shows.
//
// SDL shows its X11 box from a forked process and waits for that process
// to end, retrying the wait through any signal: a signal to the program
// would neither end the box nor the wait, and a program killed meanwhile
// would leave the box on screen with nobody to answer it. So, while a box
// shows, those signals end the box's process, the program goes on as after
// OK and ends as on a close request; a signal that came before the box
// keeps it from showing at all; and the box's process dies with the
// program, however the program ends.

#include "platform/win32/win32_local.h"

// SDL2: the message box itself, and the quit event a close request is.
#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <new>

namespace platform::win32::detail {
namespace {

// Seen alike by the program and the box's process (one shared page): which
// process the box is, and whether a signal asked for the end. Each side
// writes its own field before it reads the other's, so a signal that comes
// while the box's process starts is seen by one side or the other.
struct BoxShare {
    std::atomic<pid_t> boxPid{0};
    std::atomic<int> endAsked{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<BoxShare*>::is_always_lock_free,
              "read and written from signal handlers and across processes");

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kEndSignalCount = sizeof(kEndSignals) / sizeof(kEndSignals[0]);

std::atomic<BoxShare*> g_share{nullptr};
// A signal asked this process to end. Any thread sets it (the handler).
std::atomic<int> g_endSignal{0};
// The ending signals are the layer's for the whole run (in the program),
// not only while a box shows (in tests, whose runner keeps its own).
bool g_caughtForTheRun = false;
// Set while a box is being shown: only the fork SDL makes for the box marks
// its child. Copied into the child by the fork.
volatile sig_atomic_t g_showing = 0;
pid_t g_program = 0;
// Once a signal has ended a box the user has asked for the end: a later box
// (say, an error while tearing down) would only hold the end up.
bool g_ended = false;

// Any thread of the program, or the box's process itself (it inherits the
// handler): a Ctrl-C reaches both.
void OnEndSignal(int signal) {
    g_endSignal.store(signal);
    BoxShare* share = g_share.load();
    if (share == nullptr) return;
    share->endAsked.store(1);
    const pid_t box = share->boxPid.load();
    if (box > 0) kill(box, SIGKILL);
}

void CatchEndSignals(struct sigaction* previous) {
    struct sigaction ending = {};
    ending.sa_handler = OnEndSignal;
    sigemptyset(&ending.sa_mask);
    for (size_t i = 0; i < kEndSignalCount; ++i)
        sigaction(kEndSignals[i], &ending, previous != nullptr ? &previous[i] : nullptr);
}

// In every child, right after its fork.
void MarkTheBoxProcess() {
    if (!g_showing) return;
    // Ends the box when the thread that showed it ends, which only happens
    // as the program ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have gone before the line above took effect.
    if (getppid() != g_program) _exit(0);
    BoxShare* share = g_share.load();
    share->boxPid.store(getpid());
    if (share->endAsked.load()) _exit(0);
}

bool PrepareBoxes() {
    if (g_share.load() != nullptr) return true;
    void* page = mmap(nullptr, sizeof(BoxShare), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    g_program = getpid();
    if (pthread_atfork(nullptr, nullptr, MarkTheBoxProcess) != 0) {
        munmap(page, sizeof(BoxShare));
        return false;
    }
    g_share.store(new (page) BoxShare);
    return true;
}

}  // namespace

void CatchEndSignalsForTheRun() {
    if (g_caughtForTheRun) return;
    g_caughtForTheRun = true;
    PrepareBoxes();
    CatchEndSignals(nullptr);
}

// Only where the layer catches the signals for the run: a test's box ended
// by a signal must not close every window the test process makes later.
bool EndSignalSeen() { return g_caughtForTheRun && g_endSignal.load() != 0; }

BoxResult ShowErrorBox(const char* caption, const char* text) {
    // The user has asked for the end already, before or during an earlier
    // box: a box would only hold it up.
    if (g_ended || EndSignalSeen()) {
        g_ended = true;
        return BoxResult::kNotShown;
    }
    // Without the means to end it from outside the box is still shown: a
    // box the user must confirm is better than none.
    const bool endable = PrepareBoxes();
    BoxShare* share = g_share.load();
    struct sigaction previous[kEndSignalCount] = {};
    const bool catchHere = endable && !g_caughtForTheRun;
    if (endable) {
        share->boxPid.store(0);
        share->endAsked.store(0);
        if (catchHere) CatchEndSignals(previous);
        g_showing = 1;
        // A signal that came just before the box's handling was in place
        // (one SDL turned into a quit event, where the layer does not catch
        // the signals for the whole run) or just before it was armed.
        if (EndSignalSeen() || SDL_HasEvent(SDL_QUIT)) share->endAsked.store(1);
    }
    const bool shown = share != nullptr && share->endAsked.load() != 0
                           ? false
                           : SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text,
                                                      nullptr) == 0;
    if (!endable) return shown ? BoxResult::kConfirmed : BoxResult::kNotShown;
    g_showing = 0;
    // SDL has waited for the box's process: its number may be given out
    // anew, and a signal from here on must not reach whoever has it now.
    share->boxPid.store(0);
    if (catchHere)
        for (size_t i = 0; i < kEndSignalCount; ++i) sigaction(kEndSignals[i], &previous[i], nullptr);
    if (share->endAsked.load() == 0) return shown ? BoxResult::kConfirmed : BoxResult::kNotShown;
    g_ended = true;
    // Where SDL's own handler is back in place (in tests), a quit event is
    // what the signal would have made: the next message pump hands the
    // window a close. In the program the signal's flag does the same.
    if (catchHere && SDL_WasInit(SDL_INIT_EVENTS) != 0 && !SDL_HasEvent(SDL_QUIT)) {
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return shown ? BoxResult::kEnded : BoxResult::kNotShown;
}

}  // namespace platform::win32::detail

// The blocking message box, made to end with the program. SDL shows its X11
// box from a forked process and waits for that process to end, retrying the
// wait through any signal: a Ctrl-C or a SIGTERM to the program would neither
// end the box nor the wait, and a program killed meanwhile would leave the
// box on screen with nobody to answer it. So, while a box shows, SIGINT and
// SIGTERM end the box's process, the program goes on as after OK and ends as
// on a close request; and the box's process dies with the program, however
// the program ends.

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
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read and written from signal handlers and across processes");

BoxShare* g_share = nullptr;
// Set while a box is being shown: only the fork SDL makes for the box marks
// its child. Copied into the child by the fork.
volatile sig_atomic_t g_showing = 0;
pid_t g_program = 0;
// Once a signal has ended a box the user has asked for the end: a later box
// (say, an error while tearing down) would only hold the end up.
bool g_ended = false;

// Any thread of the program, or the box's process itself (it inherits the
// handler): a Ctrl-C reaches both.
void EndTheBox(int) {
    g_share->endAsked.store(1);
    const pid_t box = g_share->boxPid.load();
    if (box > 0) kill(box, SIGKILL);
}

// In every child, right after its fork.
void MarkTheBoxProcess() {
    if (!g_showing) return;
    // Ends the box when the thread that showed it ends, which only happens
    // as the program ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have gone before the line above took effect.
    if (getppid() != g_program) _exit(0);
    g_share->boxPid.store(getpid());
    if (g_share->endAsked.load()) _exit(0);
}

bool PrepareBoxes() {
    if (g_share != nullptr) return true;
    void* page = mmap(nullptr, sizeof(BoxShare), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    g_share = new (page) BoxShare;
    g_program = getpid();
    return pthread_atfork(nullptr, nullptr, MarkTheBoxProcess) == 0;
}

}  // namespace

BoxResult ShowErrorBox(const char* caption, const char* text) {
    if (g_ended) return BoxResult::kNotShown;
    // Without the means to end it from outside the box is still shown: a
    // box the user must confirm is better than none.
    const bool endable = PrepareBoxes();
    struct sigaction previousInt = {}, previousTerm = {};
    if (endable) {
        g_share->boxPid.store(0);
        g_share->endAsked.store(0);
        struct sigaction ending = {};
        ending.sa_handler = EndTheBox;
        sigemptyset(&ending.sa_mask);
        sigaction(SIGINT, &ending, &previousInt);
        sigaction(SIGTERM, &ending, &previousTerm);
        g_showing = 1;
    }
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
    if (!endable) return shown ? BoxResult::kConfirmed : BoxResult::kNotShown;
    g_showing = 0;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    // SDL has waited for the box's process: its number may be given out anew.
    g_share->boxPid.store(0);
    if (g_share->endAsked.load() == 0) return shown ? BoxResult::kConfirmed : BoxResult::kNotShown;
    g_ended = true;
    // The signal came in place of SDL's own handler, which would have made
    // a quit event of it: the next message pump hands the window a close.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return BoxResult::kEnded;
}

}  // namespace platform::win32::detail

// The process entry point on Linux: hands over to the program's WinMain, as
// the original platform's start-up code does, and passes its result on.

#include <csignal>

#include "platform/win32/win32.h"
#include "platform/win32/win32_local.h"

int main() {
    // From the first moment on, every signal by which a terminal or a
    // desktop ends a program ends this one through its teardown, as a close
    // does, so the display mode is given back.
    platform::win32::detail::CatchEndSignalsForTheRun();
    // A write to an X connection the server has already closed must fail
    // as an error that the layer's lost-connection handling turns into a
    // clean end, not kill the process before that handling runs, as
    // SIGPIPE's default action would (Windows has no such signal).
    std::signal(SIGPIPE, SIG_IGN);
    static char commandLine[] = "";
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
    // However the run ended (its close, a signal, an X error), the desktop
    // gets its display mode back before the process goes, as on every other
    // way out; the teardown's own switch back leaves nothing to do here.
    platform::win32::detail::GiveTheDesktopModeBack();
    return code;
}

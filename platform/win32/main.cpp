// The process entry point on Linux: hands over to the program's WinMain, as
// the original platform's start-up code does, and passes its result on.

#include "platform/win32/win32.h"

int main() {
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
}

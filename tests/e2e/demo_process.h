#pragma once
// The real program started as a person starts it: in a working directory of
// the test's choosing, its standard error going to a file, sound through
// SDL's dummy driver, and the environment changed as the test asks. It runs
// in a process group of its own, and marks its environment, so that whatever
// it starts, even in a process group of its own, can be found and ended with
// it; and it sees no display but the one the test names, so that
// nothing it shows lands on the screen of the person running the tests.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class DemoProcess {
public:
    // `environment`: variables to set; an empty value removes the variable.
    // DISPLAY and WAYLAND_DISPLAY are removed unless the test sets them.
    DemoProcess(const std::string& workingDir, const std::string& errFile,
                const std::vector<std::pair<std::string, std::string>>& environment = {});
    // The same for `command` (a program and its arguments) in place of the
    // demo: a script that starts the demo, say. With `terminal`, a
    // pseudo-terminal's device, it runs in a session of its own (its group
    // the session's) with that terminal as its controlling terminal, its
    // standard input and its standard output, as a terminal's shell starts
    // a command in the foreground.
    DemoProcess(const std::vector<std::string>& command, const std::string& workingDir,
                const std::string& errFile,
                const std::vector<std::pair<std::string, std::string>>& environment = {},
                const std::string& terminal = "");
    // Kills the program, if still running, and everything it started: a test
    // never leaves anything behind, whatever ended it.
    ~DemoProcess();
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    bool Running();
    // True when the process ended within `limit`; WaitStatus() is then known.
    bool WaitForExit(std::chrono::milliseconds limit);
    bool ExitedWithZero() const;
    int WaitStatus() const { return status_; }
    // How long its first thread (the window's, which loads and draws) has
    // run so far, in microseconds to the scheduler's own precision, and
    // whether that thread has begun to end (from then on it only tears the
    // process down). False once the program has ended, or where the system
    // does not say.
    struct ThreadRun {
        long long microseconds = 0;
        bool ending = false;
    };
    bool FirstThreadRun(ThreadRun* run);
    // When it ended, and its largest resident set in kilobytes.
    std::chrono::steady_clock::time_point EndedAt() const { return endedAt_; }
    long PeakKilobytes() const { return peakKilobytes_; }
    // True once no process the program started is left (the program itself
    // included), waiting up to `limit` for them to go.
    bool WaitUntilNothingIsLeft(std::chrono::milliseconds limit);

private:
    void Poll();
    pid_t pid_ = -1;
    std::string mark_;
    int status_ = 0;
    bool exited_ = false;
    std::chrono::steady_clock::time_point endedAt_;
    long peakKilobytes_ = 0;
};

std::string ReadFile(const std::string& path);

// A folder of the test's own under /tmp, removed with everything in it when
// the object goes, however the test ended.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Empty when the folder could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace e2e

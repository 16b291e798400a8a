#pragma once
// The real program started as a person starts it: in a working directory of
// the test's choosing, its standard error going to a file, sound through
// SDL's dummy driver, and the environment changed as the test asks.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class DemoProcess {
public:
    // `environment`: variables to set; an empty value removes the variable.
    DemoProcess(const std::string& workingDir, const std::string& errFile,
                const std::vector<std::pair<std::string, std::string>>& environment = {});
    // Kills a program still running: a test never leaves it behind.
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
    // When it ended, and its largest resident set in kilobytes.
    std::chrono::steady_clock::time_point EndedAt() const { return endedAt_; }
    long PeakKilobytes() const { return peakKilobytes_; }

private:
    void Poll();
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::chrono::steady_clock::time_point endedAt_;
    long peakKilobytes_ = 0;
};

std::string ReadFile(const std::string& path);

}  // namespace e2e

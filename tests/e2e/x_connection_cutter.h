#pragma once
// A display of its own between the program and an X server: it passes the
// program's connection through until the program asks the server whether
// it has a given extension, and then closes the connection without an
// answer, as a server dying at that very moment would. The moment is
// exact, unlike killing the server on a timer.

#include <atomic>
#include <string>
#include <thread>

namespace e2e {

class XConnectionCutter {
public:
    // `server` as ":N"; `extension` as the program names it (e.g. "GLX").
    XConnectionCutter(const std::string& server, const std::string& extension);
    ~XConnectionCutter();
    XConnectionCutter(const XConnectionCutter&) = delete;
    XConnectionCutter& operator=(const XConnectionCutter&) = delete;

    // ":N" to give the program; empty when no display number was free.
    const std::string& DisplayName() const { return display_; }
    // True once a connection was cut at the question.
    bool cut() const { return cut_; }

private:
    void Relay(int client);
    std::string server_;
    std::string extension_;
    std::string display_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

}  // namespace e2e

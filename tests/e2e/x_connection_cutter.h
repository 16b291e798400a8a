#pragma once
// A display of its own between the program and an X server: it passes the
// program's connections through, counting the program's requests over all of
// them in the order they arrive, and at a chosen request closes every one of
// them without an answer, as a server dying at that very moment would. The
// moment is exact, unlike killing the server on a timer. Connections the
// program opens after the cut are closed at once.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/private_x_server.h"

namespace e2e {

using testsupport::XTransport;

// The request the connections are cut at.
struct XCut {
    // The `nth` request (1: the first) whose major opcode is `opcode` (0: any
    // request), counted from the program's first request or, with
    // `afterKeyPress`, from the first key press the server sends the program.
    // An `nth` of 0 never cuts: the cutter only counts.
    int nth = 0;
    uint8_t opcode = 0;
    bool afterKeyPress = false;
};

class XConnectionCutter {
public:
    // `server` as ":N". The program reaches the cutter by `transport`: a
    // local socket, or TCP on this host (a display number of 400 or more).
    XConnectionCutter(const std::string& server, const XCut& cut,
                      XTransport transport = XTransport::kLocal);
    ~XConnectionCutter();
    XConnectionCutter(const XConnectionCutter&) = delete;
    XConnectionCutter& operator=(const XConnectionCutter&) = delete;

    // ":N" (over TCP "127.0.0.1:N") to give the program; empty when no
    // display number was free.
    const std::string& DisplayName() const { return display_; }
    // Cuts every connection now, as a server dying between two requests
    // would; those the program opens later are closed at once.
    void CutNow();
    // True once the connections were cut, and when.
    bool cut() const { return cut_; }
    std::chrono::steady_clock::time_point CutAt() const;
    // The program's requests passed on to the server so far, from its first
    // request and since the first key press (0 before one).
    int Requests() const;
    int RequestsAfterKeyPress() const;

private:
    struct Link {
        int client;
        int server;
    };
    void Relay(int client);
    // Counts one whole request of the program, by its major opcode; true
    // when it is the one to cut at, and then every connection is cut.
    bool CountRequest(uint8_t opcode);
    void KeyPressed();
    void CutLocked();

    std::string server_;
    XCut rule_;
    std::string display_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    mutable std::mutex lock_;
    std::vector<Link> links_;
    int requests_ = 0;
    int requestsAfterKey_ = 0;
    bool keyPressed_ = false;
    int matching_ = 0;
    std::chrono::steady_clock::time_point cutAt_;
    std::thread thread_;
};

}  // namespace e2e

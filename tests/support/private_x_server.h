#pragma once
// An X server of the test's own (Xvfb), so that no test draws on the screen
// of whoever runs the tests, and a test may have a screen of another size or
// a window manager. It picks a free display number itself and stops with the
// object.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// How clients reach the server: its local socket, or TCP on this host with
// a display number of 100 or more (port 6100 and above), as busy hosts that
// forward X hand out.
enum class XTransport { kLocal, kTcpFrom100 };

class PrivateXServer {
public:
    // `screen` as Xvfb takes it, e.g. "1024x768x24". With a window manager
    // (twm, placing windows by itself), the server is ready once the manager
    // has taken charge of the screen: every window shown is put in a frame.
    // `options`: more of Xvfb's options, e.g. {"-fp", "built-ins"} for a
    // server with no fonts but its built-in ones.
    explicit PrivateXServer(const std::string& screen, bool withWindowManager = false,
                            XTransport transport = XTransport::kLocal,
                            const std::vector<std::string>& options = {});
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N" (over TCP "127.0.0.1:N") once the server accepts connections;
    // empty when it did not start.
    const std::string& DisplayName() const { return display_; }
    // Ends the server at once, as a crash would (SIGKILL); its clients lose
    // their connections.
    void Kill();

private:
    // Starts Xvfb: on the first free display number (`number` < 0), or on
    // `number` over TCP; the number it took, or empty.
    std::string StartServer(const std::string& screen, int number, const std::vector<std::string>& options);
    bool StartWindowManager();
    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    std::string settings_;
    std::string display_;
};

}  // namespace testsupport

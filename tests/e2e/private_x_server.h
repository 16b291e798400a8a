#pragma once
// An X server of the test's own (Xvfb), for a test that needs a screen of
// another size or must not share the test run's server with other tests.
// It picks a free display number itself and stops with the object.

#include <sys/types.h>

#include <string>

namespace e2e {

class PrivateXServer {
public:
    // `screen` as Xvfb takes it, e.g. "1024x768x24".
    explicit PrivateXServer(const std::string& screen);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N" once the server accepts connections; empty when it did not start.
    const std::string& DisplayName() const { return display_; }
    // Ends the server at once, as a crash would (SIGKILL); its clients lose
    // their connections.
    void Kill();

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace e2e

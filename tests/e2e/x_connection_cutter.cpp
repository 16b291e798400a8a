#include "tests/e2e/x_connection_cutter.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace e2e {
namespace {

// What the server sends: an error, a reply, a key press; an event with a
// length of its own (XInput's).
constexpr uint8_t kReply = 1;
constexpr uint8_t kKeyPress = 2;
constexpr uint8_t kGenericEvent = 35;

// A socket address in the abstract namespace, where Xlib looks for a local
// display first: nothing is left on disk.
sockaddr_un AbstractAddress(const std::string& name, socklen_t* length) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

int ConnectToServer(const std::string& display) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    socklen_t length;
    const sockaddr_un address = AbstractAddress("/tmp/.X11-unix/X" + display.substr(1), &length);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
    sockaddr_un path = {};
    path.sun_family = AF_UNIX;
    std::snprintf(path.sun_path, sizeof(path.sun_path), "/tmp/.X11-unix/X%s",
                  display.substr(1).c_str());
    if (connect(fd, reinterpret_cast<const sockaddr*>(&path), sizeof(path)) == 0) return fd;
    close(fd);
    return -1;
}

uint16_t Read16(const uint8_t* p, bool littleEndian) {
    return littleEndian ? static_cast<uint16_t>(p[0] | p[1] << 8)
                        : static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t Read32(const uint8_t* p, bool littleEndian) {
    return littleEndian ? (p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24)
                        : (static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}
size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }

bool SendAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

XConnectionCutter::XConnectionCutter(const std::string& server, const XCut& cut,
                                     XTransport transport)
    : server_(server), rule_(cut) {
    // Display numbers well above those X servers pick for themselves.
    for (int number = 400; number < 500 && display_.empty(); ++number) {
        const bool tcp = transport == XTransport::kTcpFrom100;
        const int fd = socket(tcp ? AF_INET : AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        socklen_t length;
        const sockaddr_un local =
            AbstractAddress("/tmp/.X11-unix/X" + std::to_string(number), &length);
        // A cut connection leaves its port waiting out TCP's close for a
        // minute, and a sweep cuts hundreds: the port is free for a new
        // listener all the same.
        const int reuse = 1;
        if (tcp) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
        sockaddr_in inet = {};
        inet.sin_family = AF_INET;
        inet.sin_port = htons(static_cast<uint16_t>(6000 + number));
        inet.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool bound =
            tcp ? bind(fd, reinterpret_cast<const sockaddr*>(&inet), sizeof(inet)) == 0
                : bind(fd, reinterpret_cast<const sockaddr*>(&local), length) == 0;
        if (bound && listen(fd, 8) == 0) {
            listener_ = fd;
            display_ = (tcp ? "127.0.0.1:" : ":") + std::to_string(number);
        } else {
            close(fd);
        }
    }
    if (listener_ < 0) return;
    // SDL opens more than one connection at a time: each is relayed on a
    // thread of its own.
    thread_ = std::thread([this] {
        std::vector<std::thread> relays;
        pollfd waiting = {listener_, POLLIN, 0};
        while (!stop_) {
            if (poll(&waiting, 1, 50) != 1) continue;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // Over TCP, each small reply goes out at once, as from a server
            // (a local socket refuses the option, and needs none).
            const int one = 1;
            setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            relays.emplace_back([this, client] { Relay(client); });
        }
        for (std::thread& relay : relays) relay.join();
    });
}

XConnectionCutter::~XConnectionCutter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::chrono::steady_clock::time_point XConnectionCutter::CutAt() const {
    std::lock_guard<std::mutex> hold(lock_);
    return cutAt_;
}

int XConnectionCutter::Requests() const {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
}

int XConnectionCutter::RequestsAfterKeyPress() const {
    std::lock_guard<std::mutex> hold(lock_);
    return requestsAfterKey_;
}

bool XConnectionCutter::CountRequest(uint8_t opcode) {
    std::lock_guard<std::mutex> hold(lock_);
    if (cut_) return true;
    const bool counted = rule_.nth > 0 && (keyPressed_ || !rule_.afterKeyPress) &&
                         (rule_.opcode == 0 || opcode == rule_.opcode);
    if (!counted || ++matching_ != rule_.nth) {
        ++requests_;
        if (keyPressed_) ++requestsAfterKey_;
        return false;
    }
    CutLocked();
    return true;
}

void XConnectionCutter::CutNow() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!cut_) CutLocked();
}

// The server dies: every connection of the program ends at once, those idle
// on other threads too.
void XConnectionCutter::CutLocked() {
    cut_ = true;
    cutAt_ = std::chrono::steady_clock::now();
    for (const Link& link : links_) {
        shutdown(link.client, SHUT_RDWR);
        shutdown(link.server, SHUT_RDWR);
    }
}

void XConnectionCutter::KeyPressed() {
    std::lock_guard<std::mutex> hold(lock_);
    keyPressed_ = true;
}

// Passes bytes both ways. The program's are read request by request, so the
// request cut at is never passed on; the server's are read message by
// message to see the first key press.
void XConnectionCutter::Relay(int client) {
    const int server = ConnectToServer(server_);
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (server < 0 || cut_) {
            if (server >= 0) close(server);
            close(client);
            return;
        }
        links_.push_back({client, server});
    }
    std::vector<uint8_t> fromClient;  // the program's bytes not yet passed on
    std::vector<uint8_t> fromServer;  // the server's bytes not yet read through
    bool clientSetupDone = false;
    bool serverSetupDone = false;
    bool littleEndian = true;
    uint8_t buffer[65536];
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    bool ended = false;
    while (!stop_ && !ended) {
        if (poll(fds, 2, 50) <= 0) continue;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = recv(server, buffer, sizeof(buffer), 0);
            if (n <= 0 || !SendAll(client, buffer, static_cast<size_t>(n))) break;
            fromServer.insert(fromServer.end(), buffer, buffer + n);
            size_t at = 0;
            for (;;) {
                const uint8_t* message = fromServer.data() + at;
                const size_t available = fromServer.size() - at;
                size_t size = 0;
                if (!serverSetupDone) {
                    if (available < 8) break;
                    size = 8 + size_t{4} * Read16(message + 6, littleEndian);
                } else {
                    if (available < 32) break;
                    size = 32;
                    if (message[0] == kReply || (message[0] & 0x7f) == kGenericEvent)
                        size += size_t{4} * Read32(message + 4, littleEndian);
                }
                if (available < size) break;
                if (serverSetupDone && (message[0] & 0x7f) == kKeyPress) KeyPressed();
                serverSetupDone = true;
                at += size;
            }
            fromServer.erase(fromServer.begin(), fromServer.begin() + at);
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        fromClient.insert(fromClient.end(), buffer, buffer + n);
        // Pass on every whole message; stop at the one cut at.
        size_t at = 0;
        for (;;) {
            const uint8_t* message = fromClient.data() + at;
            const size_t available = fromClient.size() - at;
            size_t size = 0;
            if (!clientSetupDone) {
                if (available < 12) break;
                littleEndian = message[0] == 'l';
                size = 12 + Padded(Read16(message + 6, littleEndian)) +
                       Padded(Read16(message + 8, littleEndian));
            } else {
                if (available < 4) break;
                const uint16_t units = Read16(message + 2, littleEndian);
                if (units == 0 && available < 8) break;
                // A length of 0 announces a big request's 32-bit length.
                size = (units != 0 ? units : Read32(message + 4, littleEndian)) * size_t{4};
            }
            if (size == 0 || available < size) break;
            if (clientSetupDone && CountRequest(message[0])) {
                ended = true;
                break;
            }
            if (!SendAll(server, message, size)) break;
            at += size;
            clientSetupDone = true;
        }
        fromClient.erase(fromClient.begin(), fromClient.begin() + at);
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (size_t i = 0; i < links_.size(); ++i)
            if (links_[i].client == client) {
                links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    close(server);
    close(client);
}

}  // namespace e2e

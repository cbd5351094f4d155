// Loopback servers for network tests: cpp-httplib for well-formed answers, a raw socket for broken ones.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"

namespace qv::test {

// A cpp-httplib server on 127.0.0.1 and a free port, running on its own thread.
class LocalHttpServer {
public:
    httplib::Server server;

    // Register handlers on `server` first, then Start.
    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a test port");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int port_ = 0;
    std::thread thread_;
};

// A listening socket on 127.0.0.1 whose connections a test script handles byte by byte.
class RawServer {
public:
    // The script runs on the server thread with the listening socket.
    explicit RawServer(std::function<void(RawServer&)> script) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listen_, 8) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot open a raw test socket");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, script = std::move(script)] { script(*this); });
    }
    ~RawServer() {
        stopping = true;
        if (thread_.joinable()) thread_.join();
        close(listen_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Accepts one connection and reads its request head into *head; -1 when stopping.
    int AcceptRequest(std::string* headOut = nullptr) {
        while (!stopping) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                head.append(buffer, static_cast<size_t>(got));
            }
            if (headOut) *headOut = head;
            return fd;
        }
        return -1;
    }
    static void Send(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    // Keeps the connection open, sending nothing, until the server stops.
    void HoldUntilStopped() {
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::atomic<bool> stopping{false};

private:
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on.
inline int UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Polls until the condition holds; gives up after a generous limit so a broken client fails the
// test instead of hanging it.
template <typename Condition>
bool PollUntil(HttpClient& client, Condition condition,
               std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace qv::test

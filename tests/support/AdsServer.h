// A loopback server for the ads manager's two requests: the IP country answer and the remote
// configuration of the interstitial schedule. Bodies and statuses can change between requests.
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace qv::test {

// Runs an HTTP server on its own thread and answers two fixed paths, each from its own stored
// reply. A test may replace a reply while requests are being handled, so both the setters and the
// handlers take the same mutex. Until a setter is called, both paths answer status 200 with an
// empty JSON object.
class AdsServer {
public:
    AdsServer() {
        server_.Get("/json", [this](const httplib::Request&, httplib::Response& res) { Answer(country_, res); });
        server_.Get("/gamesdata/quorvel/config/android.json",
                    [this](const httplib::Request&, httplib::Response& res) { Answer(config_, res); });
        // Each connection closes after one request, so the destructor's join does not wait on an
        // idle connection that a client keeps open.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a test port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~AdsServer() {
        // Stopping makes the listen call return, which lets the join finish; destroying a thread
        // that is still joinable would end the program.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void SetCountry(int status, std::string body) { Set(country_, status, std::move(body)); }
    void SetConfig(int status, std::string body) { Set(config_, status, std::move(body)); }

private:
    struct Reply {
        int status = 200;
        std::string body = "{}";
    };
    void Set(Reply& reply, int status, std::string body) {
        std::lock_guard lock(mutex_);
        reply = {status, std::move(body)};
    }
    void Answer(const Reply& reply, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    Reply country_;
    Reply config_;
};

}  // namespace qv::test

// A maker's server on 127.0.0.1 for the daily-level tests: the index and level bundles, with a log
// of the bundle requests and of how many were in transfer at once.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qv::test {

class DailyServer {
public:
    DailyServer() {
        server_.Get("/gamesdata/quorvel/levels/levels.json", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = indexStatus;
            res.set_content(indexBody, "application/json");
        });
        server_.Get(R"(/gamesdata/quorvel/levels/android/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            int now = ++inTransfer_;
            int seen = maxInTransfer_.load();
            while (now > seen && !maxInTransfer_.compare_exchange_weak(seen, now)) {
            }
            std::string name = req.matches[1];
            std::this_thread::sleep_for(std::chrono::milliseconds(30));  // long enough to overlap if allowed
            {
                std::lock_guard lock(mutex_);
                requested_.push_back(name);
                auto it = bundles.find(name);
                if (it == bundles.end()) {
                    res.status = 500;
                } else {
                    res.set_content(it->second, "application/zip");
                }
            }
            --inTransfer_;
        });
        server_.set_keep_alive_max_count(1);  // one request per connection: stopping never waits on an idle one
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a test port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DailyServer() { Stop(); }
    void Stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> Requested() {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    int MaxInTransfer() const { return maxInTransfer_; }
    void SetIndex(int status, std::string body) {
        std::lock_guard lock(mutex_);
        indexStatus = status;
        indexBody = std::move(body);
    }

    // Set before requests are made.
    std::map<std::string, std::string> bundles;  // name → zip bytes

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int indexStatus = 200;
    std::string indexBody = "{}";
    std::vector<std::string> requested_;
    std::atomic<int> inTransfer_{0};
    std::atomic<int> maxInTransfer_{0};
};

}  // namespace qv::test

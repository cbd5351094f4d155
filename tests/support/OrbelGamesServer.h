// The maker's site on 127.0.0.1 for the cross-promotion tests: the games catalogue (its status and
// body set by the test, its request count kept) and pictures by name.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace qv::test {

// Serves from construction to destruction on a thread of its own, so a test has a reachable
// address as soon as the object exists. The setters run on the test's thread while the handlers
// run on the server's, and one mutex guards the catalogue and the pictures between them. A change
// shows in the next answer, without a restart.
class OrbelGamesServer {
public:
    OrbelGamesServer() {
        server_.Get("/gamesdata/orbelgames/orbelgamesandroid.json", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the status is looked at, so failed answers count too.
            ++catalogueRequests_;
            std::lock_guard lock(mutex_);
            res.status = catalogueStatus_;
            res.set_content(catalogue_, "application/json");
        });
        // The group takes the whole rest of the path: /pictures/a/b.png looks up "a/b.png".
        server_.Get(R"(/pictures/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            auto it = pictures_.find(req.matches[1]);
            if (it == pictures_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a test port");
        // listen_after_bind blocks until stop(), hence the thread; the wait below lets the
        // constructor return only once the server accepts requests.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~OrbelGamesServer() {
        // stop() makes the listening call return, so it must come before the join.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void SetCatalogue(int status, std::string body) {
        std::lock_guard lock(mutex_);
        catalogueStatus_ = status;
        catalogue_ = std::move(body);
    }
    void SetPicture(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        pictures_[name] = std::move(bytes);
    }
    int catalogueRequests() const { return catalogueRequests_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int catalogueStatus_ = 404;
    std::string catalogue_;
    std::map<std::string, std::string> pictures_;
    std::atomic<int> catalogueRequests_{0};
};

}  // namespace qv::test

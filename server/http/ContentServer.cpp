// Routing and answering requests with cpp-httplib.
#include "server/http/ContentServer.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <httplib.h>

#include <sys/socket.h>

#include <ctime>
#include <sstream>

#include "server/site/SiteBuilder.h"
#include "server/site/UtcDate.h"

namespace qv::site {
namespace {

// A path that could name something outside the site: a ".." or "." segment, a backslash, an
// empty segment, a control character, or anything not starting with "/".
bool IsSafePath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    // Bytes are read as unsigned; as signed characters, UTF-8 bytes from 0x80 up would be negative
    // and fail the control character test.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    std::size_t at = 1;
    // Only the last segment may be empty: "/" and "/a/" pass, while "/a//b" is refused at its
    // second slash.
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string_view segment(path.data() + at, end - at);
        if (segment == ".." || segment == "." || (segment.empty() && end != path.size())) return false;
        at = end + 1;
    }
    return true;
}

// If-None-Match holds the tag (or "*"), as a list of tags, weak ones compared by their value.
bool MatchesETag(const std::string& header, const std::string& etag) {
    // The header is split at commas and each tag trimmed of spaces; blank entries are skipped.
    // W/"abc" loses its prefix and is compared as "abc", quotes included.
    std::istringstream tags(header);
    std::string tag;
    while (std::getline(tags, tag, ',')) {
        const auto begin = tag.find_first_not_of(' ');
        const auto end = tag.find_last_not_of(' ');
        if (begin == std::string::npos) continue;
        tag = tag.substr(begin, end - begin + 1);
        if (tag.starts_with("W/")) tag.erase(0, 2);
        if (tag == "*" || tag == etag) return true;
    }
    return false;
}

void SetText(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    // These short answers must not be cached, or a 404 could outlast the moment the file becomes
    // available.
    res.set_header("Cache-Control", "no-store");
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

}  // namespace

ContentServer::ContentServer(std::unique_ptr<SiteStore> site, ServerOptions options)
    : site_(std::move(site)), options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    // Zero or negative settings are raised to one, since a pool without threads would answer
    // nothing.
    const int threads = std::max(1, options_.threads);
    // The library takes ownership of the pool returned here and deletes it.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server_->set_keep_alive_max_count(static_cast<std::size_t>(std::max(1, options_.keepAliveMaxRequests)));
    server_->set_keep_alive_timeout(options_.keepAliveTimeout.count());
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    server_->set_payload_max_length(1024);  // GET and HEAD carry no body worth reading
    // Headers and body go out in separate writes; without this, delayed ACKs hold each answer ~40 ms.
    server_->set_tcp_nodelay(true);
    // Each request is answered here, and returning Handled keeps the library from its own routing.
    // The handler runs on pool threads, so several requests can be reading site_ and options_ at
    // once.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        Handle(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
    server_->set_socket_options([this](socket_t sock) {
        // Setting a callback replaces the library's default one, so the defaults are applied by
        // hand before the socket is remembered for Bind.
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
}

ContentServer::~ContentServer() { Stop(); }

int ContentServer::Bind(const std::string& host, int port) {
    // Port 0 lets the system choose, and the port actually chosen is returned; a failed bind gives
    // -1.
    const int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    // cpp-httplib listens with a backlog of 5, which drops the connections of a burst of clients;
    // listening again on the bound socket widens the queue of pending connections.
    if (bound > 0 && listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
    return bound;
}

// Call this after a successful Bind; it blocks the calling thread until the server stops.
bool ContentServer::Listen() { return server_->listen_after_bind(); }
void ContentServer::Stop() {
    if (server_) server_->stop();
}
bool ContentServer::isRunning() const { return server_->is_running(); }

// A configured date pins the day for every request; otherwise the current UTC date is read anew
// each time.
std::chrono::year_month_day ContentServer::Today() const { return options_.date ? *options_.date : UtcDate::Today(); }

// Checks run from general to specific: method, path length, path form, the two built-in endpoints,
// then files. Nothing reaches the store before the path has passed IsSafePath.
void ContentServer::Handle(const httplib::Request& req, httplib::Response& res) {
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        SetText(res, 405, "only GET and HEAD are served");
        return;
    }
    if (req.path.size() > kMaxPathLength) return SetText(res, 414, "the path is too long");
    if (!IsSafePath(req.path)) return SetText(res, 400, "the path leaves the site");
    if (req.path == kHealthPath) {
        res.set_header("Cache-Control", "no-store");
        // Doubled braces are how the format string writes literal JSON braces.
        res.set_content(fmt::format("{{\"status\":\"ok\",\"date\":\"{}\",\"files\":{},\"levels\":{}}}\n",
                                    UtcDate::Format(Today()), site_->fileCount(), site_->schedule().levels.size()),
                        "application/json");
        return;
    }
    // Both spellings of the path give the same answer, looked up from the address of the
    // connection's peer.
    if (req.path == kCountryPath || req.path == std::string(kCountryPath) + "/json") {
        res.set_header("Cache-Control", "no-store");
        res.set_content(fmt::format("{{\"countryCode\":\"{}\"}}\n", options_.countries.Lookup(req.remote_addr)),
                        "application/json");
        return;
    }
    // The store's paths have no leading slash: "/a/b.json" is looked up as "a/b.json", and "/" as
    // an empty path.
    ServeFile(req, res, req.path.substr(1));
}

void ContentServer::ServeFile(const httplib::Request& req, httplib::Response& res, const std::string& path) {
    // The date goes into the lookup, so what is found can depend on the day of the request.
    std::shared_ptr<const StoredFile> file = site_->Find(path, Today());
    if (!file) return SetText(res, 404, "not found");
    // Both headers are set before the tag is compared, so a 304 carries them as well as a full
    // answer.
    res.set_header("ETag", file->etag);
    res.set_header("Cache-Control", file->cacheControl);
    if (req.has_header("If-None-Match") && MatchesETag(req.get_header_value("If-None-Match"), file->etag)) {
        res.status = 304;
        return;
    }
    res.status = 200;
    // The body stays shared with the store: the provider hands out slices of it.
    res.set_content_provider(
        file->bytes.size(), file->contentType,
        [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // The library calls this after ServeFile has returned; the captured shared pointer
            // keeps the bytes alive until the answer is written.
            return sink.write(file->bytes.data() + offset, length);
        });
}

void ContentServer::Log(const httplib::Request& req, const httplib::Response& res) {
    if (!options_.accessLog) return;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The variant with a caller's buffer is needed because pool threads may log at the same time.
    gmtime_r(&now, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%d/%b/%Y:%H:%M:%S +0000", &utc);
    // HEAD and 304 answers send no body and count as 0. Files have their size in content_length_,
    // since a provider leaves body empty; text answers fall back to the body's size.
    const std::size_t bytes = res.status == 304 || req.method == "HEAD" ? 0
                              : res.content_length_ ? res.content_length_
                                                    : res.body.size();
    // Client text is kept from ending its quoted field or the line: a"b is logged as a?b, a
    // control character also becomes "?", and an empty value becomes "-".
    auto quoted = [](std::string value) {
        if (value.empty()) return std::string("-");
        for (char& c : value)
            if (c == '"' || static_cast<unsigned char>(c) < 0x20) c = '?';
        return value;
    };
    const std::string line = fmt::format("{} - - [{}] \"{} {} {}\" {} {} \"{}\" \"{}\"\n", req.remote_addr, when,
                                         req.method, quoted(req.target.empty() ? req.path : req.target), req.version,
                                         res.status, bytes, quoted(req.get_header_value("Referer")),
                                         quoted(req.get_header_value("User-Agent")));
    // The line is formatted before locking, so the lock covers just the write and keeps lines from
    // different threads whole.
    std::lock_guard lock(logMutex_);
    *options_.accessLog << line << std::flush;
}

}  // namespace qv::site

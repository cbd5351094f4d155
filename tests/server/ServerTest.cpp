// The content server over real HTTP on loopback: the daily index of its day, ETag and
// Cache-Control, HEAD, methods and paths it refuses, size limits, the country and health
// answers, an access-log line per request, and a thousand keep-alive clients at once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "tests/support/SiteFixture.h"
#include "server/http/ContentServer.h"
#include "server/site/SiteBuilder.h"
#include "server/site/UtcDate.h"

namespace qv::test {
namespace {

using namespace site;

// A published fixture site served on a free port for the test's lifetime.
class ServerTest : public ::testing::Test {
protected:
    // Builds, writes and loads a site, then starts the server on it. The site is always published
    // for 2026-12-01, while the date given here is the server's own day, so a test can set the two
    // apart. A failed ASSERT leaves this method but not the test that called it.
    void Start(const char* date, CountryTable countries = CountryTable::Fixed(""), int threads = 16) {
        SourceProblems problems;
        auto files = SiteBuilder::Build({fixture_.root(), *UtcDate::Parse("2026-12-01")}, problems);
        ASSERT_TRUE(problems.empty()) << problems.Format();
        ASSERT_EQ(SiteBuilder::Write(files, fixture_.scratch() / "site"), "");
        std::string error;
        auto store = SiteStore::Load(fixture_.scratch() / "site", error);
        ASSERT_NE(store, nullptr) << error;
        // Taken before the store is moved into the server below, after which this method can no
        // longer reach it. The tests compute the expected index from it.
        schedule_ = store->schedule();
        ServerOptions options;
        options.date = UtcDate::Parse(date);
        options.countries = std::move(countries);
        // The server keeps a pointer to log_, which is declared before server_ and so outlives it.
        options.accessLog = &log_;
        options.threads = threads;
        options.keepAliveTimeout = std::chrono::seconds(30);  // clients wait their turn while the test reads the others
        server_ = std::make_unique<ContentServer>(std::move(store), std::move(options));
        // Port 0 lets the system choose a free port, and Bind returns the one it got. Tests
        // running at the same time therefore do not compete for a fixed number.
        port_ = server_->Bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        // Listen blocks until Stop, so it needs its own thread. The loop after it waits for the
        // server to run, as a client that came earlier could be refused.
        thread_ = std::thread([this] { server_->Listen(); });
        while (!server_->isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Stop has to come before join, since Listen would not return otherwise, and a thread
        // still joinable when destroyed ends the whole program. The checks cover a Start that
        // ended early and a test that has already stopped and joined by itself; in the latter case
        // Stop is called a second time.
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
    }
    httplib::Client Client() const { return httplib::Client("127.0.0.1", port_); }
    // A raw request, for what a well-behaved client library would never send.
    std::string Raw(const std::string& request) const {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        timeval timeout{3, 0};  // a refused request may leave the connection open until the server's read timeout
        // With this limit a silent server makes read fail after 3 s, which ends the loop below
        // with whatever had arrived until then.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "<no connection>";
        (void)!write(fd, request.data(), request.size());
        std::string answer;
        char buffer[4096];
        // Reads until the server closes the connection, so requests sent this way ask for
        // "Connection: close". Without it each call could wait for the full timeout.
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<size_t>(n));
        close(fd);
        return answer;
    }

    SiteFixture fixture_;
    // A copy of the schedule the server works from, so expected answers need no request to the
    // server.
    DailySchedule schedule_;
    std::ostringstream log_;
    std::unique_ptr<ContentServer> server_;
    std::thread thread_;
    int port_ = 0;
};

constexpr const char* kIndex = "/gamesdata/quorvel/levels/levels.json";

TEST_F(ServerTest, ServesTheIndexOfItsDayWithETagAndCacheControl) {
    // Served a day after the publishing day, when d3 comes out. An index stored at publishing and
    // sent as it is would lack d3 and fail the comparison.
    Start("2026-12-02");
    auto client = Client();
    auto res = client.Get(kIndex);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, schedule_.IndexFor(*UtcDate::Parse("2026-12-02")))
        << "the server's day, not the publishing day";
    EXPECT_NE(res->body.find("\"d3\""), std::string::npos);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=300");
    const std::string etag = res->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());

    // Four forms of If-None-Match that have to match: the tag alone, the tag in a list, its weak
    // form with W/ in front, and the star that matches whatever is there. Each gives 304 without a
    // body but with the ETag repeated.
    for (const std::string& tags : {etag, "\"other\", " + etag, "W/" + etag, std::string("*")}) {
        auto again = client.Get(kIndex, {{"If-None-Match", tags}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304) << tags;
        EXPECT_TRUE(again->body.empty());
        EXPECT_EQ(again->get_header_value("ETag"), etag);
    }
    // A tag that does not match brings the full answer again, so a client with an old copy gets
    // the new one.
    auto changed = client.Get(kIndex, {{"If-None-Match", "\"stale\""}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
}

TEST_F(ServerTest, BundlesAppearOnTheirDayAndHeadGivesTheSizeWithoutABody) {
    Start("2026-12-01");
    auto client = Client();
    auto published = client.Get("/gamesdata/quorvel/levels/android/b1");
    ASSERT_TRUE(published);
    EXPECT_EQ(published->status, 200);
    EXPECT_EQ(published->get_header_value("Content-Type"), "application/zip");
    auto head = client.Head("/gamesdata/quorvel/levels/android/b1");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    // HEAD has to announce the length GET would send, although its own body is empty. Comparing it
    // with the size of the body received above checks exactly that.
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(published->body.size()));
    EXPECT_EQ(head->get_header_value("ETag"), published->get_header_value("ETag"));
    // The bundle is in the site folder, as publishing writes later levels too. The server's day
    // alone holds it back, and the answer is the same 404 as for a path that does not exist.
    auto future = client.Get("/gamesdata/quorvel/levels/android/b3");
    ASSERT_TRUE(future);
    EXPECT_EQ(future->status, 404) << "a level of tomorrow is not out yet";
    for (const char* path : {"/gamesdata/quorvel/config/android.json", "/gamesdata/orbelgames/orbelgamesandroid.json",
                             "/gamesdata/orbelgames/pictures/icon.png"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
    }
}

TEST_F(ServerTest, RefusesOtherMethodsAndPathsOutsideTheSite) {
    Start("2026-12-01");
    auto client = Client();
    auto post = client.Post(kIndex, "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
    // Each target tries another way to climb or to blur the path: plain dots, %2e for a dot, %2f
    // for a slash, a doubled slash, backslashes. They are refused as malformed with 400, unlike
    // the well-formed paths below, which get 404.
    for (const char* target :
         {"/gamesdata/../schedule.json", "/gamesdata/%2e%2e/schedule.json", "/gamesdata/quorvel/..%2f..%2fschedule.json",
          "/gamesdata//quorvel/levels/levels.json", "/gamesdata\\..\\schedule.json", "/%2e%2e/%2e%2e/etc/passwd"}) {
        const std::string answer = Raw(std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        // rfind with position 0 matches at the start of the answer alone, so this is a prefix test
        // that does not search the rest.
        EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << target << "\n" << answer.substr(0, 60);
    }
    // Inside the site folder but outside the served tree, and hidden files: not there.
    for (const char* path : {"/schedule.json", "/gamesdata/.hidden", "/nothing"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(ServerTest, OversizedRequestsAreRefused) {
    Start("2026-12-01");
    auto client = Client();
    // "/gamesdata/" has 11 characters, so the path is 2011 long, enough for 414 (URI Too Long)
    // before the question of whether such a file exists.
    auto longPath = client.Get("/gamesdata/" + std::string(2000, 'a'));
    ASSERT_TRUE(longPath);
    EXPECT_EQ(longPath->status, 414);
    // The header value alone is 64 * 1024 = 65536 bytes. The test leaves open whether the server
    // answers with an error or just closes, and requires that it is not a normal 200.
    const std::string header = Raw("GET " + std::string(kIndex) + " HTTP/1.1\r\nHost: x\r\nX-Big: " +
                                   std::string(64 * 1024, 'b') + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(header.find("200 OK"), std::string::npos) << "a 64 KB header is not answered as usual";
    auto body = client.Get(kIndex);  // the server is still fine afterwards
    ASSERT_TRUE(body);
    EXPECT_EQ(body->status, 200);
}

TEST_F(ServerTest, AnswersCountryAndHealthAndLogsEveryRequest) {
    std::string error;
    auto table = CountryTable::Parse("# test ranges\n127.0.0.0/8 de\n127.0.0.1/32 FR\n", error);
    ASSERT_TRUE(table) << error;
    Start("2026-12-01", *table);
    auto client = Client();
    for (const char* path : {"/ipcountry", "/ipcountry/json"}) {
        auto country = client.Get(path);
        ASSERT_TRUE(country);
        EXPECT_EQ(country->body, "{\"countryCode\":\"FR\"}\n") << "the most specific range wins";
        EXPECT_EQ(country->get_header_value("Cache-Control"), "no-store");
    }
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_NE(health->body.find("\"date\":\"2026-12-01\""), std::string::npos);
    client.Get("/missing");
    // The log is read after the server has stopped and its thread has been joined, because a
    // string stream is not safe to read while another thread writes to it. Joining here also makes
    // TearDown skip its own join.
    server_->Stop();
    thread_.join();
    std::istringstream lines(log_.str());
    std::vector<std::string> logged;
    for (std::string line; std::getline(lines, line);) logged.push_back(line);
    // Each request came on its own connection, so the lines may come in any order.
    ASSERT_EQ(logged.size(), 4u) << log_.str();
    // The total of four and one match for each request together mean that nothing is missing,
    // logged twice or added. The 404 is logged like the others.
    for (const char* request : {"\"GET /ipcountry HTTP/1.1\" 200", "\"GET /ipcountry/json HTTP/1.1\" 200",
                                "\"GET /health HTTP/1.1\" 200", "\"GET /missing HTTP/1.1\" 404"})
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [&](const std::string& line) { return line.find(request) != std::string::npos; }),
                  1)
            << request << "\n" << log_.str();
    // Every line has to begin with the client's address, two dashes and the opening bracket, as in
    // the Common Log Format.
    for (const std::string& line : logged) EXPECT_EQ(line.rfind("127.0.0.1 - - [", 0), 0u) << line;
}

TEST(CountryTableTest, ParsesRangesAndRefusesBadLines) {
    std::string error;
    auto table = CountryTable::Parse("10.0.0.0/8 DE\n10.1.0.0/16 at # Austria\n\n0.0.0.0/0 US\n", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->Lookup("10.1.2.3"), "AT");
    EXPECT_EQ(table->Lookup("10.200.0.1"), "DE");
    // An IPv4 address mapped into IPv6, as a dual-stack socket reports it, is looked up as the
    // IPv4 address it contains.
    EXPECT_EQ(table->Lookup("::ffff:10.1.0.9"), "AT");
    EXPECT_EQ(table->Lookup("8.8.8.8"), "US");
    EXPECT_EQ(table->Lookup("not an address"), "");
    EXPECT_EQ(CountryTable::Fixed("GB").Lookup("10.1.2.3"), "GB");
    // One fault each: a prefix above 32, an address of three parts, a code of three letters, no
    // code, a word too many, and a part above 255.
    for (const char* bad : {"10.0.0.0/33 DE", "10.0.0/8 DE", "10.0.0.0/8 DEU", "10.0.0.0/8", "10.0.0.0/8 DE extra",
                            "256.0.0.0 DE"}) {
        EXPECT_FALSE(CountryTable::Parse(std::string("1.2.3.4 FR\n") + bad, error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

// Each client keeps its connection open across two requests, all of them at the same time.
TEST_F(ServerTest, HoldsAThousandKeepAliveClients) {
    constexpr int kClients = 1000;
    // One thread for each client and 50 to spare, so that no client has to wait for another's
    // connection to close before it is served.
    Start("2026-12-01", CountryTable::Fixed(""), kClients + 50);
    std::vector<int> sockets;
    sockets.reserve(kClients);
    // Without "Connection: close" an HTTP/1.1 connection stays open after the answer, which the
    // second round needs.
    const std::string request = std::string("GET ") + kIndex + " HTTP/1.1\r\nHost: x\r\n\r\n";
    // Reads one answer from a connection that stays open. Waiting for the end of the stream, as
    // Raw does, would block, so the end is computed from Content-Length. If the connection closes
    // or fails first, whatever has arrived is returned.
    auto readAnswer = [](int fd) {
        std::string answer;
        char buffer[65536];
        // npos stands for headers that have not fully arrived. An answer may come in several
        // pieces, so the length is worked out once, when the blank line is there.
        std::size_t expected = std::string::npos;
        while (true) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) return answer;
            answer.append(buffer, static_cast<size_t>(n));
            auto end = answer.find("\r\n\r\n");
            if (end != std::string::npos && expected == std::string::npos) {
                auto at = answer.find("Content-Length: ");
                if (at == std::string::npos) return answer;
                // The 16 characters of "Content-Length: " are skipped to reach the number, and the
                // 4 after end are the blank line. Headers ending at 200 with a length of 500 give
                // 200 + 4 + 500 = 704 bytes in all.
                expected = end + 4 + std::stoul(answer.substr(at + 16));
            }
            if (expected != std::string::npos && answer.size() >= expected) return answer;
        }
    };
    // Connects every client and sends its first request before any answer is read, so all 1000
    // connections are open at the same time.
    for (int i = 0; i < kClients; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << i;
        sockets.push_back(fd);
        ASSERT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    }
    int answered = 0;
    // Round 0 reads the answers to the requests sent while connecting, so it sends nothing. Round
    // 1 sends again on the same sockets, which succeeds if the server kept them open.
    for (int round = 0; round < 2; ++round) {
        for (int fd : sockets) {
            if (round == 1) {
                ASSERT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
            }
            const std::string answer = readAnswer(fd);
            // Counts instead of asserting, so one bad answer does not end the loop, and the final
            // check against 2 * 1000 = 2000 shows how many clients were served.
            answered += answer.rfind("HTTP/1.1 200", 0) == 0 ? 1 : 0;
        }
    }
    for (int fd : sockets) close(fd);
    EXPECT_EQ(answered, 2 * kClients) << "every client, twice, on its open connection";
}

}  // namespace
}  // namespace qv::test

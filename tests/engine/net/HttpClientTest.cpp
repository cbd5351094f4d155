// HttpClient against loopback servers: success and progress, error statuses and network faults,
// size limits, redirects, cancellation, release and delivery order.
#include "engine/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/net/CurlLibrary.h"

#include <map>

#include "tests/support/TestServers.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::PollUntil;

// Runs HttpClient on the test thread against loopback servers that answer from their own threads,
// and checks what its requests report. Ordinary replies come from httplib routes in the fixture;
// faults and exact timing come from raw socket scripts, some steered through atomic flags. Results
// arrive through Poll: a test makes a request, sets its callback and polls until a condition
// holds. Where silence is expected, a later posted task or extra polls give a stray callback its
// chance to run first.
std::string Pattern(size_t size) {
    std::string text(size, '\0');
    // Steps through the alphabet by 7, giving "ahovc" and so on. As 7 and 26 share no factor, all
    // 26 letters appear before the text repeats, so pieces put together wrongly are likely to
    // show.
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7) % 26);
    return text;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server_.server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        // set_content announces the length of 2000, so a client with a lower limit can refuse the
        // body from the header alone.
        s.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Pattern(2000), "text/plain");
        });
        // The same size without an announced length: the provider is called at offsets 0, 500,
        // 1000 and 1500 and ends the body at 2000. The client can find the excess only by counting
        // what arrives.
        s.Get("/large-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 2000) {
                    sink.done();
                    return true;
                }
                std::string chunk = Pattern(500);
                sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        // A body sent in slices with pauses, so progress can be watched.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Four slices of 64 KiB, each after 40 ms, stretch the body over about 160 ms, which
            // leaves time for several polls in between.
            res.set_content_provider(kSlowSize, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(40ms);
                                         std::string slice = Pattern(kSlowSize).substr(offset, kSlowSize / 4);
                                         sink.write(slice.data(), slice.size());
                                         return true;
                                     });
        });
        s.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // The number in the path is how many redirects are still to come: /hop/5 goes through 4,
        // 3, 2 and 1 to /hop/0, which answers.
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        server_.Start();
    }

    // Being static and constexpr, it can be used inside the route lambdas without a capture.
    static constexpr size_t kSlowSize = 256 * 1024;
    test::LocalHttpServer server_;
    HttpClient client_;
};

TEST_F(HttpClientTest, SuccessReportsProgressBodyAndOneCompletion) {
    auto request = client_.Get(server_.Url("/slow"));
    int calls = 0;
    request->OnComplete([&](HttpRequest& done) {
        ++calls;
        EXPECT_EQ(&done, request.get());
        EXPECT_TRUE(done.isDone());
    });
    EXPECT_EQ(client_.PendingCount(), 1u);
    std::vector<float> seen;
    ASSERT_TRUE(PollUntil(client_, [&] {
        // Stores progress only when it changed, and does so before looking at isDone, so the final
        // value is recorded too. The list must then be in rising order, with at least one value
        // strictly between 0 and 1.
        if (seen.empty() || seen.back() != request->progress()) seen.push_back(request->progress());
        return request->isDone();
    }));
    EXPECT_EQ(request->error(), "");
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->statusCode(), 200);
    EXPECT_EQ(request->text(), Pattern(kSlowSize));
    EXPECT_EQ(request->bytes().size(), kSlowSize);
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; }))
        << "no progress between 0 and 1 was seen";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client_.PendingCount(), 0u);
    for (int i = 0; i < 5; ++i) client_.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CallbackSetAfterCompletionRunsAtTheNextPoll) {
    auto request = client_.Get(server_.Url("/hello"));
    ASSERT_TRUE(PollUntil(client_, [&] { return request->isDone(); }));
    int calls = 0;
    // The request is already done, yet the callback must not run inside OnComplete. It counts as
    // pending again until the next Poll delivers it, and the second Poll must not repeat it.
    request->OnComplete([&](HttpRequest&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client_.PendingCount(), 1u);
    client_.Poll();
    client_.Poll();
    EXPECT_EQ(calls, 1);
}

struct OutcomeCase {
    const char* name;
    std::string url;
    size_t maxBody;
    // Zero when no HTTP response came at all. A response that fails later keeps its status, so a
    // body over the limit is an error with status 200.
    int status;
    const char* errorPart;  // empty: success
    const char* text;       // checked when not null
};

TEST_F(HttpClientTest, OutcomesOfStatusesRedirectsAndLimits) {
    // Parts such as "onnect" and "edirect" leave out the first letter, so the match does not
    // depend on its case. Five redirects are followed; with /hop/6 the sixth is refused, and the
    // status stays at the 302 that asked for it.
    const OutcomeCase cases[] = {
        {"ok", server_.Url("/hello"), 1000, 200, "", "hi there"},
        {"404", server_.Url("/missing"), 1000, 404, "HTTP 404", nullptr},
        {"500 keeps its body", server_.Url("/fail"), 1000, 500, "HTTP 500", "boom"},
        {"refused", "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/", 1000, 0, "onnect",
         nullptr},
        {"announced body too large", server_.Url("/large"), 1000, 200, "larger than 1000 bytes", nullptr},
        {"chunked body too large", server_.Url("/large-chunked"), 1000, 200, "larger than 1000 bytes",
         nullptr},
        {"body exactly at the limit", server_.Url("/large"), 2000, 200, "", nullptr},
        {"redirect", server_.Url("/old"), 1000, 200, "", "hi there"},
        {"five redirects", server_.Url("/hop/5"), 1000, 200, "", "arrived"},
        {"six redirects", server_.Url("/hop/6"), 1000, 302, "edirect", nullptr},
        {"redirect loop", server_.Url("/loop"), 1000, 302, "edirect", nullptr},
        {"file scheme", "file:///etc/hostname", 1000, 0, "rotocol", nullptr},
        {"not an address", "::not a url::", 1000, 0, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpOptions options;
        options.maxBodyBytes = c.maxBody;
        auto request = client_.Get(c.url, options);
        int calls = 0;
        request->OnComplete([&](HttpRequest&) { ++calls; });
        ASSERT_TRUE(PollUntil(client_, [&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(request->statusCode(), c.status);
        // An empty errorPart stands for success elsewhere in the table. This case has to fail but
        // its wording is left open, so it is picked out by name.
        if (std::string(c.name) == "not an address") {
            EXPECT_FALSE(request->error().empty());
        } else if (*c.errorPart) {
            EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
            EXPECT_FALSE(request->succeeded());
        } else {
            EXPECT_EQ(request->error(), "");
        }
        if (c.text) {
            EXPECT_EQ(request->text(), c.text);
        }
    }
}

TEST_F(HttpClientTest, StalledAndTruncatedTransfersFail) {
    struct FaultCase {
        const char* name;
        const char* errorPart;
        std::function<void(test::RawServer&)> script;
    };
    const FaultCase cases[] = {
        {"no answer at all", "no data received for 0.5 s",
         [](test::RawServer& s) {
             int fd = s.AcceptRequest();
             // Keeps the connection open and silent. Closing it here would give the client a
             // connection error instead of a stall.
             s.HoldUntilStopped();
             close(fd);
         }},
        {"stalls after part of the body", "no data received for 0.5 s",
         [](test::RawServer& s) {
             int fd = s.AcceptRequest();
             test::RawServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
             s.HoldUntilStopped();
             close(fd);
         }},
        {"closes before the announced length", "remaining",
         [](test::RawServer& s) {
             int fd = s.AcceptRequest();
             // Ten of the 100 announced bytes are sent before the close, so the client must notice
             // the 90 that are missing and not take the short body as complete.
             test::RawServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
             close(fd);
         }},
        {"drip-fed a byte at a time, never stalling", "too slow",
         [](test::RawServer& s) {
             int fd = s.AcceptRequest();
             test::RawServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n");
             // One byte each 100 ms never reaches the stall limit of 500 ms, but at about 10 bytes
             // a second the 4000 announced would take over six minutes. Only the check on the
             // average rate, which starts after rateGrace, can end this.
             while (!s.stopping) {
                 test::RawServer::Send(fd, "x");
                 std::this_thread::sleep_for(100ms);
             }
             close(fd);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RawServer raw(c.script);
        HttpOptions options;
        options.stallTimeout = 500ms;
        options.rateGrace = 1s;  // past the stall limit, so each fault fails for its own reason
        auto request = client_.Get(raw.Url("/level"), options);
        bool called = false;
        request->OnComplete([&](HttpRequest&) { called = true; });
        ASSERT_TRUE(PollUntil(client_, [&] { return called; }));
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
        EXPECT_FALSE(request->succeeded());
        // Progress of 1 is kept for a complete body, so a failed transfer must stay below it.
        EXPECT_LT(request->progress(), 1.0f);
    }
}

TEST_F(HttpClientTest, CancelledOrReleasedRequestsAreNeverCalled) {
    // Shared between the test thread and the server script, hence atomic. They are declared before
    // the server, whose script holds references to them.
    std::atomic<bool> accepted{false}, go{false}, answered{false};
    test::RawServer raw([&](test::RawServer& s) {
        // The script returns to its flags only after both requests have been read, so accepted
        // means that neither can still be on its way.
        int first = s.AcceptRequest();
        int second = s.AcceptRequest();
        accepted = true;
        while (!go && !s.stopping) std::this_thread::sleep_for(1ms);
        test::RawServer::Send(first, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        test::RawServer::Send(second, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        answered = true;
        s.HoldUntilStopped();
        close(first);
        close(second);
    });
    bool cancelledCalled = false, releasedCalled = false;
    auto cancelled = client_.Get(raw.Url("/a"));
    cancelled->OnComplete([&](HttpRequest&) { cancelledCalled = true; });
    auto released = client_.Get(raw.Url("/b"));
    released->OnComplete([&](HttpRequest&) { releasedCalled = true; });
    // Both requests are at the server, unanswered, when they are dropped.
    ASSERT_TRUE(PollUntil(client_, [&] { return accepted.load(); }));
    cancelled->Cancel();
    released.reset();
    // Cancel takes effect at once: the request is done and no longer pending before another Poll.
    EXPECT_TRUE(cancelled->isDone());
    EXPECT_EQ(cancelled->error(), "cancelled");
    EXPECT_EQ(client_.PendingCount(), 0u);
    // The answers arrive, and a task posted after them runs: no callback came in between.
    go = true;
    ASSERT_TRUE(PollUntil(client_, [&] { return answered.load(); }));
    bool posted = false;
    client_.Post([&] { posted = true; });
    ASSERT_TRUE(PollUntil(client_, [&] { return posted; }));
    EXPECT_FALSE(cancelledCalled);
    EXPECT_FALSE(releasedCalled);
}

TEST_F(HttpClientTest, CompletionsOfOnePollFollowRequestOrder) {
    std::atomic<bool> received{false}, go{false}, answered{false};
    test::RawServer raw([&](test::RawServer& s) {
        // The three connections can be accepted in any order, so the sockets are filed by path and
        // not by arrival.
        std::map<std::string, int> byPath;
        for (int i = 0; i < 3; ++i) {
            std::string head;
            int fd = s.AcceptRequest(&head);
            // No further request is coming, for instance because the server is being stopped, so
            // the script ends instead of waiting.
            if (fd < 0) return;
            byPath[head.substr(4, 2)] = fd;  // "GET /A HTTP/1.1"
        }
        received = true;
        while (!go && !s.stopping) std::this_thread::sleep_for(1ms);
        // C is answered before B, the reverse of the order of the requests, so a client that
        // called back in order of arrival would be caught. The body is the path without its slash,
        // "C" or "B".
        for (const char* path : {"/C", "/B"})  // A gets no answer
            test::RawServer::Send(byPath[path],
                                  "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n" + std::string(path + 1));
        answered = true;
        s.HoldUntilStopped();
        for (auto& [path, fd] : byPath) close(fd);
    });
    std::vector<std::string> calls;
    HttpOptions shortStall;
    shortStall.stallTimeout = 300ms;
    auto now = std::chrono::steady_clock::now();
    // The client reads time from the test's variable, so A's stall limit passes when the test says
    // so and not while it waits for the sockets. The variable is changed only on the thread that
    // polls.
    HttpClient client([&now] { return now; });
    auto a = client.Get(raw.Url("/A"), shortStall);
    auto b = client.Get(raw.Url("/B"));
    auto c = client.Get(raw.Url("/C"));
    // A's callback releases B, which finished in the same Poll: B must not be called.
    a->OnComplete([&](HttpRequest&) {
        calls.push_back("A");
        b.reset();
    });
    b->OnComplete([&](HttpRequest&) { calls.push_back("B"); });
    c->OnComplete([&](HttpRequest&) { calls.push_back("C"); });
    ASSERT_TRUE(PollUntil(client, [&] { return received.load(); }));
    // Without polling, the answers to B and C arrive in their sockets and A passes its stall
    // limit, so the next Poll finishes all three: B and C through curl, A by the stall check after.
    go = true;
    while (!answered) std::this_thread::sleep_for(1ms);
    // One second is well past A's limit of 300 ms.
    now += 1s;
    client.Poll();
    // A comes first although it is finished last, and B is missing because A's callback released
    // it while its own was still due.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    EXPECT_NE(a->error().find("no data received"), std::string::npos) << a->error();
    EXPECT_EQ(c->text(), "C");
}

TEST_F(HttpClientTest, RequestsMadeWhileTheLibraryOpensStartOnceItIsOpen) {
    bool open = false;
    // A null pointer from this function means that the library is still opening, so the client
    // asks again later. The empty first argument leaves the clock at its default.
    HttpClient client({}, [&]() -> const CurlLibrary* { return open ? &CurlLibrary::Get() : nullptr; });
    auto first = client.Get(server_.Url("/hello"));
    auto cancelled = client.Get(server_.Url("/hello"));
    auto released = client.Get(server_.Url("/hello"));
    auto second = client.Get(server_.Url("/large"));
    std::vector<std::string> calls;
    bool droppedCalled = false;
    first->OnComplete([&](HttpRequest& r) { calls.push_back(r.text()); });
    second->OnComplete([&](HttpRequest& r) { calls.push_back(r.text().substr(0, 3)); });
    cancelled->OnComplete([&](HttpRequest&) { droppedCalled = true; });
    released->OnComplete([&](HttpRequest&) { droppedCalled = true; });
    EXPECT_EQ(client.PendingCount(), 4u);
    for (int i = 0; i < 5; ++i) client.Poll();  // still opening: nothing starts, nothing fails
    EXPECT_FALSE(first->isDone());
    cancelled->Cancel();
    released.reset();
    // The two dropped requests leave the count at once, though none of the four has started.
    EXPECT_EQ(client.PendingCount(), 2u);
    open = true;
    ASSERT_TRUE(PollUntil(client, [&] { return calls.size() == 2; }));
    // Both ran in full; which of two transfers running side by side ends first is up to the load.
    EXPECT_THAT(calls, ::testing::UnorderedElementsAre("hi there", Pattern(3)));
    EXPECT_FALSE(droppedCalled);
}

TEST_F(HttpClientTest, AnUnusableLibraryFailsEachRequestWithItsReason) {
    // Unlike a null pointer, a library object with an error set is a final answer, so requests
    // fail instead of waiting. It is declared before the client, which receives its address.
    CurlLibrary missing;
    missing.error = "cannot open libcurl.so.4: no such file";
    HttpClient client({}, [&] { return &missing; });
    auto request = client.Get(server_.Url("/hello"));
    std::string error;
    request->OnComplete([&](HttpRequest& r) { error = r.error(); });
    client.Poll();
    EXPECT_EQ(error, "HTTP is not available: cannot open libcurl.so.4: no such file");
}

TEST(HttpClient, ShutdownEndsTransfersWithoutCallbacks) {
    test::RawServer raw([](test::RawServer& s) {
        int fd = s.AcceptRequest();
        s.HoldUntilStopped();
        close(fd);
    });
    auto client = std::make_unique<HttpClient>();
    auto request = client->Get(raw.Url("/x"));
    bool called = false;
    request->OnComplete([&](HttpRequest&) { called = true; });
    // Polls once so that Shutdown meets a request the client has already worked on; the server
    // will not answer it.
    client->Poll();
    client->Shutdown();
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->error().empty());
    // A request made after Shutdown still yields an object, and its failure is reported through
    // the callback at the next Poll. The request cut off by Shutdown ends with an error too, but
    // its callback stays silent.
    auto late = client->Get(raw.Url("/y"));
    bool lateCalled = false;
    late->OnComplete([&](HttpRequest& r) {
        lateCalled = true;
        EXPECT_FALSE(r.error().empty());
    });
    client->Poll();
    EXPECT_TRUE(lateCalled);
    client.reset();  // requests outlive their client safely
    // The handle is still held after its client is gone, and cancelling it then must neither reach
    // for the client nor run the callback.
    request->Cancel();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace qv

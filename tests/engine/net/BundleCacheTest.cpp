// BundleCache: hits without the server, misses that fill the cache, corrupt cached files, bad
// downloads, and fetches that are released before they finish.
#include "engine/net/BundleCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "engine/net/HttpClient.h"
#include "tests/support/TestServers.h"
#include "tests/support/TestZip.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

// Fetches bundles through a BundleCache from a loopback server and checks both the callback and
// the cache directory. The fixture joins a server that counts its requests, a temporary directory,
// an HttpClient and the cache built on them. A test may first plant a cached file, then calls
// Fetch, polls the client until the callback has filled an Outcome, and compares the hit count to
// tell a cache hit from a download. The handle returned by Fetch must be kept meanwhile, because
// releasing it drops the callback.
struct Outcome {
    int calls = 0;
    std::shared_ptr<const BundleArchive> bundle;
    std::string error;
};

// Each test gets a new fixture, so hit counts and cached files do not carry over between tests,
// though they do between the rounds of a loop inside one.
class BundleCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        good_ = test::MakeZip({{"level", R"({"day":7})"}, {"sun.svg", "<svg/>"}});
        server_.server.Get("/bundle", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content(std::string(good_.begin(), good_.end()), "application/zip");
        });
        server_.server.Get("/garbage", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("this is not a zip", "application/zip");
        });
        server_.server.Get("/no-level", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            auto zip = test::MakeZip({{"sun.svg", "<svg/>"}});
            res.set_content(std::string(zip.begin(), zip.end()), "application/zip");
        });
        server_.Start();
    }

    // The callback holds out by reference, so the Outcome must outlive the fetch; the tests
    // declare it before the handle. "level" is required on each call made through here, for cached
    // files as well as downloads.
    std::shared_ptr<BundleFetch> Fetch(const std::string& path, const std::string& name, int version,
                                       Outcome& out) {
        // Counting the calls rather than setting a flag lets a test notice a second callback.
        auto record = [&out](auto bundle, const std::string& error) {
            ++out.calls;
            out.bundle = bundle;
            out.error = error;
        };
        return cache_.Fetch(server_.Url(path), name, version, {"level"}, record);
    }
    bool Wait(const Outcome& out) {
        return test::PollUntil(http_, [&] { return out.calls > 0; });
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the next Fetch looks. An existing file is overwritten.
    void WriteCached(const std::string& name, int version, const std::string& bytes) {
        std::filesystem::create_directories(cache_.Directory());
        std::ofstream(cache_.FileFor(name, version), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string.
    std::string ReadCached(const std::string& name, int version) {
        std::ifstream in(cache_.FileFor(name, version), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::vector<std::uint8_t> good_;
    // Atomic because the handlers count on the server's threads while the test reads on its own.
    std::atomic<int> hits_{0};
    test::LocalHttpServer server_;
    test::TempDir dir_;
    HttpClient http_;
    // Built from dir_ and http_, so it must be declared after both. Members are destroyed in
    // reverse order, which ends the cache before the client and the directory.
    BundleCache cache_{dir_.path(), http_};
};

TEST_F(BundleCacheTest, MissDownloadsAndCachesThenHitSkipsTheServer) {
    Outcome first;
    auto fetch = Fetch("/bundle", "daily-7", 3, first);
    ASSERT_TRUE(Wait(first));
    ASSERT_EQ(first.error, "");
    ASSERT_TRUE(first.bundle);
    EXPECT_EQ(first.bundle->Text("level"), R"({"day":7})");
    EXPECT_EQ(hits_, 1);
    EXPECT_EQ(ReadCached("daily-7", 3), std::string(good_.begin(), good_.end()));
    for (const auto& entry : std::filesystem::directory_iterator(cache_.Directory()))
        EXPECT_EQ(entry.path().filename(), "daily-7.3.zip") << "temporary file left behind";

    Outcome second;
    auto again = Fetch("/bundle", "daily-7", 3, second);
    EXPECT_EQ(second.calls, 0) << "a hit is reported from Poll, not from Fetch";
    ASSERT_TRUE(Wait(second));
    EXPECT_EQ(second.error, "");
    ASSERT_TRUE(second.bundle);
    EXPECT_EQ(second.bundle->FindSprite("sun"), "sun.svg");
    EXPECT_EQ(hits_, 1);

    // Another version is another file.
    Outcome other;
    // Only the version differs from the cached bundle, so a second hit on the server shows that it
    // is part of the cache key.
    auto newer = Fetch("/bundle", "daily-7", 4, other);
    ASSERT_TRUE(Wait(other));
    EXPECT_EQ(hits_, 2);
    // Extra polls give a repeated callback the chance to show up; the sum must stay at one call
    // for each of the three fetches.
    for (int i = 0; i < 5; ++i) http_.Poll();
    EXPECT_EQ(first.calls + second.calls + other.calls, 3);
}

TEST_F(BundleCacheTest, CachedFileIsUsedEvenWhenTheServerIsDown) {
    WriteCached("offline", 1, std::string(good_.begin(), good_.end()));
    Outcome out;
    // Calls the cache directly because the helper would put the running server's address in front
    // of the path. With nobody listening on the port, only the cached file can bring success.
    auto fetch = cache_.Fetch("http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/", "offline", 1, {"level"},
                              [&](auto bundle, const std::string& error) {
                                  ++out.calls;
                                  out.bundle = bundle;
                                  out.error = error;
                              });
    ASSERT_TRUE(Wait(out));
    EXPECT_EQ(out.error, "");
    EXPECT_TRUE(out.bundle);
}

TEST_F(BundleCacheTest, CorruptCachedFileIsReplacedByADownload) {
    const auto withoutLevel = test::MakeZip({{"sun.svg", "<svg/>"}});
    // The four files are plain text, the first 30 bytes of a good archive, an empty file, and a
    // valid zip that lacks the required "level". The last shows that a cached file must pass the
    // same check as a download.
    for (const std::string& corrupt : {std::string("garbage"), std::string(good_.begin(), good_.begin() + 30),
                                       std::string(), std::string(withoutLevel.begin(), withoutLevel.end())}) {
        SCOPED_TRACE(corrupt.size());
        WriteCached("broken", 2, corrupt);
        // The count grows from round to round, so each one compares with its own start. Each round
        // also plants its file again, since the one before left a good copy.
        int hitsBefore = hits_;
        Outcome out;
        auto fetch = Fetch("/bundle", "broken", 2, out);
        ASSERT_TRUE(Wait(out));
        EXPECT_EQ(out.error, "");
        EXPECT_TRUE(out.bundle);
        EXPECT_EQ(hits_, hitsBefore + 1);
        EXPECT_EQ(ReadCached("broken", 2), std::string(good_.begin(), good_.end()));
    }
}

TEST_F(BundleCacheTest, FailedOrInvalidDownloadsReportAnErrorAndCacheNothing) {
    struct Case {
        const char* path;
        const char* errorPart;
    };
    // "/missing" has no route, so the server itself answers 404. The other two arrive with status
    // 200 and fail only on their content.
    const Case cases[] = {{"/garbage", "invalid"}, {"/no-level", "no level"}, {"/missing", "HTTP 404"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome out;
        // All cases share one name and version, so a file wrongly kept by one would also disturb
        // the next.
        auto fetch = Fetch(c.path, "bad", 1, out);
        ASSERT_TRUE(Wait(out));
        EXPECT_EQ(out.calls, 1);
        EXPECT_FALSE(out.bundle);
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
        EXPECT_FALSE(std::filesystem::exists(cache_.FileFor("bad", 1)));
    }
}

TEST_F(BundleCacheTest, UnsafeNamesAreRefusedWithoutTouchingFiles) {
    for (const char* name : {"../escape", "a/b", "", ".hidden", "x y"}) {
        SCOPED_TRACE(name);
        Outcome out;
        auto fetch = Fetch("/bundle", name, 1, out);
        ASSERT_TRUE(Wait(out));
        EXPECT_FALSE(out.bundle);
        EXPECT_NE(out.error.find("invalid bundle name"), std::string::npos);
    }
    Outcome negative;
    auto fetch = Fetch("/bundle", "fine", -1, negative);
    ASSERT_TRUE(Wait(negative));
    EXPECT_FALSE(negative.bundle);
    // Covers the bad names and the negative version together: each was refused before a request
    // went out.
    EXPECT_EQ(hits_, 0);
}

TEST_F(BundleCacheTest, ReleasedOrCancelledFetchesNeverCallBack) {
    WriteCached("cached", 1, std::string(good_.begin(), good_.end()));
    Outcome releasedHit, releasedMiss, cancelledMiss;
    auto hit = Fetch("/bundle", "cached", 1, releasedHit);
    auto miss = Fetch("/bundle", "fresh", 1, releasedMiss);
    auto cancelled = Fetch("/bundle", "other", 1, cancelledMiss);
    // All three are dropped before the first poll, so even the cached hit, whose result is at
    // hand, has not been delivered yet.
    hit.reset();
    miss.reset();
    cancelled->Cancel();
    // The cached hit would report through a posted task; one posted after it runs later.
    bool posted = false;
    http_.Post([&] { posted = true; });
    ASSERT_TRUE(test::PollUntil(http_, [&] { return posted; }));
    EXPECT_EQ(releasedHit.calls + releasedMiss.calls + cancelledMiss.calls, 0);
    EXPECT_EQ(http_.PendingCount(), 0u);
}

}  // namespace
}  // namespace qv

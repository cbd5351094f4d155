// quorvel-server: serves a site published by quorvel-publish over HTTP until SIGTERM or SIGINT.
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <pthread.h>

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "server/http/ContentServer.h"
#include "server/site/UtcDate.h"

// Turns the command line into ServerOptions, loads the site and runs the server until a signal or
// a failure ends it. Usage faults return before anything is loaded, and the site is loaded before
// the port is bound. The main thread blocks in Listen while a second thread waits for SIGTERM or
// SIGINT and calls Stop. The two share the `signalled` flag, which tells a requested stop from
// serving that ended by itself, and main joins the second thread before it returns.
int main(int argc, char** argv) {
    using namespace qv::site;
    CLI::App app{"Serves a site published by quorvel-publish from memory: the daily index of the day (UTC),\n"
                 "the level bundles published by then, the remote configuration and the games catalogue, with\n"
                 "ETag and Cache-Control; GET and HEAD only. Also answers the country by address at\n"
                 "/ipcountry and its health at /health. One access-log line per request. Stops cleanly on\n"
                 "SIGTERM or SIGINT. Exit codes: 0 stopped, 1 cannot load the site or serve, 2 usage.",
                 "quorvel-server"};
    app.set_version_flag("--version", std::string("quorvel-server ") + QUORVEL_VERSION);
    std::string siteDir, host = "127.0.0.1", date, country, countryTable, accessLog = "-";
    int port = 8765;
    ServerOptions options;
    app.add_option("--site", siteDir, "folder written by quorvel-publish")->required();
    app.add_option("--host", host, "address to listen on")->capture_default_str();
    app.add_option("--port", port, "port to listen on (0: any free port, printed at start)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--date", date, "serve the daily index of this day, YYYY-MM-DD (default: today in UTC)");
    app.add_option("--country", country, "answer this two-letter country code to every address");
    app.add_option("--country-table", countryTable, "file of 'CIDR CODE' lines mapping IPv4 ranges to countries");
    app.add_option("--access-log", accessLog, "access log file, '-' for standard output, '' for none")
        ->capture_default_str();
    app.add_option("--threads", options.threads, "worker threads, one per open connection")
        ->check(CLI::Range(1, 20000))
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing; app.exit gives 0 for those, and
        // every other parse result becomes 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!date.empty()) {
        options.date = UtcDate::Parse(date);
        if (!options.date) {
            fmt::print(stderr, "--date: '{}' is not a date written YYYY-MM-DD\n", date);
            return 2;
        }
    }
    if (!country.empty() && !countryTable.empty()) {
        fmt::print(stderr, "--country and --country-table exclude each other\n");
        return 2;
    }
    if (!country.empty()) {
        auto code = CountryTable::NormalizeCode(country);
        if (!code) {
            fmt::print(stderr, "--country: '{}' is not a two-letter country code\n", country);
            return 2;
        }
        options.countries = CountryTable::Fixed(*code);
    } else if (!countryTable.empty()) {
        std::ifstream in(countryTable);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        // Parse runs only when the file could be opened, so `error` is filled just for a bad line
        // and the message below picks its text by the state of `in`.
        auto table = in ? CountryTable::Parse(text.str(), error) : std::nullopt;
        if (!table) {
            fmt::print(stderr, "{}: {}\n", countryTable, in ? error : "cannot be read");
            return 2;
        }
        options.countries = std::move(*table);
    }
    // Declared at this level, and before the server, because the options hold a bare pointer to
    // it: the stream has to outlive the server that logs to it.
    std::ofstream logFile;
    if (accessLog == "-") {
        options.accessLog = &std::cout;
    } else if (!accessLog.empty()) {
        // Append mode keeps the lines of earlier runs.
        logFile.open(accessLog, std::ios::app);
        if (!logFile) {
            fmt::print(stderr, "--access-log: cannot open {}\n", accessLog);
            return 2;
        }
        options.accessLog = &logFile;
    }

    std::string error;
    auto site = SiteStore::Load(siteDir, error);
    if (!site) {
        fmt::print(stderr, "{}\n", error);
        return 1;
    }
    // Taken now because `site` is moved into the server below and is null afterwards.
    const std::size_t files = site->fileCount();

    // The signals are taken by one thread that stops the server; every other thread blocks them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // This has to come before the server and the signal thread are created, since a new thread
    // inherits its creator's mask. A thread with SIGTERM unblocked could receive it and end the
    // whole process by the default action.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    ContentServer server(std::move(site), options);
    const int bound = server.Bind(host, port);
    if (bound < 0) {
        fmt::print(stderr, "cannot listen on {}:{}: {}\n", host, port, std::strerror(errno));
        return 1;
    }
    // Prints the port actually bound, which differs from `port` when that is 0.
    fmt::print(stderr, "quorvel-server: serving {} files of {} on http://{}:{}/\n", files, siteDir, host, bound);
    std::atomic<bool> signalled{false};
    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        // Whoever sets the flag first decides the course. On a real signal this thread finds
        // false, prints the reason and stops the server, and main then sends nothing. If Listen
        // returned first, main has set it, and the signal main sends only wakes this thread so
        // that it can be joined.
        if (!signalled.exchange(true))
            fmt::print(stderr, "quorvel-server: stopping ({})\n", received == SIGTERM ? "SIGTERM" : "SIGINT");
        server.Stop();
    });
    const bool ok = server.Listen();
    // Serving ended by itself: a pending signal, which every thread blocks, wakes the signal thread.
    if (!signalled.exchange(true)) kill(getpid(), SIGTERM);
    // The thread uses `signals`, `signalled` and `server` by reference, so it must end before they
    // are destroyed; destroying a thread that was not joined would also terminate the program.
    stopper.join();
    fmt::print(stderr, "quorvel-server: stopped\n");
    return ok ? 0 : 1;
}

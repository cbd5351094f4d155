// quorvel-publish: builds the maker's static site (daily index, level bundles, remote
// configuration, games catalogue) from the content sources.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <iostream>

#include "server/site/SiteBuilder.h"
#include "server/site/UtcDate.h"

// Checks the command line, has SiteBuilder build the whole site in memory and writes it out only
// when the sources had no problems. Build hands back the files as paths with their bytes and
// reports faults through `problems`. With --check the run stops after the build and prints counts
// instead of writing.
int main(int argc, char** argv) {
    using namespace qv::site;
    CLI::App app{"Builds the maker's static site from the content sources: the daily index as of a date, one\n"
                 "bundle per daily level, the remote configuration and the games catalogue. The same sources\n"
                 "and date give the same bytes. Faults are reported as 'file: key: problem' and nothing is\n"
                 "written then. Exit codes: 0 done, 1 faults in the sources or the site not written, 2 usage.",
                 "quorvel-publish"};
    app.set_version_flag("--version", std::string("quorvel-publish ") + QUORVEL_VERSION);
    std::string content = "content";
    std::string out;
    std::string date;
    std::string publicUrl = "http://127.0.0.1:8765/";
    bool check = false;
    app.add_option("--content", content, "content folder holding daily/, site/, levels/ and strings/")
        ->capture_default_str();
    app.add_option("--out", out, "folder the site is written to (replaced when it holds an earlier site)");
    app.add_option("--date", date, "day the daily index is written for, YYYY-MM-DD (default: today in UTC)");
    app.add_option("--public-url", publicUrl, "address the site is served from, ending in '/'")->capture_default_str();
    app.add_flag("--check", check, "check the sources only; write nothing");
    try {
        app.parse(argc, argv);
        // --out is needed only when something will be written, so it cannot be marked required
        // above. Throwing inside the try sends the fault through the same reporting and exit code
        // as the parser's own.
        if (out.empty() && !check) throw CLI::RequiredError("--out");
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    SiteOptions options;
    options.contentDir = content;
    options.publicUrl = publicUrl;
    if (!publicUrl.ends_with('/') || !(publicUrl.starts_with("http://") || publicUrl.starts_with("https://"))) {
        fmt::print(stderr, "--public-url: must be an http or https address ending in '/'\n");
        return 2;
    }
    if (date.empty()) {
        // Today is read once, so the build and the closing message name the same day even when the
        // run passes midnight UTC.
        options.date = UtcDate::Today();
    } else if (auto parsed = UtcDate::Parse(date)) {
        options.date = *parsed;
    } else {
        fmt::print(stderr, "--date: '{}' is not a date written YYYY-MM-DD\n", date);
        return 2;
    }

    SourceProblems problems;
    const auto files = SiteBuilder::Build(options, problems);
    // `files` is not looked at until this check has passed.
    if (!problems.empty()) {
        fmt::print(stderr, "{}{} problem(s) in the sources; nothing was written.\n", problems.Format(), problems.size());
        return 1;
    }
    std::size_t bundles = 0;
    // Bundles are counted by their path prefix; --check prints this count as the number of daily
    // levels.
    for (const auto& [path, bytes] : files) bundles += path.starts_with(SiteBuilder::kBundlesPath) ? 1 : 0;
    // Stopping only here means a check goes through the full build and meets the same source
    // faults as publishing does.
    if (check) {
        fmt::print("Checked: {} daily levels, {} files.\n", bundles, files.size());
        return 0;
    }
    // Write reports success as an empty string.
    if (std::string error = SiteBuilder::Write(files, out); !error.empty()) {
        fmt::print(stderr, "{}\n", error);
        return 1;
    }
    fmt::print("Published {} files ({} level bundles) to {}, daily index as of {}.\n", files.size(), bundles, out,
               UtcDate::Format(options.date));
    return 0;
}

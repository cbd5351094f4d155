// Entry point of the game executable: command line, then the application shell runs the game.
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/app/Application.h"
#include "engine/app/LibraryVersions.h"
#include "engine/core/Log.h"
#include "game/app/ContactSheet.h"
#include "game/app/ContentCheck.h"
#include "game/core/DeploymentSettings.h"
#include "game/core/GameState.h"
#include "engine/storage/DataPaths.h"
#include "game/app/GameSetup.h"
#include "game/app/StartupContent.h"
#include "platform/PlatformOptions.h"

namespace {

// "quorvel X.Y.Z", then one line per library as loaded at run time.
std::string VersionText() {
    std::string text = "quorvel " QUORVEL_VERSION;
    // The newline goes before each library, so the text has no trailing newline, and with nothing
    // loaded it is just the game's own line.
    for (const auto& library : qv::LibraryVersions::Loaded()) text += "\n" + library.name + " " + library.version;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // The managers' state for the whole run: made first, it goes after the application and its world.
    qv::GameState gameState;
    // The parser is given references to these objects and writes into them during parse, so they
    // must stay in place until it has run. An option that is not given leaves its field at the
    // default.
    qv::AppOptions options;
    qv::GameSetupOptions game;
    std::string size;
    CLI::App cli{"Quorvel: a logic puzzle of pictures in order"};
    // The function itself is passed, not its result, so the libraries are queried only when
    // --version is asked for.
    cli.set_version_flag("--version", VersionText, "Print the version of the game and of the libraries it runs on");
    cli.add_flag("--headless", options.headless, "Run without a window, on a simulated clock, with silent audio");
    cli.add_option("--size", size, "Screen size in pixels, WxH (for example 1080x1920)");
    cli.add_option("--data-dir", options.dataDir, "Folder for preferences and caches");
    cli.add_option("--assets", options.assetsDir, "Folder of the packed resources");
    cli.add_option("--server", game.server, "Base URL of the maker's content server");
    cli.add_option("--seed", options.seed, "Seed for all randomness");
    cli.add_option("--frames", options.frames, "Headless: number of frames to run")->check(CLI::NonNegativeNumber);
    cli.add_option("--script", options.script, "Headless: automation script to run")->check(CLI::ExistingFile);
    cli.add_flag("--silent", options.silent, "No sound");
    // Empty means that the option was not given, which is what later lets the settings choose the
    // renderer.
    std::string rendererName;
    cli.add_option("--renderer", rendererName, "Window renderer: software or accelerated (default: by the machine)")
        ->check(CLI::IsMember({"auto", "software", "accelerated"}));
    cli.add_option("--set", game.settings, "Deployment setting override KEY=VALUE (repeatable)");
    // These are taken as plain text and converted after parsing by the platform parsers, which
    // word their own errors. An empty one is skipped, so the platform default stays.
    std::string adsFill, adsLatency, adsRewarded, storeInit, storeAnswer, servicesSignIn;
    cli.add_option("--ads-fill", adsFill, "Ad fill: always, never or a rate from 0 to 1");
    cli.add_option("--ads-latency", adsLatency, "Seconds before the ad network answers a load");
    cli.add_option("--ads-rewarded", adsRewarded, "Rewarded videos: complete or close-early");
    cli.add_option("--store-init", storeInit, "Purchase service start: ok or fail");
    cli.add_option("--store-answer", storeAnswer, "Purchase sheet: ask, buy or cancel");
    cli.add_option("--services-signin", servicesSignIn, "Game services sign-in: ok or fail");
    bool checkContent = false;
    std::string contactSheetDir;
    cli.add_flag("--check-content", checkContent,
                 "Check the packed content (levels, pictures, skins, strings, music, credits) and exit: "
                 "0 clean, 1 faults (listed on stdout), 2 usage error");
    cli.add_option("--contact-sheet", contactSheetDir, "Headless: draw every level on contact sheets (PNG) into DIR");
    std::string dailySite;
    cli.add_option("--daily-site", dailySite,
                   "With --contact-sheet: also draw the daily levels of a site written by quorvel-publish")
        ->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // cli.exit prints the help, the version or the error message itself. --version arrives
        // here as well, since CLI11 reports it by throwing, and it also ends with 0.
        return cli.exit(e) == 0 ? 0 : 2;  // --help exits 0; every usage error exits 2
    }
    // Both modes end the process before an Application exists. They also return before the checks
    // below, so a malformed --size or --ads-fill is not reported when one of them is asked for.
    if (checkContent || !contactSheetDir.empty()) {
        if ((checkContent && !contactSheetDir.empty()) || options.script) {
            std::cerr << "--check-content and --contact-sheet run alone (not with each other or --script)\n";
            return 2;
        }
        if (checkContent) return qv::ContentCheck::Main(options.assetsDir, std::cout, std::cerr);
        return qv::ContactSheet::Main(options, contactSheetDir, std::cerr, dailySite);
    }
    // A good size is written straight into the options; without --size their default width and
    // height stay.
    if (!size.empty() && !qv::ParseScreenSize(size, options.width, options.height)) {
        std::cerr << "--size: expected WxH with sizes from 16 to 16384, got \"" << size << "\"\n";
        return 2;
    }
    std::string error;
    auto& platform = game.platform;
    // The chain stops at the first bad value, so one message is printed per run: with both
    // --ads-fill and --store-init wrong, only --ads-fill is named. Good values land in
    // game.platform through the reference and reach StartGame with it.
    if ((!adsFill.empty() && !qv::platform::ParseAdsFill(adsFill, platform.ads.fill, error)) ||
        (!adsLatency.empty() && !qv::platform::ParseAdsLatency(adsLatency, platform.ads.latency, error)) ||
        (!adsRewarded.empty() && !qv::platform::ParseAdsRewarded(adsRewarded, platform.ads.rewardedOutcome, error)) ||
        (!storeInit.empty() && !qv::platform::ParseStoreInit(storeInit, platform.store.init, error)) ||
        (!storeAnswer.empty() && !qv::platform::ParseStoreAnswer(storeAnswer, platform.store.answer, error)) ||
        (!servicesSignIn.empty() && !qv::platform::ParseServicesSignIn(servicesSignIn, platform.services.signIn, error))) {
        std::cerr << error << "\n";
        return 2;
    }
    if (options.script && !options.headless) {
        std::cerr << "--script needs --headless\n";
        return 2;
    }

    if (rendererName.empty()) {
        // The settings file and --set may choose the renderer, which the window needs before the
        // game reads its settings; their faults are reported then, not twice.
        std::vector<std::string> overrides = game.settings;
        // SetSink hands back the sink it replaces, which is kept so that normal logging resumes
        // right after this early read.
        auto previousSink = qv::Log::SetSink([](qv::LogLevel, std::string_view, std::string_view) {});
        // This runs only without --renderer, so the command line wins over the settings. The same
        // data folder option is used, so that the file read here is the one belonging to this run.
        rendererName = qv::DeploymentSettings::Load(qv::DataPaths::FromEnvironment(options.dataDir).ConfigDir(),
                                                    overrides)
                           .renderer;
        qv::Log::SetSink(std::move(previousSink));
    }
    // A name from the settings has not passed the IsMember check above, so one that is not
    // recognised falls back to Auto instead of stopping the start.
    options.renderer = qv::ParseRendererChoice(rendererName).value_or(qv::RendererChoice::Auto);
    qv::Application app(options);
    // The strings and the catalogue are read while SDL starts and the splash is drawn.
    app.whileVideoStarts = [] { qv::StartupContent::Begin(); };
    // The callback has to be set before Init, which is when video starts. A failure here or in
    // StartGame ends with 1, apart from the 2 of usage errors.
    if (!app.Init()) return 1;
    if (!qv::StartGame(app, game)) return 1;
    app.Exit(app.Run());
}

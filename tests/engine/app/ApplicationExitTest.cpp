// Application::Exit ends the process at once and loses nothing on the way: every preference the
// run wrote reads back afterwards, also from the database file by another program, and what went
// to the standard output reaches it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/app/Application.h"
#include "engine/storage/Preferences.h"
#include "tests/support/OffscreenApp.h"
#include "tests/support/StoredPreference.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

constexpr int kValues = 40;
constexpr int kExitCode = 7;

// The application of a run that writes `kValues` preferences, prints a line without ending it and
// exits; in a window when `windowed`, else headless.
[[noreturn]] void RunAndExit(const std::filesystem::path& dataDir, bool windowed) {
    if (!std::freopen((dataDir / "stdout.txt").c_str(), "w", stdout)) std::_Exit(90);
    AppOptions options = test::OffscreenSoftwareOptions(90, 160, dataDir);
    options.headless = !windowed;
    Application app(options);
    if (!app.Init()) std::_Exit(91);
    Preferences& prefs = Preferences::Instance();
    for (int i = 0; i < kValues; ++i)
        if (!prefs.SetInt("Value" + std::to_string(i), i)) std::_Exit(92);
    if (!prefs.SetString("Profile.Name", "Ада")) std::_Exit(93);
    std::cout << "last words";  // buffered: only a flush gets it out
    app.Exit(kExitCode);
}

TEST(ApplicationExitTest, EndsWithTheCodeLosingNoPreferenceNorOutput) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "in a window" : "headless");
        test::TempDir dir;
        EXPECT_EXIT(RunAndExit(dir.path(), windowed), ::testing::ExitedWithCode(kExitCode), "");

        std::ifstream out(dir / "stdout.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), "last words");
        const std::filesystem::path file = dir / Preferences::kFileName;
        EXPECT_EQ(test::StoredPreference(file, "Profile.Name"), "Ада");
        EXPECT_EQ(test::StoredPreference(file, "Value" + std::to_string(kValues - 1)), std::to_string(kValues - 1));
        Preferences reopened(dir.path());
        EXPECT_FALSE(reopened.MovedAsideTo()) << "the database was left whole";
        for (int i = 0; i < kValues; ++i) EXPECT_EQ(reopened.GetInt("Value" + std::to_string(i), -1), i);
        EXPECT_EQ(reopened.GetString("Profile.Name"), "Ада");
    }
}

}  // namespace
}  // namespace qv

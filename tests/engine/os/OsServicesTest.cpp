// OS services: which addresses may be opened and how xdg-open is started, the language table, quit.
#include "engine/os/OsServices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qv {
namespace {

// Records launches instead of starting anything; restores the real launcher afterwards.
class RecordingLauncher {
public:
    // SetLauncher hands back the launcher it replaces, which the destructor puts in again. The
    // lambda holds this, so the recorder must stay at one address for as long as it is installed.
    RecordingLauncher() {
        previous_ = OsServices::SetLauncher([this](const std::vector<std::string>& argv) {
            launches.push_back(argv);
            // Stands for the outcome of the launch, so a test can play a failed start by setting
            // result to false.
            return result;
        });
    }
    ~RecordingLauncher() { OsServices::SetLauncher(std::move(previous_)); }
    std::vector<std::vector<std::string>> launches;
    bool result = true;

private:
    OsServices::Launcher previous_;
};

TEST(OsServices, OpensOnlyWebAndStoreAddresses) {
    RecordingLauncher launcher;
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript://%0aalert(1)",
        "ftp://example.com/",
        "http://example.com/a b",
        "http://example.com/\n--help",
        "https://example.com/\x01",
        "https://example.com/\x7f",
        "https://пример.рф/",
        "http:example.com",
        "http://",
        "-http://example.com",
        "market:details?id=x",
        "",
    };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(OsServices::OpenUrl(address));
    }
    // The explicit length of 19 takes in the 18 characters of the address and the NUL after them.
    // Without it the view would stop before the NUL and hold an address that looks acceptable.
    EXPECT_FALSE(OsServices::OpenUrl(std::string_view("https://a.example/\0x", 19)));
    EXPECT_TRUE(launcher.launches.empty());

    const char* accepted[] = {
        "https://example.com/privacy?lang=ru&x=%20;$(id)`id`",
        "HTTP://example.com",
        "market://details?id=com.example.quorvel",
    };
    for (const char* address : accepted) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(OsServices::OpenUrl(address));
        ASSERT_FALSE(launcher.launches.empty());
        // The address must arrive whole as one argument, its $(id), backquotes and semicolon
        // untouched and its capitals kept.
        EXPECT_EQ(launcher.launches.back(), (std::vector<std::string>{"xdg-open", address}));
    }
    // One launch for each accepted address; the refused ones added none.
    EXPECT_EQ(launcher.launches.size(), 3u);

    launcher.result = false;
    EXPECT_FALSE(OsServices::OpenUrl("https://example.com/"));
}

TEST(OsServices, SpawnReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(OsServices::SpawnDetached({"true"}));
    EXPECT_FALSE(OsServices::SpawnDetached({"quorvel-no-such-program-here"}));
    EXPECT_FALSE(OsServices::SpawnDetached({}));
}

TEST(OsServices, DeviceLanguageFromLocaleEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // LC_ALL comes before LC_MESSAGES and that before LANG, and an empty value counts as unset.
    // The language is the part before _, -, . or @ in lower case, so EN_us gives en, while C,
    // POSIX and a code with a digit such as e1 give nothing.
    const Case cases[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "pt-BR"}}, "pt"},
        {{{"LANG", "de_DE@euro"}}, "de"},
        {{{"LANG", "fil_PH"}}, "fil"},
        {{{"LANG", "EN_us"}}, "en"},
        {{{"LANG", "C"}}, ""},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{{"LANG", ""}}, ""},
        {{}, ""},
        {{{"LANG", "e1_XX"}}, ""},
        {{{"LC_ALL", "hi_IN.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ru_RU"}}, "hi"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ru_RU"}}, "fr"},
        {{{"LC_MESSAGES", ""}, {"LANG", "es_ES"}}, "es"},
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU"}}, ""},  // LC_ALL set to C overrides everything
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& [k, v] : c.env) trace += k + "=" + v + " ";
        SCOPED_TRACE(trace);
        std::string language = OsServices::DeviceLanguage([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            // Like getenv, an absent name gives null and one set to nothing gives an empty string,
            // two cases the table tries apart.
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(language, c.expected);
    }
}

TEST(OsServices, QuitRequestIsAFlagTheLoopReads) {
    // The flag outlives a test, so it is cleared first and again at the end.
    OsServices::ClearQuitRequest();
    EXPECT_FALSE(OsServices::QuitRequested());
    OsServices::Quit();
    EXPECT_TRUE(OsServices::QuitRequested());
    OsServices::ClearQuitRequest();
}

}  // namespace
}  // namespace qv

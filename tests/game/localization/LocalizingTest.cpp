// Language choice at start, language changes, the string table and the localized-string look-up.
#include "game/localization/Localizing.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/json/JsonDocument.h"
#include "tests/support/GameTestSupport.h"
#include "game/core/ResourceError.h"
#include "game/localization/HindiCorrector.h"
#include "game/localization/Strings.h"
#include "tests/support/FreshLanguage.h"

namespace qv {
namespace {

// The device language source captures this and reads device_ at the moment it is called, so a test
// sets device_ before Init. TearDown must replace the source, or it would outlive the fixture it
// points to. Being a member, assets_ is in place before SetUp runs and stays until after TearDown.
class LocalizingTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::FreshPreferences();
        test::FreshLanguage();
        Localizing::SetDeviceLanguageSource([this] { return device_; });
    }
    void TearDown() override {
        Localizing::SetDeviceLanguageSource({});
        test::FreshLanguage();
        HindiCorrector::ConfigureForShapingRenderer();
    }
    std::string device_;
    test::ScopedAssetsRoot assets_{test::FixtureAssets()};
};

TEST_F(LocalizingTest, StartLanguageIsTheStoredOneElseTheDevicesWhenAvailable) {
    struct Case {
        const char* stored;  // null: no "Language" preference
        const char* device;
        const char* expected;
    };
    // An available stored language wins over the device: "ru" beats "hi". An unavailable one gives
    // "en" without asking the device, as "de" with device "ru" shows. An empty stored value counts
    // as none, so the device's "hi" is taken. Matching is case-sensitive: "RU" is not "ru".
    for (Case c : {Case{nullptr, "ru", "ru"}, Case{nullptr, "fr", "en"}, Case{nullptr, "", "en"},
                   Case{"ru", "hi", "ru"}, Case{"de", "ru", "en"}, Case{"", "hi", "hi"}, Case{"RU", "", "en"}}) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? c.stored : "(none)") << ", device " << c.device);
        // Fresh preferences and language state for each row keep the previous row's choice from
        // deciding this one.
        Preferences& prefs = test::FreshPreferences();
        if (c.stored) prefs.SetString("Language", c.stored);
        test::FreshLanguage();
        device_ = c.device;
        Localizing::Init();
        EXPECT_EQ(Localizing::currentLanguage(), c.expected);
        // Init writes nothing: a detected language is detected again at the next start.
        EXPECT_EQ(prefs.HasKey("Language"), c.stored != nullptr);
        // Even an unavailable value such as "de" stays stored as it was, although the current
        // language is then "en".
        if (c.stored) {
            EXPECT_EQ(prefs.GetString("Language"), c.stored);
        }
    }
    // The list is the "languages" of "strings" only; the second resource's list is not read.
    EXPECT_EQ(Localizing::availableLanguages(), (std::vector<std::string>{"en", "ru", "hi"}));
}

TEST_F(LocalizingTest, DeviceLanguageFailureCountsAsNoLanguage) {
    // GetAndroidLanguage absorbs the exception and returns an empty string, so Init takes the same
    // way to "en" as with an empty device language.
    Localizing::SetDeviceLanguageSource([]() -> std::string { throw std::runtime_error("no locale service"); });
    EXPECT_EQ(Localizing::GetAndroidLanguage(), "");
    Localizing::Init();
    EXPECT_EQ(Localizing::currentLanguage(), "en");
}

TEST_F(LocalizingTest, SettingTheLanguageStoresAndNotifiesOnlyRealChanges) {
    Localizing::Init();
    int changes = 0;
    // Declared after changes, the connection is destroyed before the counter its handler refers
    // to.
    ScopedConnection c = Localizing::OnLanguageChange().Connect([&] { ++changes; });
    Localizing::SetCurrentLanguage("en");  // current
    Localizing::SetCurrentLanguage("de");  // not available
    EXPECT_EQ(changes, 0);
    // Neither rejected call may leave a trace in the preferences: a stored "de" would force "en"
    // at the next start whatever the device says.
    EXPECT_FALSE(Preferences::Instance().HasKey("Language"));
    Localizing::SetCurrentLanguage("ru");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localizing::currentLanguage(), "ru");
    EXPECT_EQ(Preferences::Instance().GetString("Language"), "ru");
}

TEST_F(LocalizingTest, LookUpFallsBackToEnglishThenEmpty) {
    Localizing::Init();
    Localizing::SetCurrentLanguage("ru");
    EXPECT_EQ(Strings::Get("Hint_One").ToString(), "подсказка");
    EXPECT_EQ(Strings::Get("OnlyEnglish").ToString(), "English only");
    Localizing::SetCurrentLanguage("hi");
    // The entry has neither "hi" nor "en", so the result is empty; the look-up does not go on to
    // the Russian text.
    EXPECT_EQ(static_cast<std::string>(Strings::Get("OnlyRussian")), "");
    EXPECT_EQ(Strings::Get("OnlyRussian").GetValue("ru"), "только русский");
    // GetValue has no fallback, ToString has.
    EXPECT_EQ(Strings::Get("OnlyEnglish").GetValue("hi"), "");
    // Missing keys give an empty string; the second resource joins the same table.
    EXPECT_EQ(Strings::Get("NoSuchKey").ToString(), "");
    EXPECT_TRUE(Strings::Get("NoSuchKey").values.empty());
    EXPECT_EQ(Strings::Get("Appodeal_AnswerYes").ToString(), "Yes");
    // Objects without a key are not in the table.
    EXPECT_EQ(Strings::strings().count(""), 0u);
    // The total spans both resources, so adding a keyed string to either fixture changes it.
    EXPECT_EQ(Strings::strings().size(), 6u);
}

TEST_F(LocalizingTest, NoBreakSpacesBecomeOrdinarySpaces) {
    Localizing::Init();
    EXPECT_EQ(Strings::Get("Spaced").GetValue("en"), "5 hints");
    EXPECT_EQ(Strings::Get("Spaced").GetValue("ru"), "5 подсказок");
}

TEST_F(LocalizingTest, HindiTextsAloneGoThroughTheConfiguredCorrection) {
    Localizing::Init();  // shaping renderer: texts stay in logical order
    EXPECT_EQ(Strings::Get("Hindi").GetValue("hi"), "\u0915\u093f \u0918\u093f");
    // The corrector is configured between dropping the old state and Init, so the strings are
    // loaded anew under the new table.
    test::FreshLanguage();
    HindiCorrector::Configure({{"\u0915\u093f", "\uF311\u0915"}}, true);
    Localizing::Init();
    EXPECT_EQ(Strings::Get("Hindi").GetValue("hi"), "\uF311\u0915 \u093f\u0918");
    EXPECT_EQ(Strings::Get("Hindi").GetValue("en"), "level");
}

TEST(LocalizedString, ReadsKeyAndLanguagesInDocumentOrder) {
    JsonDocument doc = JsonDocument::Parse(R"({"ru":"б","key":"K","en":"a","ru":"в"})");
    std::optional<LocalizedString> s = LocalizedString::FromJson(doc.Root());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->key, "K");
    // Three language members give two values: the second "ru" overwrites the text in the first
    // one's place, so "ru" stays ahead of "en". The key is not among the values.
    ASSERT_EQ(s->values.size(), 2u);
    EXPECT_EQ(s->values[0], (std::pair<std::string, std::string>{"ru", "в"}));  // a repeat replaces
    EXPECT_EQ(s->values[1].first, "en");
    std::string error;
    EXPECT_FALSE(LocalizedString::FromJson(JsonDocument::Parse(R"(["en"])").Root(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(LocalizedString, MemberValuesThatAreNotStrings) {
    struct Case {
        const char* value;  // the JSON of the "ru" member
        const char* text;   // what "ru" reads as; null: skipped
    };
    for (Case c : {Case{"12", "12"}, Case{"-0.5", "-0.5"}, Case{"true", "true"}, Case{"false", "false"},
                   Case{R"({"a":"b"})", nullptr}, Case{R"(["x"])", nullptr}, Case{"null", nullptr}}) {
        // Doubled braces are fmt's escape for literal ones; the single {} takes the raw JSON. For
        // "12" the object is {"key":"T","en":"one","ru":12,"hi":"क"}.
        const std::string json = fmt::format(R"({{"key":"T","en":"one","ru":{},"hi":"क"}})", c.value);
        std::vector<std::string> skipped;
        std::optional<LocalizedString> s = LocalizedString::FromJson(JsonDocument::Parse(json).Root(), nullptr, &skipped);
        ASSERT_TRUE(s) << json;
        EXPECT_EQ(s->key, "T");
        EXPECT_EQ(s->GetValue("en"), "one") << "the members around it are read";
        EXPECT_TRUE(s->HasValue("hi")) << json;
        // HasValue is needed here because GetValue returns an empty string for a missing language
        // too.
        EXPECT_EQ(s->HasValue("ru"), c.text != nullptr) << json;
        if (c.text) {
            EXPECT_EQ(s->GetValue("ru"), c.text) << json;
        }
        EXPECT_EQ(skipped, c.text ? std::vector<std::string>{} : std::vector<std::string>{"ru"}) << json;
    }
    // The key follows the same rule as the texts: a number is read as its JSON text.
    std::optional<LocalizedString> numbered = LocalizedString::FromJson(JsonDocument::Parse(R"({"key":7,"en":"x"})").Root());
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->key, "7");
}

TEST(StringsResources, MalformedResourcesStopWithTheResourceAndMember) {
    struct Case {
        const char* resource;
        const char* text;  // null: the file is missing
        const char* member;
    };
    // An empty member blames the resource as a whole: the file is missing or its JSON is cut off.
    // Otherwise the member is a path with zero-based indexes, so the 7 in ["en",7] is
    // "languages[1]". The repeated "Hint_One" is reported in the second resource because the first
    // already supplies that key. The last row fails for the absent "strings", not for its empty
    // "languages".
    for (Case c : {Case{"strings", nullptr, ""}, Case{"strings", "{\"languages\":[\"en\"],", ""},
                   Case{"strings", R"({"strings":[]})", "languages"},
                   Case{"strings", R"({"languages":["en",7],"strings":[]})", "languages[1]"},
                   Case{"strings", R"({"languages":["en"],"strings":[{"key":"A","en":"a"},7]})", "strings[1]"},
                   Case{"strings", R"({"languages":["en"],"strings":["A"]})", "strings[0]"},
                   Case{"strings-gdpr", R"({"strings":[{"key":"Hint_One","en":"again"}]})", "strings[0].key"},
                   Case{"strings-gdpr", R"({"languages":[]})", "strings"}}) {
        SCOPED_TRACE(testing::Message() << c.resource << ": " << (c.text ? c.text : "(missing)"));
        // A new sandbox for each row replaces just the named resource, so one row's broken file
        // cannot cause the next row's error.
        test::AssetSandbox sandbox;
        if (c.text)
            sandbox.Write(c.resource, c.text);
        else
            sandbox.Remove(c.resource);
        test::FreshLanguage();
        try {
            Localizing::Init();
            // Reached only when Init returns normally. The failure is non-fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "no error";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.resource(), c.resource);
            EXPECT_EQ(e.member(), c.member);
        }
    }
    test::FreshLanguage();
}

// A wrong type inside an entry is milder than a wrong entry: a 7 in the "strings" array stops
// Init, whereas an object as the "ru" text only leaves that language out.
TEST(StringsResources, AMemberWithoutATextDoesNotStopTheStartUp) {
    test::AssetSandbox sandbox;
    sandbox.Write("strings", R"({"languages":["en","ru"],"strings":[{"key":"A","en":"a","ru":{"x":"y"}},)"
                             R"({"key":"B","en":3,"ru":true}]})");
    test::FreshLanguage();
    // An ASSERT, because the look-ups below mean nothing without a loaded table.
    ASSERT_NO_THROW(Localizing::Init());
    EXPECT_EQ(Strings::Get("A").GetValue("en"), "a");
    EXPECT_FALSE(Strings::Get("A").HasValue("ru"));
    EXPECT_EQ(Strings::Get("B").GetValue("en"), "3");
    EXPECT_EQ(Strings::Get("B").GetValue("ru"), "true");
    // Drops the sandbox's two strings so that later tests do not find them in the shared table.
    test::FreshLanguage();
}

}  // namespace
}  // namespace qv

// The settings and languages windows: they open and close like every window and show only known
// keys; the sound toggle; the language label and buttons; a language change re-fills the open
// settings window; the consent button only in the EU.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/GameTestSupport.h"
#include "game/ads/AdsManager.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/sound/SoundManager.h"
#include "game/windows/LanguagesWindow.h"
#include "game/windows/LanguagesWindowButton.h"
#include "game/windows/SettingsWindow.h"
#include "game/windows/SettingsWindowPrefabs.h"
#include "tests/support/WindowsTestSupport.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {
namespace {

// Opens the settings and languages windows over the game's real assets and follows a choice from
// click to result: the icon or label shown, the stored preference and the change signal. SetUp
// fixes the starting point (fresh preferences, English, registered windows), since sound and
// language are both kept in stored state. A pointer to a window holds while it is open; after a
// close the window must be looked up again.
class SettingsWindowTest : public WindowsFixture {
protected:
    // The language source is set before Init so that a run does not depend on the machine's
    // language; with fresh preferences, "en" is what the tests start from. Registration has to
    // come before the first ShowWindow.
    void SetUp() override {
        WindowsFixture::SetUp();
        FreshPreferences();
        game_.Restart<AdsManager::State>();
        Localizing::SetDeviceLanguageSource([] { return std::string("en"); });
        Localizing::Init();
        RegisterSettingsWindows();
    }
    // Windows go first, while the strings they show still exist; then the static strings and
    // language are put back for the next test.
    void TearDown() override {
        WindowsFixture::TearDown();
        Strings::Reset();
        test::FreshLanguage();
    }
    // Returns null when the window is missing or of another class, so callers assert before use.
    // Settle lets the opening animation finish, so positions and states are final.
    SettingsWindow* OpenSettings() {
        auto* w = dynamic_cast<SettingsWindow*>(WindowsManager::ShowWindow(SettingsWindow::kName, false));
        Settle();
        return w;
    }
    // A member is built before SetUp runs, so Localizing::Init already finds the game's asset
    // folder.
    ScopedAssetsRoot assets_{std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets"};
};

TEST_F(SettingsWindowTest, BothWindowsOpenCloseAndShowOnlyKnownKeys) {
    for (const std::string& name : SettingsWindowNames()) {
        SCOPED_TRACE(name);
        Window* w = WindowsManager::ShowWindow(name, false);
        ASSERT_NE(w, nullptr);
        Settle();
        EXPECT_TRUE(w->showComplete);
        std::vector<LocalizedText*> texts;
        w->node()->GetComponentsInChildren<LocalizedText>(texts, true);
        std::set<std::string> keys;
        for (LocalizedText* t : texts) keys.insert(t->key);
        // The languages window fills its buttons from this key in code, so it is added by hand.
        if (name == LanguagesWindow::kName) keys.insert("LanguageName");
        EXPECT_FALSE(keys.empty());
        for (const std::string& key : keys)
            for (const std::string& language : Localizing::availableLanguages())
                EXPECT_FALSE(Strings::Get(key).GetValue(language).empty()) << key << " in " << language;
        w->Close();
        Settle();
        EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A long label (wrapped or shrunk) must not run under the icon at the left of its row.
TEST_F(SettingsWindowTest, RowLabelsStayClearOfTheirIcons) {
    SettingsWindow* w = OpenSettings();
    ASSERT_NE(w, nullptr);
    int rows = 0;
    for (const char* row : {"SoundButton", "LanguageButton", "PolicyButton", "GDPRButton"}) {
        SCOPED_TRACE(row);
        Node* button = w->node()->Find(std::string("Container/Content/") + row);
        ASSERT_NE(button, nullptr);
        const Rect label = RectTransform::Of(button->Find("Label"))->ScreenRect();
        for (const char* icon : {"Icon", "SoundOnIcon", "SoundOffIcon"}) {
            // An icon name that a row lacks is skipped; the total at the end catches a renamed
            // icon that would otherwise go unchecked.
            Node* n = button->Find(icon);
            if (!n) continue;
            ++rows;
            const Rect r = RectTransform::Of(n)->ScreenRect();
            EXPECT_GT(label.x, r.x + r.width) << icon;
        }
    }
    // Counts icons, not rows: four rows give five because one of them has more than one icon.
    EXPECT_EQ(rows, 5);
}

TEST_F(SettingsWindowTest, SoundToggleStoresTheSwitchAndTapsOnlyWhenOn) {
    SettingsWindow* w = OpenSettings();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->soundOnIcon->activeSelf());
    EXPECT_FALSE(w->soundOffIcon->activeSelf());
    // Drops what opening the window recorded, so the two taps below come from the toggle.
    events_.clear();
    w->OnSoundButtonClick();
    EXPECT_FALSE(SoundManager::soundEnabled());
    EXPECT_EQ(Preferences::Instance().GetString(SoundManager::SOUND_VAR_NAME), "Off");
    EXPECT_FALSE(w->soundOnIcon->activeSelf());
    EXPECT_TRUE(w->soundOffIcon->activeSelf());
    w->OnSoundButtonClick();
    EXPECT_TRUE(SoundManager::soundEnabled());
    EXPECT_TRUE(w->soundOnIcon->activeSelf());
    // The tap is asked for after each switch; the sound manager drops the one made while off.
    EXPECT_EQ(events_, (std::vector<std::string>{"sound tap", "sound tap"}));
}

TEST_F(SettingsWindowTest, LanguageChangeRefillsTheOpenSettingsWindow) {
    SettingsWindow* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->languageLabel->text(), "En");
    Text* title = settings->node()->Find("Container/Content/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text(), Strings::Get("SettingsWindow_Title").GetValue("en"));

    settings->OnLanguageButtonClick();
    Settle();
    auto* languages = dynamic_cast<LanguagesWindow*>(WindowsManager::GetOpenedWindow(LanguagesWindow::kName));
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(languages->buttons.size(), Localizing::availableLanguages().size());
    // Button i stands for language i; the click on buttons[1] below relies on that order.
    for (size_t i = 0; i < languages->buttons.size(); ++i) {
        LanguagesWindowButton* b = languages->buttons[i];
        EXPECT_EQ(b->node()->name(), "Button" + std::to_string(i));
        EXPECT_EQ(b->language, Localizing::availableLanguages()[i]);
        EXPECT_EQ(b->label->text(), Strings::Get("LanguageName").GetValue(b->language)) << "in its own language";
    }
    EXPECT_TRUE(WindowsManager::IsWindowOpened(SettingsWindow::kName)) << "settings stay open beneath";

    int changes = 0;
    // Connected after the starting language is set, so it counts just the changes made by the
    // buttons.
    ScopedConnection counting = Localizing::OnLanguageChange().Connect([&] { ++changes; });
    LanguagesWindowButton* ru = languages->buttons[1];
    ASSERT_EQ(ru->language, "ru");
    // The click stores the language, closes the languages window and re-fills the settings
    // beneath; `title` is the same object as before, so its new text proves a refill and not a
    // rebuilt window.
    ru->OnButtonClick();
    Settle();
    EXPECT_EQ(Localizing::currentLanguage(), "ru");
    EXPECT_EQ(Preferences::Instance().GetString(Localizing::LOCALIZING_VAR_NAME), "ru");
    EXPECT_FALSE(WindowsManager::IsWindowOpened(LanguagesWindow::kName));
    EXPECT_EQ(settings->languageLabel->text(), "Ru");
    EXPECT_EQ(title->text(), Strings::Get("SettingsWindow_Title").GetValue("ru"));
    EXPECT_EQ(changes, 1);

    // The language in use: the window closes and nothing changes.
    settings->OnLanguageButtonClick();
    Settle();
    // The first languages window has closed, so the old pointer must not be used again.
    languages = dynamic_cast<LanguagesWindow*>(WindowsManager::GetOpenedWindow(LanguagesWindow::kName));
    ASSERT_NE(languages, nullptr);
    languages->buttons[1]->OnButtonClick();
    Settle();
    EXPECT_FALSE(WindowsManager::IsWindowOpened(LanguagesWindow::kName));
    EXPECT_EQ(changes, 1);
}

TEST_F(SettingsWindowTest, ConsentButtonOnlyInTheEuAndLabelCapitalisation) {
    SettingsWindow* w = OpenSettings();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->gdprButton->activeSelf()) << "outside the EU";
    // Its row leaves no gap: Close stands a row below the privacy button, and the panel is a row shorter.
    const float policy = RectTransform::Of(w->node()->Find("Container/Content/PolicyButton"))->anchoredPosition.y;
    const float close = RectTransform::Of(w->node()->Find("Container/Content/CloseButton"))->anchoredPosition.y;
    // The distance between two neighbouring rows; y grows upwards, so the higher row minus the
    // lower is positive.
    const float step = RectTransform::Of(w->node()->Find("Container/Content/LanguageButton"))->anchoredPosition.y - policy;
    EXPECT_GT(step, 0);
    // With rows 100 apart, Close must be less than 130 below the privacy button; a row left empty
    // would make it about 200.
    EXPECT_LT(policy - close, 1.3f * step) << "no empty row above Close";
    for (auto [code, label] : {std::pair{"en", "En"}, {"hi", "Hi"}, {"", ""}})
        EXPECT_EQ(SettingsWindow::LanguageLabel(code), label);
}

}  // namespace
}  // namespace qv::test

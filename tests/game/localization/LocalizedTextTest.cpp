// A localized text element shows its key's string at start and follows language changes.
#include "game/localization/LocalizedText.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/localization/Localizing.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/FreshLanguage.h"

namespace qv {
namespace {

TEST(LocalizedText, ShowsTheStringAndFollowsTheLanguageUntilDestroyed) {
    test::FreshPreferences();
    test::ScopedAssetsRoot assets(test::FixtureAssets());
    test::FreshLanguage();
    // An empty device language with fresh preferences makes Init settle on "en", so the "hint"
    // expected below does not depend on the machine running the test.
    Localizing::SetDeviceLanguageSource([] { return std::string(); });
    Localizing::Init();
    {
        // The inner block destroys the world, and the components with it, before the language
        // state they listen to is reset at the end.
        World world;
        Node* node = world.CreateRoot("Label");
        Text* text = node->AddComponent<Text>();
        auto* localized = node->AddComponent<LocalizedText>();
        localized->key = "Hint_One";
        Node* plain = world.CreateRoot("Plain");
        Text* untouched = plain->AddComponent<Text>();
        untouched->SetText("as set");
        plain->AddComponent<LocalizedText>();  // no key: does nothing
        // The key is assigned after AddComponent, so the text can only be right once this first
        // frame has started the component.
        world.Frame(1.0f / 60);
        EXPECT_EQ(text->text(), "hint");
        Localizing::SetCurrentLanguage("ru");
        EXPECT_EQ(text->text(), "подсказка");
        EXPECT_EQ(untouched->text(), "as set");

        world.Destroy(node);
        world.Frame(1.0f / 60);
        EXPECT_EQ(Localizing::OnLanguageChange().ConnectionCount(), 1u);  // the keyless one remains
        // Changes the language once more with the first label gone: its handler must not run on
        // the destroyed Text.
        Localizing::SetCurrentLanguage("en");
    }
    Localizing::SetDeviceLanguageSource({});
    test::FreshLanguage();
}

}  // namespace
}  // namespace qv

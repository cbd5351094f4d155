// The strings and the catalogue read on the start-up's thread: the same content as a reading on
// the main thread, and each resource's error handed over where the start-up takes it.
#include "game/app/StartupContent.h"

#include <gtest/gtest.h>

#include "game/core/GameState.h"
#include "game/core/ResourceError.h"
#include "tests/support/GameTestSupport.h"

namespace qv {
namespace {

TEST(StartupContent, ReadsOnItsThreadWhatTheStartUpWouldRead) {
    test::ScopedAssetsRoot assets{test::FixtureAssets()};
    const Strings::Table strings = Strings::Read();
    const Info::Catalogue catalogue = Info::Read();
    for (bool begun : {true, false}) {
        SCOPED_TRACE(begun ? "read on the thread" : "read when taken");
        GameState state;
        if (begun) StartupContent::Begin();
        const Strings::Table taken = StartupContent::TakeStrings();
        EXPECT_EQ(taken.languages, strings.languages);
        ASSERT_EQ(taken.strings.size(), strings.strings.size());
        for (const auto& [key, text] : strings.strings) {
            ASSERT_TRUE(taken.strings.contains(key)) << key;
            EXPECT_EQ(taken.strings.at(key).ToString(), text.ToString()) << key;
        }
        const Info::Catalogue read = StartupContent::TakeCatalogue();
        EXPECT_EQ(read.specialSkins.size(), catalogue.specialSkins.size());
        EXPECT_EQ(read.skins.size(), catalogue.skins.size());
        ASSERT_EQ(read.episodes.size(), catalogue.episodes.size());
        for (size_t e = 0; e < read.episodes.size(); ++e) {
            ASSERT_EQ(read.episodes[e].levels.size(), catalogue.episodes[e].levels.size());
            for (size_t l = 0; l < read.episodes[e].levels.size(); ++l)
                EXPECT_EQ(read.episodes[e].levels[l].id, catalogue.episodes[e].levels[l].id);
        }
        EXPECT_EQ(read.themes.size(), catalogue.themes.size());
    }
}

// Each damaged resource stops its own step with its error: damaged strings leave the catalogue
// readable, and a damaged catalogue leaves the strings readable.
TEST(StartupContent, EachDamagedResourceReportsItsErrorWhenTaken) {
    struct Case {
        const char* resource;
        bool stringsFail;
    };
    for (const Case& c : {Case{"strings", true}, Case{"Levels/levels", false}}) {
        SCOPED_TRACE(c.resource);
        test::AssetSandbox sandbox;
        sandbox.Write(c.resource, "{\"eps\": [");
        GameState state;
        StartupContent::Begin();
        auto expectError = [&](auto take) {
            try {
                take();
                ADD_FAILURE() << "no error";
            } catch (const ResourceError& e) {
                EXPECT_EQ(e.resource(), c.resource);
                EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
            }
        };
        if (c.stringsFail) {
            expectError([] { StartupContent::TakeStrings(); });
            EXPECT_FALSE(StartupContent::TakeCatalogue().episodes.empty());
        } else {
            EXPECT_FALSE(StartupContent::TakeStrings().strings.empty());
            expectError([] { StartupContent::TakeCatalogue(); });
        }
    }
}

}  // namespace
}  // namespace qv

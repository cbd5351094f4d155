// The level's hint rules as a table, and the hint offer after five wrong chains on a real level.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/level/LevelHints.h"
#include "tests/support/LevelTestSupport.h"
#include "game/localization/Strings.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/WindowsManager.h"
#include "game/consumables/ConsumablesWindows.h"

namespace qv::test {
namespace {

using State = LevelHints::State;

// Each row feeds one starting state through OfferedHintStep, Advance and RevealedIndexes, for a
// chain of six pictures. A step of k reveals k pictures, counted up from index 0, or down from
// index 5 when the state is reversed: {4, true} gives 5, 4, 3, 2.
TEST(LevelHintsRules, EachHintAdvancesTheStateAndTheRevealedPictures) {
    struct Case {
        const char* name;
        State before;
        std::vector<int> selected;  // chain indexes in selection order
        // This can differ from the step reached. Holding the last picture offers step 1, but
        // Advance counts the held picture too and ends at step 2.
        int offered;                // the hint window's hintStep
        State after;
        std::vector<int> revealed;
    };
    const int n = 6;
    const std::vector<Case> cases = {
        {"first hint, nothing selected", {-1, false}, {}, 0, {0, false}, {}},
        {"second hint, nothing selected", {0, false}, {}, 1, {1, false}, {0}},
        {"second hint, holding the last picture", {0, false}, {5}, 1, {2, true}, {5, 4}},
        {"second hint, holding the first picture", {0, false}, {0}, 1, {2, false}, {0, 1}},
        {"second hint, holding a middle picture", {0, false}, {3}, 1, {1, false}, {0}},
        {"first hint with three correct picks", {-1, false}, {0, 1, 2}, 4, {4, false}, {0, 1, 2, 3}},
        {"three picks from the end", {-1, false}, {5, 4, 3}, 4, {4, true}, {5, 4, 3, 2}},
        {"later hint, revealed ones held", {2, true}, {5, 4}, 3, {3, true}, {5, 4, 3}},
        {"later hint after a reset left one", {3, false}, {}, 4, {4, false}, {0, 1, 2, 3}},
        {"the last picture", {5, false}, {0, 1, 2, 3, 4}, 6, {6, false}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offer is worked out from the number of held pictures and the step alone; the
        // direction takes no part.
        EXPECT_EQ(LevelHints::OfferedHintStep(static_cast<int>(c.selected.size()), c.before.hintStep), c.offered);
        const State after = LevelHints::Advance(c.before, c.selected, n);
        EXPECT_EQ(after.hintStep, c.after.hintStep);
        EXPECT_EQ(after.isHintReverse, c.after.isHintReverse);
        EXPECT_EQ(LevelHints::RevealedIndexes(after, n), c.revealed);
    }
}

class LevelHintsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WindowsManager::CreatePersistent();
        RegisterConsumablesWindows();
        // The texts are written before Strings is reset and initialised, so the messages compared
        // below come from this small table.
        sandbox_.Write("strings", R"({"languages": ["en"], "strings": [
            {"key": "HintConfirm_Message0", "en": "Use a hint?"},
            {"key": "HintConfirm_Message1", "en": "Another hint for {0}?"},
            {"key": "UseHint_Message", "en": "Rule: {0}"}]})");
        Strings::Reset();
        Strings::Init();
    }
    // Gives null both when no such window is open and when the open one is of another type.
    ConfirmDialog* Offer() { return dynamic_cast<ConfirmDialog*>(WindowsManager::GetOpenedWindow("ConfirmDialog")); }
    // A wrong chain as the level makes it, followed by the offer check.
    void WrongChain(Level& level) {
        // Picks index 2 and, if needed, 4; once a picture has been revealed, 3 and then 5. The two
        // are not neighbours in the chain, so the second cannot continue the first.
        const int wrong = level.hintStep >= 1 ? 3 : 2;
        const int before = level.resetsCountToHint;
        Pick(wrong);
        if (level.resetsCountToHint == before) {  // a single middle pick may stand: a second one breaks it
            Seconds(0.5f);
            Pick(wrong + 2);
        }
        Seconds(0.8f);
        LevelHints::OnReset(level);
        Frame(2);
    }
};

TEST_F(LevelHintsTest, FiveWrongChainsOfferAHintAndNoSuppressesItForTheLevel) {
    Level* level = OpenLevel("2");
    ASSERT_NE(level, nullptr);
    // Four chains must stay silent, which pins the threshold at exactly five.
    for (int i = 0; i < 4; ++i) WrongChain(*level);
    EXPECT_EQ(Offer(), nullptr);
    WrongChain(*level);
    ConfirmDialog* offer = Offer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->message->text(), "Use a hint?");
    EXPECT_EQ(offer->kind, MessageDialog::Kind::Hint);
    // Game time stands still while the offer is open and runs again after the answer.
    EXPECT_EQ(Time::timeScale(), 0);
    Seconds(1);
    offer->OnNoButtonClick();
    Seconds(1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(level->canShowHintConfirm);
    // Five more chains would be enough for an offer, so its absence comes from the refusal and not
    // from too low a count.
    for (int i = 0; i < 5; ++i) WrongChain(*level);
    EXPECT_EQ(Offer(), nullptr) << "no second offer in this level";
}

TEST_F(LevelHintsTest, AcceptedOfferSpendsAHintOrOpensTheHintWindowWithoutOne) {
    Level* level = OpenLevel("2");
    ASSERT_NE(level, nullptr);
    level->hintStep = 0;  // the title is known
    // With exactly one hint, the first acceptance uses it up and the second finds none.
    Profile::SetHintsCount(1);
    for (int i = 0; i < 5; ++i) WrongChain(*level);
    ASSERT_NE(Offer(), nullptr);
    Seconds(1);
    Offer()->OnYesButtonClick();
    Seconds(1);
    EXPECT_EQ(Profile::hintsCount(), 0);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0})) << "the first picture is placed";
    // These two chains count towards the next offer: together with the three below they make five
    // since the accepted one.
    for (int i = 0; i < 2; ++i) WrongChain(*level);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0})) << "and stays through resets";

    for (int i = 0; i < 3; ++i) WrongChain(*level);
    ASSERT_NE(Offer(), nullptr);
    Seconds(1);
    Offer()->OnYesButtonClick();
    Seconds(1);
    EXPECT_TRUE(WindowsManager::IsWindowOpened("HintWindow")) << "no hint left: the hint window instead";
    // Opening the hint window does not advance the step; it is still the 1 left by the accepted
    // hint.
    EXPECT_EQ(level->hintStep, 1);
}

}  // namespace
}  // namespace qv::test

// The levels list: which look each level gets, dimming of locked levels as skips change, the
// daily section, theme mode, the scroll target rule, a very long list that keeps only the items
// in view; and the themes list's tiles and description.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/storage/Preferences.h"
#include "game/lobby/CompletedLevelItem.h"
#include "game/lobby/LevelsList.h"
#include "tests/support/LobbyTestSupport.h"
#include "game/lobby/LobbyTexts.h"
#include "game/lobby/LockedLevelItem.h"
#include "game/lobby/ThemeItem.h"
#include "game/lobby/ThemesList.h"
#include "game/lobby/UncompletedLevelItem.h"
#include "game/windows/BackButton.h"

namespace qv::test {
namespace {

constexpr const char* kScroll = "LevelsList/SafeArea/Content/ScrollRect";
constexpr const char* kPreset = "LevelsList/SafeArea/Content/ScrollRect/ScrollContent/PresetLevelsGroup/";
constexpr const char* kDaily = "LevelsList/SafeArea/Content/ScrollRect/ScrollContent/DailyLevelsGroup/";

class LevelsListSceneTest : public LobbyFixture {
protected:
    LevelsList* list() const {
        Node* n = Find("LevelsList/SafeArea");
        return n ? n->parent()->GetComponent<LevelsList>() : nullptr;
    }
    template <typename T>
    T* Item(int index) const {
        Node* n = Find(std::string(kPreset) + "LevelItem" + std::to_string(index));
        return n ? n->GetComponent<T>() : nullptr;
    }
    void SetState(int index, LevelState state) {
        Profile::levelsList()
            ->GetLevel(Info::episodes[0].levels[static_cast<size_t>(index)].id)
            ->SetState(state);
    }
};

TEST_F(LevelsListSceneTest, EachLevelGetsTheLookOfItsState) {
    // 0 completed, 1 uncompleted, 2 skipped after an uncompleted one, 3 locked (after the skipped
    // one it would be open), 4 open after the skipped, 5 locked.
    StartProfile(1);
    SetState(2, LevelState::Skipped);
    Open("LevelsList");
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->itemCount(), static_cast<int>(Info::episodes[0].levels.size()));
    EXPECT_NE(Item<CompletedLevelItem>(0), nullptr);
    EXPECT_NE(Item<UncompletedLevelItem>(1), nullptr);
    EXPECT_NE(Item<UncompletedLevelItem>(2), nullptr) << "skipped shows uncompleted even after an uncompleted level";
    EXPECT_NE(Item<UncompletedLevelItem>(3), nullptr) << "the level after a skipped one is open";
    EXPECT_NE(Item<LockedLevelItem>(4), nullptr);
    EXPECT_EQ(TextAt(std::string(kPreset) + "LevelItem4/Title"), "5");
    // The completed item has read the level's description for its picture; a packed level needs
    // no download.
    auto* completed = Item<CompletedLevelItem>(0);
    EXPECT_NE(completed->level->info, nullptr);
    EXPECT_FALSE(completed->loadingIndicator->activeSelf());
    // No daily levels: the section is hidden and the grid gets its bottom padding.
    EXPECT_FALSE(Active("LevelsList/SafeArea/Content/ScrollRect/ScrollContent/DailyTitle"));
    EXPECT_EQ(list()->presetLevelsGroup->padding.bottom, LevelsList::kNoDailyBottomPadding);
    EXPECT_EQ(TextAt("LevelsList/SafeArea/Content/Header/Title"),
              LobbyTexts::ToUpper(Info::episodes[0].title.ToString()));
}

TEST_F(LevelsListSceneTest, LockedItemsDimAndUndimWithTheSkipsCount) {
    StartProfile(2);  // the first uncompleted level is index 2; locked from index 3
    Profile::SetSkipsCount(1);
    Open("LevelsList");
    auto alpha = [&](int i) { return Item<LockedLevelItem>(i)->canvasGroup->alpha; };
    EXPECT_FLOAT_EQ(alpha(3), 1.0f);  // 2 + 1 reaches index 3
    EXPECT_FLOAT_EQ(alpha(4), LockedLevelItem::kDimmedAlpha);
    Profile::SetSkipsCount(2);
    EXPECT_FLOAT_EQ(alpha(4), 1.0f);
    EXPECT_FLOAT_EQ(alpha(5), LockedLevelItem::kDimmedAlpha);
    Profile::SetSkipsCount(0);
    EXPECT_FLOAT_EQ(alpha(3), LockedLevelItem::kDimmedAlpha);
}

TEST_F(LevelsListSceneTest, TapsOpenTheLevelOrTheSkipWindow) {
    StartProfile(1);
    Open("LevelsList");
    Click(std::string(kPreset) + "LevelItem0");
    ASSERT_EQ(scenes_.size(), 1u);
    EXPECT_EQ(scenes_[0], "Level");
    EXPECT_EQ(Profile::currentLevel()->id(), Info::episodes[0].levels[0].id);
    scenes_.clear();
    Click(std::string(kPreset) + "LevelItem5");  // locked: asks for a skip, stays here
    EXPECT_TRUE(scenes_.empty());
}

TEST_F(LevelsListSceneTest, ThemeModeReturnsToThemesAndNumbersByEpisode) {
    StartProfile(20);
    Profile::UpdateThemes();
    ThemeProfile* theme = nullptr;
    for (ThemeProfile& t : Profile::themes())
        if (t.levels.size() >= 2) theme = &t;
    ASSERT_NE(theme, nullptr);
    Profile::currentTheme() = theme;
    Profile::gameMode() = GameMode::Theme;
    Open("LevelsList");
    EXPECT_EQ(list()->backButton->scene, "ThemesList");
    EXPECT_EQ(TextAt("LevelsList/SafeArea/Content/Header/Title"), theme->info->title.ToString()) << "not upper-cased";
    EXPECT_EQ(list()->itemCount(), static_cast<int>(theme->levels.size()));
    for (size_t i = 0; i < theme->levels.size(); ++i)
        EXPECT_EQ(TextAt(std::string(kPreset) + "LevelItem" + std::to_string(i) + "/Title"),
                  std::to_string(Info::GetLevelIndexInEpisode(theme->levels[i]->id()) + 1));
}

TEST_F(LevelsListSceneTest, TenThousandDailyLevelsKeepOnlyTheItemsInView) {
    constexpr int kDailyCount = 10000;
    Preferences::Instance().SetString(LevelsListProfile::DailyKey(), DailyIndex(kDailyCount, 0));
    Profile::Init();  // the daily levels stay Skipped, as a player who never opened them has them
    for (int i = 0; i < 3; ++i) SetState(i, LevelState::Completed);
    Open("LevelsList");
    const int preset = Info::presetEasyLevelsCount();
    const int count = preset + kDailyCount;
    ASSERT_EQ(list()->itemCount(), count);
    auto* scroll = Find(kScroll)->GetComponent<ScrollRect>();
    const Rect view = RectTransform::Of(Find(kScroll))->ScreenRect();
    const GridLayoutGroup* grid = list()->presetLevelsGroup;
    const float pitch = grid->cellSize.y + grid->spacing.y;
    // Every row counts in the extent, so the scroll bar and the end of the list are where they belong.
    EXPECT_GT(scroll->scrollableHeight(), (count / grid->columnCount - 1) * pitch - view.height);
    // The rows in view and a margin row either side, of each of the three looks at most.
    const int rowsInView = static_cast<int>(view.height / pitch) + 2;
    const int bound = 3 * grid->columnCount * (rowsInView + 2 * LevelsList::kMarginRows);
    EXPECT_LE(list()->createdItemCount(), bound);
    EXPECT_LE(static_cast<int>(list()->levelItems.size()), bound);

    // The items draw their buttons from shared shape pictures, not one set of rasters per item.
    const Image* firstFill = list()->levelItems.front()->node()->Find("Fill")->GetComponent<Image>();
    for (const Handle<LevelItem>& handle : list()->levelItems)
        EXPECT_EQ(handle->node()->Find("Fill")->GetComponent<Image>()->sprite, firstFill->sprite);

    // Each item that exists is drawn at its level's cell: to the end and back the items follow.
    auto expectItemsMatchTheirLevels = [&] {
        ASSERT_FALSE(list()->levelItems.empty());
        for (const Handle<LevelItem>& handle : list()->levelItems) {
            const LevelItem* item = handle.Get();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->node()->name(), "LevelItem" + std::to_string(item->index));
            EXPECT_EQ(item->level->id(), Info::episodes[0].levels[static_cast<size_t>(item->index)].id);
            EXPECT_EQ(item->title->text(), std::to_string(item->index + 1));
        }
    };
    scroll->SetNormalizedPosition(0);
    Frames(3);
    expectItemsMatchTheirLevels();
    EXPECT_EQ(Find(std::string(kPreset) + "LevelItem0"), nullptr) << "the first rows are out of view";
    const std::string last = std::string(kDaily) + "LevelItem" + std::to_string(count - 1);
    ASSERT_TRUE(Active(last));
    EXPECT_EQ(TextAt(last + "/Title"), std::to_string(count));
    const Rect lastRect = RectTransform::Of(Find(last))->ScreenRect();
    EXPECT_GE(lastRect.y, view.y);
    EXPECT_LE(lastRect.y + lastRect.height, view.y + view.height) << "the last level is in view";

    scroll->SetNormalizedPosition(1);
    Frames(3);
    expectItemsMatchTheirLevels();
    EXPECT_NE(Item<CompletedLevelItem>(0), nullptr) << "a recycled item has the look of its new level";
    EXPECT_NE(Item<LockedLevelItem>(4), nullptr);
    // Wheel steps move the rows in and out a few at a time.
    for (int step = 0; step < 20; ++step) {
        scroll->Scroll(-1);
        Frame();
    }
    expectItemsMatchTheirLevels();
    EXPECT_EQ(Find(std::string(kPreset) + "LevelItem0"), nullptr);
    EXPECT_LE(list()->createdItemCount(), bound) << "the items were recycled";

    // A tap on a recycled item opens its own level.
    scroll->SetNormalizedPosition(1);
    Frames(3);
    Click(std::string(kPreset) + "LevelItem1");
    ASSERT_EQ(scenes_.size(), 1u);
    EXPECT_EQ(Profile::currentLevel()->id(), Info::episodes[0].levels[1].id);
}

TEST(LevelsListScroll, PositionRule) {
    struct Case {
        int target, columns;
        float view, content, expected;
    };
    // Cells 300 high with 36 spacing: row r wants y = 336 (r + 0.75) - view / 2.
    for (const Case& c : {Case{0, 3, 1000, 5000, 1.0f},      // y < 0 → 0 → top
                          Case{-1, 3, 1000, 5000, 1.0f},     // an empty list: row 0
                          Case{30, 3, 1000, 5000, 1 - (336 * 10.75f - 500) / 4000},
                          Case{59, 3, 1000, 5000, 0.0f},     // past the end: clamped to the bottom
                          Case{5, 3, 1000, 800, 1.0f}}) {    // content shorter than the view
        SCOPED_TRACE(c.target);
        EXPECT_NEAR(LevelsList::ScrollPosition(c.target, c.columns, 300, 36, c.view, c.content), c.expected, 1e-5);
    }
}

TEST_F(LevelsListSceneTest, ScrollTargetFollowsCurrentThenUncompletedThenSkippedThenLast) {
    StartProfile(3);
    Open("LevelsList");
    EXPECT_EQ(list()->ScrollTargetIndex(), 3) << "first uncompleted";
    Profile::currentLevel() = Profile::levelsList()->GetLevel(Info::episodes[0].levels[1].id);
    EXPECT_EQ(list()->ScrollTargetIndex(), 1) << "the current level's item";
    Profile::currentLevel() = nullptr;
    const int count = static_cast<int>(Info::episodes[0].levels.size());
    SetEasyProgress(count - 3, 2);  // all done, the last but one skipped
    SetState(count - 1, LevelState::Completed);
    Open("LevelsList");
    EXPECT_EQ(list()->ScrollTargetIndex(), count - 2) << "last skipped";
    SetEasyProgress(count);
    Open("LevelsList");
    EXPECT_EQ(list()->ScrollTargetIndex(), count - 1) << "everything completed: the last item";
}

class ThemesListTest : public LobbyFixture {
protected:
    ThemesList* themes() const {
        Node* n = Find("ThemesList/SafeArea");
        return n ? n->parent()->GetComponent<ThemesList>() : nullptr;
    }
};

TEST_F(ThemesListTest, ATilePerThemeWithCompletedLevelsAndTheDescriptionOnce) {
    StartProfile(0);
    Profile::UpdateThemes();
    Open("ThemesList");
    EXPECT_TRUE(themes()->themeItems.empty());
    EXPECT_TRUE(Active("ThemesList/SafeArea/Content/EmptyLabel"));
    Frame();
    ASSERT_NE(TopMessage(), nullptr) << "the description shows on the first opening";
    EXPECT_EQ(TopMessage()->kind, MessageDialog::Kind::Themes);
    EXPECT_EQ(TopMessage()->message->fontSize, ThemesList::kDescriptionFontSize);
    EXPECT_TRUE(Profile::themesDescriptionShown());
    WindowsManager::HideAllWindows(true);
    Settle();

    StartProfile(12);
    Profile::SetThemesDescriptionShown(true);
    Profile::UpdateThemes();
    Open("ThemesList");
    Frame();
    EXPECT_EQ(TopMessage(), nullptr) << "only once";
    size_t expected = 0;
    for (size_t i = 0; i < Profile::themes().size(); ++i) {
        if (Profile::themes()[i].levels.empty()) continue;
        ++expected;
        const std::string tile = "ThemesList/SafeArea/Content/ScrollRect/ScrollContent/ThemeItem" + std::to_string(i);
        ASSERT_TRUE(Active(tile)) << "tiles are numbered by theme position";
        EXPECT_EQ(TextAt(tile + "/CountBack/Count"), std::to_string(Profile::themes()[i].levels.size()));
        EXPECT_EQ(TextAt(tile + "/Title"), Profile::themes()[i].info->title.ToString());
    }
    EXPECT_GT(expected, 1u);
    EXPECT_EQ(themes()->themeItems.size(), expected);

    // A tap opens the theme's list.
    ThemeItem* first = themes()->themeItems.front().Get();
    first->OnButtonClick();
    EXPECT_EQ(Profile::currentTheme(), first->theme);
    ASSERT_EQ(scenes_.size(), 1u);
    EXPECT_EQ(scenes_[0], "LevelsList");
}

TEST_F(ThemesListTest, CreditsContentHoldsEveryLineSoThatItScrolls) {
    StartProfile(6);
    Open("About");
    Frames(5);
    Node* content = Find("About/SafeArea/Content/ScrollRect/ScrollContent");
    Node* lines = Find("About/SafeArea/Content/ScrollRect/ScrollContent/Lines");
    ASSERT_NE(content, nullptr);
    ASSERT_NE(lines, nullptr);
    ASSERT_GT(lines->childCount(), 10u);
    const Node* last = lines->child(lines->childCount() - 1);
    const Rect contentRect = RectTransform::Of(content)->ScreenRect();
    const Rect lastRect = last->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(contentRect.y + contentRect.height, lastRect.y + lastRect.height) << "the last line is inside the content";
    const Rect view = RectTransform::Of(Find("About/SafeArea/Content/ScrollRect"))->ScreenRect();
    auto* scroll = Find("About/SafeArea/Content/ScrollRect")->GetComponent<ScrollRect>();
    EXPECT_GT(scroll->scrollableHeight(), 0);
    EXPECT_GE(lastRect.y + lastRect.height - view.y, view.height) << "the credits are taller than the screen";
}

}  // namespace
}  // namespace qv::test

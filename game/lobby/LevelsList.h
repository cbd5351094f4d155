// The levels list: one episode (normal mode) or one theme (theme mode) as a grid of level items,
// preset levels first and daily levels in their own section, scrolled to the level the player is
// most likely to want. A tap opens the level, asks for a skip, or first downloads a daily level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace qv {

class BackButton;
class GridLayoutGroup;
class LevelItem;
class LevelProfile;
class Node;
class RectTransform;
class ScrollRect;
class Text;
class Window;
struct EpisodeInfo;

class LevelsList : public Component {
    QV_COMPONENT(LevelsList)

public:
    static constexpr const char* kScene = "LevelsList";
    static constexpr float kThemeTitleFontSize = 56;
    static constexpr float kNoDailyBottomPadding = 100;

    // ---- set by the scene
    BackButton* backButton = nullptr;
    Text* title = nullptr;
    ScrollRect* scrollRect = nullptr;
    RectTransform* scrollContent = nullptr;
    GridLayoutGroup* presetLevelsGroup = nullptr;
    Text* dailyTitle = nullptr;
    GridLayoutGroup* dailyLevelsGroup = nullptr;
    Node* sourceCompletedLevelItem = nullptr;
    Node* sourceUncompletedLevelItem = nullptr;
    Node* sourceLockedLevelItem = nullptr;
    // The prefabs the three templates were made from (copies are made from them).
    std::string sourceCompletedLevelItemPrefab;
    std::string sourceUncompletedLevelItemPrefab;
    std::string sourceLockedLevelItemPrefab;

    // ---- run-time
    const EpisodeInfo* episodeInfo = nullptr;
    std::vector<Handle<LevelItem>> levelItems;
    Handle<Window> waitingWindow;

    // Index into levelItems of the item to scroll to: the current level's item, else the first
    // Uncompleted, else the last Skipped, else the last item (-1 for an empty list).
    int ScrollTargetIndex() const;
    // The scroll view's vertical normalized position that brings row `targetIndex ÷ columns` of
    // the preset grid into view, for a content of `contentHeight` in a view of `viewHeight`.
    static float ScrollPosition(int targetIndex, int columns, float cellHeight, float spacing, float viewHeight,
                                float contentHeight);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    LevelItem* AddLevelItem(int index, const std::shared_ptr<LevelProfile>& level, GridLayoutGroup* parent);
    void HideDailySection();
    void UpdateTitle();
    void OnLevelSelect(LevelItem* item);
    void OpenLevel(const std::shared_ptr<LevelProfile>& level);
    // Stacks the preset grid, the daily title and the daily grid in the content, and sizes it.
    void LayOutSections();
    Routine ArrangeScrollPosition();

    std::vector<ScopedConnection> itemSelections_;
    ScopedConnection languageChange_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv

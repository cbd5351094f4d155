// The levels list: one episode (normal mode) or one theme (theme mode) as a grid of level items,
// preset levels first and daily levels in their own section, scrolled to the level the player is
// most likely to want. A tap opens the level, asks for a skip, or first downloads a daily level.
// The grids are sized for every level, but only the items in view (and a row either side) exist:
// while the list scrolls, items that leave the view are recycled for the levels that come in.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/GridLayoutGroup.h"

namespace qv {

class BackButton;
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

    // Rows kept beyond each edge of the view, so that scrolling shows ready items.
    static constexpr int kMarginRows = 1;

    // ---- run-time
    const EpisodeInfo* episodeInfo = nullptr;
    // The items that exist now (those in view and the margin), in list order.
    std::vector<Handle<LevelItem>> levelItems;
    Handle<Window> waitingWindow;

    // The number of levels listed (items in view or not).
    int itemCount() const { return static_cast<int>(entries_.size()); }
    // List position of the item to scroll to: the current level's item, else the first
    // Uncompleted, else the last Skipped, else the last item (-1 for an empty list).
    int ScrollTargetIndex() const;
    // Items made since the scene started (the rest were recycled).
    int createdItemCount() const { return createdItems_; }
    // The scroll view's vertical normalized position that brings row `targetIndex ÷ columns` of
    // the preset grid into view, for a content of `contentHeight` in a view of `viewHeight`.
    static float ScrollPosition(int targetIndex, int columns, float cellHeight, float spacing, float viewHeight,
                                float contentHeight);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum class ItemKind { Completed, Uncompleted, Locked };
    // One listed level: its list position (also its item's index), its grid and cell there.
    struct Entry {
        int index;
        std::shared_ptr<LevelProfile> level;
        GridLayoutGroup* group;
        int cell;
    };
    struct Section {
        GridLayoutGroup* group = nullptr;
        size_t firstEntry = 0;  // entries of this grid are firstEntry, firstEntry + 1, ...
        float top = 0;          // the grid's upper edge, down from the content's top
        GridLayoutGroup::CellRange shown;
    };

    void AddEntry(int index, const std::shared_ptr<LevelProfile>& level, GridLayoutGroup* group);
    static ItemKind KindFor(const LevelProfile& level);
    // Makes the items of the rows in view (with the margin) exist, recycling the others.
    void ShowItemsInView();
    LevelItem* TakeItem(ItemKind kind, const Entry& entry);
    void ReleaseItem(size_t entry);
    LevelItem* MakeItem(ItemKind kind, GridLayoutGroup* parent);
    void HideDailySection();
    void UpdateTitle();
    void OnLevelSelect(LevelItem* item);
    void OpenLevel(const std::shared_ptr<LevelProfile>& level);
    // Stacks the preset grid, the daily title and the daily grid in the content, and sizes it.
    void LayOutSections();
    Routine ArrangeScrollPosition();

    std::vector<Entry> entries_;
    std::array<Section, 2> sections_;  // the preset grid, then the daily grid
    std::vector<Handle<LevelItem>> itemOfEntry_;  // per entry: its item while it has one
    std::vector<ItemKind> kindOfEntry_;           // per entry: the kind of that item
    std::array<std::vector<Handle<LevelItem>>, 3> spareItems_;  // recycled items, by kind
    int createdItems_ = 0;
    std::vector<ScopedConnection> itemSelections_;
    ScopedConnection languageChange_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv

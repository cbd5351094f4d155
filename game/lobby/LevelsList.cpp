// Building the levels list, its taps and its scroll position.
#include "game/lobby/LevelsList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/GridCell.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Info.h"
#include "game/catalogue/ThemeInfo.h"
#include "game/consumables/SkipWindow.h"
#include "game/lobby/LevelItem.h"
#include "game/lobby/LobbyTexts.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LocalLayout.h"
#include "game/windows/BackButton.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WaitingWindow.h"
#include "game/windows/Window.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Lists the levels of an episode or a theme in a scrolling grid, with item nodes only for cells in
// or near the view. Start collects one entry per level, lays out the sections and fills the view.
// LateUpdate then compares the wanted cells with the shown ones, releases items that left and
// binds spare or new items to cells that came in. Entries, their items and their kinds share one
// index, so entries are added only in Start, before the other two arrays are sized. A tap opens
// the level, downloads its bundle first or shows the skip window.
constexpr const char* kTag = "lobby";
constexpr float kDailyTitleHeight = 140;
// The view height assumed before the first layout pass measures it (a tall phone's, in canvas units).
constexpr float kUnknownViewHeight = 2400;

// A copy of the template made from its prefab under `parent`, with the template's local layout.
Node* CopyTemplate(const Node* source, const std::string& prefab, Node* parent, std::string name) {
    // A missing template or parent gives null, which MakeItem reports.
    if (!source || !parent) return nullptr;
    Node* copy = Prefabs::Instantiate(prefab, parent);
    if (!copy) return nullptr;
    copy->SetName(std::move(name));
    CopyLocalLayout(*source, *copy);
    copy->SetActive(true);
    return copy;
}

}  // namespace

void LevelsList::Start() {
    for (Node* source : {sourceCompletedLevelItem, sourceUncompletedLevelItem, sourceLockedLevelItem})
        if (source) source->SetActive(false);
    LevelsListProfile* list = Profile::levelsList().get();
    if (Profile::gameMode() == GameMode::Normal && list) {
        const int page = list->pageIndex;
        if (page >= 0 && page < static_cast<int>(Info::episodes.size())) {
            episodeInfo = &Info::episodes[static_cast<size_t>(page)];
            // Page 0 uses the easy preset count and other pages the hard one, capped at the levels
            // the episode has: a preset of 20 with 12 levels gives 12.
            const int preset = std::min<int>(page == 0 ? Info::presetEasyLevelsCount() : Info::presetHardLevelsCount(),
                                             static_cast<int>(episodeInfo->levels.size()));
            const int count = static_cast<int>(episodeInfo->levels.size());
            for (int i = 0; i < count; ++i) {
                std::shared_ptr<LevelProfile> level = list->GetLevel(episodeInfo->levels[static_cast<size_t>(i)].id);
                // A level without a profile is passed over but still uses up its index, so `i`
                // stays the position in the episode. Cells are counted apart in AddEntry, so the
                // grid shows no gap.
                if (!level) continue;
                AddEntry(i, level, i < preset ? presetLevelsGroup : dailyLevelsGroup);
            }
            // No level lies beyond the preset ones, so the daily title would stand over an empty
            // group.
            if (count <= preset) HideDailySection();
        } else {
            Log::Error(kTag, "levels list: no episode {} to show", page);
            HideDailySection();
        }
    } else if (Profile::gameMode() == GameMode::Theme) {
        if (backButton) backButton->scene = "ThemesList";
        if (title) title->fontSize = kThemeTitleFontSize;
        if (Profile::currentTheme()) {
            int i = 0;
            for (const auto& level : Profile::currentTheme()->levels) AddEntry(i++, level, presetLevelsGroup);
        } else {
            Log::Error(kTag, "levels list in theme mode without a theme");
        }
        HideDailySection();
    } else {
        HideDailySection();
    }
    // Sized after the last entry is added, because ShowItemsInView reads both arrays by entry
    // index.
    itemOfEntry_.resize(entries_.size());
    kindOfEntry_.resize(entries_.size());
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { UpdateTitle(); });
    UpdateTitle();
    // Has to come between the entries and ShowItemsInView: heights are worked out from the filled
    // groups, and the view test needs the section tops set here.
    LayOutSections();
    ShowItemsInView();
    StartRoutine(ArrangeScrollPosition());
}

void LevelsList::LateUpdate() { ShowItemsInView(); }

void LevelsList::OnDestroy() {
    languageChange_.Disconnect();
    itemSelections_.clear();
}

void LevelsList::AddEntry(int index, const std::shared_ptr<LevelProfile>& level, GridLayoutGroup* group) {
    if (!group || !level) return;
    // Section 0 is the preset group and section 1 the daily one. A section is opened by its first
    // entry, and from then on a cell maps to entry firstEntry + cell, which holds only while a
    // group's entries are added in one run. With 20 preset entries, daily cell 3 is entry 23.
    Section& section = sections_[group == presetLevelsGroup ? 0 : 1];
    if (!section.group) {
        section.group = group;
        section.firstEntry = entries_.size();
        // The count restarts here and grows with the entries, so it covers levels that have no
        // item node yet.
        group->cellCount = 0;
    }
    entries_.push_back(Entry{index, level, group, group->cellCount++});
}

// The order of the tests decides: a skipped level looks uncompleted even if it also counts as
// locked, and the lock is tested before the remaining states.
LevelsList::ItemKind LevelsList::KindFor(const LevelProfile& level) {
    if (level.state() == LevelState::Skipped) return ItemKind::Uncompleted;
    if (Profile::IsLevelLocked(&level)) return ItemKind::Locked;
    if (level.state() == LevelState::Uncompleted) return ItemKind::Uncompleted;
    return ItemKind::Completed;
}

void LevelsList::ShowItemsInView() {
    if (entries_.empty()) return;
    // The band of the content to fill: the view where it is now and where it goes next, with a
    // margin. Before the first layout the view's height is not known: assume a tall screen.
    float top = 0, height = kUnknownViewHeight;
    if (scrollRect && scrollRect->viewHeight() > 0) {
        // Covers both positions in one band: a view of height 2000 going from offset 300 to 700
        // gives top 300 and height 2400, down to 2700.
        top = std::min(scrollRect->offset(), scrollRect->nextOffset());
        height = scrollRect->viewHeight() + std::fabs(scrollRect->nextOffset() - scrollRect->offset());
    }
    bool changed = false;
    std::array<GridLayoutGroup::CellRange, 2> wanted{};
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        if (!section.group || !section.group->node()->activeSelf()) continue;
        // The margin is given in rows, spacing included. Subtracting section.top turns content
        // positions into positions within the group.
        const float margin = kMarginRows * (section.group->cellSize.y + section.group->spacing.y);
        wanted[s] = section.group->CellsWithin(top - margin - section.top, top + height + margin - section.top);
        changed = changed || wanted[s].first != section.shown.first || wanted[s].end != section.shown.end;
    }
    // While the ranges stay the same no item is touched, which keeps the call from LateUpdate
    // cheap.
    if (!changed) return;
    auto inRange = [](const GridLayoutGroup::CellRange& r, int cell) { return cell >= r.first && cell < r.end; };
    // Release first, so that the items coming into view reuse those that left it.
    for (size_t s = 0; s < sections_.size(); ++s) {
        Section& section = sections_[s];
        for (int cell = section.shown.first; cell < section.shown.end; ++cell)
            if (!inRange(wanted[s], cell)) ReleaseItem(section.firstEntry + static_cast<size_t>(cell));
    }
    for (size_t s = 0; s < sections_.size(); ++s) {
        Section& section = sections_[s];
        for (int cell = wanted[s].first; cell < wanted[s].end; ++cell) {
            const size_t e = section.firstEntry + static_cast<size_t>(cell);
            // A cell that was already in view keeps its item and is not bound again.
            if (itemOfEntry_[e].Get()) continue;
            const ItemKind kind = KindFor(*entries_[e].level);
            if (LevelItem* item = TakeItem(kind, entries_[e])) {
                itemOfEntry_[e] = Handle<LevelItem>(item);
                // Remembered because the level's state may change while it is shown, and the item
                // must return to the spares of the kind it was made as.
                kindOfEntry_[e] = kind;
            }
        }
        section.shown = wanted[s];
    }
    // Rebuilt in section and cell order from the ranges now shown, without cells that got no item.
    levelItems.clear();
    for (const Section& section : sections_)
        for (int cell = section.shown.first; cell < section.shown.end; ++cell)
            if (const Handle<LevelItem>& item = itemOfEntry_[section.firstEntry + static_cast<size_t>(cell)]; item.Get())
                levelItems.push_back(item);
}

LevelItem* LevelsList::TakeItem(ItemKind kind, const Entry& entry) {
    std::vector<Handle<LevelItem>>& spares = spareItems_[static_cast<size_t>(kind)];
    LevelItem* item = nullptr;
    // A spare may have been destroyed since it was put aside. Dead handles are dropped until a
    // live one turns up, and a new item is made only when none is left.
    while (!item && !spares.empty()) {
        item = spares.back().Get();
        spares.pop_back();
    }
    if (item) {
        // Spares are kept by kind and not by group, so one released from the preset group can
        // serve the daily one.
        if (item->node()->parent() != entry.group->node()) item->node()->SetParent(entry.group->node());
        item->node()->SetActive(true);
    } else {
        item = MakeItem(kind, entry.group);
        if (!item) return nullptr;
    }
    item->node()->SetName("LevelItem" + std::to_string(entry.index));
    // The cell is the place within the group, while entry.index is the place in the whole list:
    // after 20 preset levels the first daily one has index 20 and cell 0.
    item->node()->GetComponent<GridCell>()->index = entry.cell;
    // Replaces the level left from the former use, which is also how a late picture download
    // notices that the item has moved on.
    item->Bind(entry.index, entry.level);
    return item;
}

void LevelsList::ReleaseItem(size_t entry) {
    // Read before the handle is reset, as the item is still needed to put it among the spares.
    LevelItem* item = itemOfEntry_[entry].Get();
    itemOfEntry_[entry].Reset();
    if (!item) return;
    // Out of the way of searches by name until it shows another level.
    item->node()->SetName("SpareLevelItem");
    item->node()->SetActive(false);
    spareItems_[static_cast<size_t>(kindOfEntry_[entry])].emplace_back(item);
}

LevelItem* LevelsList::MakeItem(ItemKind kind, GridLayoutGroup* parent) {
    // Starts from the completed template and replaces it for the other two kinds.
    const Node* source = sourceCompletedLevelItem;
    const std::string* prefab = &sourceCompletedLevelItemPrefab;
    if (kind == ItemKind::Uncompleted) source = sourceUncompletedLevelItem, prefab = &sourceUncompletedLevelItemPrefab;
    if (kind == ItemKind::Locked) source = sourceLockedLevelItem, prefab = &sourceLockedLevelItemPrefab;
    Node* copy = CopyTemplate(source, *prefab, parent ? parent->node() : nullptr, "LevelItem");
    LevelItem* item = copy ? copy->GetComponent<LevelItem>() : nullptr;
    if (!item) {
        Log::Error(kTag, "levels list: the item template \"{}\" could not be copied", *prefab);
        return nullptr;
    }
    // TakeItem sets the cell through this component without a null test, so an item must not leave
    // here without it.
    copy->AddComponent<GridCell>();
    ++createdItems_;
    // Connected once when the item is made, not at each binding. A recycled item keeps the
    // connection, and the handler reads the level from the item at the time of the tap.
    itemSelections_.emplace_back(item->OnSelect.Connect([this](LevelItem* selected) { OnLevelSelect(selected); }));
    return item;
}

// Turning the nodes off is enough to take the section out, since LayOutSections gives inactive
// nodes no height and ShowItemsInView skips an inactive group.
void LevelsList::HideDailySection() {
    if (dailyTitle) dailyTitle->node()->SetActive(false);
    if (dailyLevelsGroup) dailyLevelsGroup->node()->SetActive(false);
    if (presetLevelsGroup) presetLevelsGroup->padding.bottom = kNoDailyBottomPadding;
}

void LevelsList::UpdateTitle() {
    if (!title) return;
    // A missing theme, theme info or episode gives an empty title. Only episode titles are put in
    // upper case.
    if (Profile::gameMode() == GameMode::Theme)
        title->SetText(Profile::currentTheme() && Profile::currentTheme()->info
                           ? Profile::currentTheme()->info->title.ToString()
                           : std::string());
    else
        title->SetText(episodeInfo ? LobbyTexts::ToUpper(episodeInfo->title.ToString()) : std::string());
}

void LevelsList::LayOutSections() {
    if (!scrollContent || !presetLevelsGroup) return;
    // Uses 1080 as long as the content has no measured width.
    const float width = scrollContent->rect().width > 0 ? scrollContent->rect().width : 1080;
    float y = 0;
    // Pins a node to the top of the content at full width and moves `y` past it. With a preset
    // group 2000 high, the daily title lands at -2000 and, being 140 high, puts the daily group at
    // -2140.
    auto place = [&](Node* node, float height) {
        auto* rt = RectTransform::Of(node);
        rt->SetAnchors({0, 1}, {1, 1});
        rt->pivot = {0.5f, 1};
        rt->anchoredPosition = {0, -y};
        rt->sizeDelta = {0, height};
        y += height;
    };
    // Taken before place() moves `y` on, so it is the group's upper edge and not its lower one.
    for (Section& section : sections_)
        if (section.group == presetLevelsGroup) section.top = y;
    place(presetLevelsGroup->node(), presetLevelsGroup->PreferredHeightFor(width));
    if (dailyTitle && dailyTitle->node()->activeSelf()) place(dailyTitle->node(), kDailyTitleHeight);
    if (dailyLevelsGroup && dailyLevelsGroup->node()->activeSelf()) {
        for (Section& section : sections_)
            if (section.group == dailyLevelsGroup) section.top = y;
        place(dailyLevelsGroup->node(), dailyLevelsGroup->PreferredHeightFor(width));
    }
    scrollContent->SetAnchors({0, 1}, {1, 1});
    scrollContent->pivot = {0.5f, 1};
    scrollContent->anchoredPosition = {0, 0};
    // `y` is now the sum of the placed heights, which makes the content just as tall as its
    // sections.
    scrollContent->sizeDelta = {0, y};
}

// Chooses the current level if it is listed, else the first uncompleted one, else the last skipped
// one, else the last entry. An empty list gives -1, which ScrollPosition accepts.
int LevelsList::ScrollTargetIndex() const {
    const int count = static_cast<int>(entries_.size());
    auto levelAt = [this](int i) { return entries_[static_cast<size_t>(i)].level.get(); };
    // Compared by pointer, so the current level counts only if it is the same profile object as
    // the one listed.
    if (Profile::currentLevel())
        for (int i = 0; i < count; ++i)
            if (levelAt(i) == Profile::currentLevel().get()) return i;
    for (int i = 0; i < count; ++i)
        if (levelAt(i)->state() == LevelState::Uncompleted) return i;
    for (int i = count - 1; i >= 0; --i)
        if (levelAt(i)->state() == LevelState::Skipped) return i;
    return count - 1;
}

float LevelsList::ScrollPosition(int targetIndex, int columns, float cellHeight, float spacing, float viewHeight,
                                 float contentHeight) {
    const int row = targetIndex / std::max(1, columns);  // truncates towards zero: -1 gives row 0
    // Brings a point three quarters into the row to the middle of the view. Entry 31 in 3 columns
    // is row 10; with cells of 300, spacing 20 and a view of 2000, y is 320 × 10.75 - 1000 = 2440.
    const float y = std::max(0.0f, (cellHeight + spacing) * (static_cast<float>(row) + 0.75f) - viewHeight / 2);
    const float scrollable = contentHeight - viewHeight;
    // Content that fits the view has nothing to scroll: it stays at the top.
    if (scrollable <= 0) return 1;
    // 1 is the top and 0 the bottom. With content 5000 high, 3000 can scroll, and y = 2440 gives
    // about 0.19. Rows near the end can pass the scrollable height and are held at 0.
    return std::clamp(1 - y / scrollable, 0.0f, 1.0f);
}

Routine LevelsList::ArrangeScrollPosition() {
    // Two frames pass before the view and content sizes are read, which gives the layout time to
    // measure them.
    co_await EndOfFrame();
    co_await EndOfFrame();
    if (!scrollRect || !presetLevelsGroup || !scrollContent) co_return;
    const RectTransform* view = scrollRect->viewRect();
    const float viewHeight = view ? view->rect().height : 0;
    scrollRect->SetNormalizedPosition(ScrollPosition(ScrollTargetIndex(), presetLevelsGroup->columnCount,
                                                     presetLevelsGroup->cellSize.y, presetLevelsGroup->spacing.y,
                                                     viewHeight, scrollContent->rect().height));
}

void LevelsList::OnLevelSelect(LevelItem* item) {
    SoundManager::PlaySoundFX("tap");
    if (!item || !item->level) return;
    // Kept as its own shared pointer, because scrolling may bind the item to another level before
    // the download ends.
    std::shared_ptr<LevelProfile> level = item->level;
    LevelsListProfile* list = Profile::levelsList().get();
    if (level->source() == LevelSource::Web && !level->assetBundle) {
        if (!list) return;
        waitingWindow = WaitingWindow::Show(Strings::Get("LoadingLevel_Message").ToString(), false);
        // Expires with the list, so the callbacks test it before they use `this` or change the
        // scene.
        std::weak_ptr<int> alive = alive_;
        list->LoadLevelBundle(
            level->id(),
            [alive, level](const DailyLevelsResult&) {
                // The waiting window stays open until the scene change hides every window.
                if (alive.expired()) return;
                Profile::currentLevel() = level;
                WindowsHooks::LoadScene("Level");
            },
            [this, alive](const DailyLevelsResult& result) {
                if (alive.expired()) return;
                Log::Warning(kTag, "the daily level's bundle could not be loaded: {}", result.message);
                if (Window* w = waitingWindow.Get()) w->Close();
                waitingWindow.Reset();
                // A bundle that arrived but cannot be played is not the connection's fault.
                if (result.isBroken())
                    MessageDialog::Show(MessageDialog::Kind::Default, Strings::Get("LoadingLevel_Broken").ToString());
                else
                    MessageDialog::Show(MessageDialog::Kind::NoInternet, Strings::Get("LoadingLevel_Error").ToString());
            });
        return;
    }
    // A locked local level is not opened; the skip window is told which level the player wanted to
    // reach.
    if (level->source() == LevelSource::Local && Profile::IsLevelLocked(level.get())) {
        if (auto* skip = dynamic_cast<SkipWindow*>(WindowsManager::ShowWindow("SkipWindow", false)))
            skip->skipToLevel = level;
        return;
    }
    // Reached by local levels that are not locked and by web levels that have their bundle; the
    // lock is not asked about for the latter.
    OpenLevel(level);
}

void LevelsList::OpenLevel(const std::shared_ptr<LevelProfile>& level) {
    Profile::currentLevel() = level;
    WindowsHooks::LoadScene("Level");
}

void LevelsList::Dump(DumpFields& out) const {
    out.Add("items", itemCount());
    out.Add("itemsInView", static_cast<int>(levelItems.size()));
    out.Add("scrollTarget", ScrollTargetIndex());
    out.Add("episode", episodeInfo ? episodeInfo->id : std::string());
}

}  // namespace qv

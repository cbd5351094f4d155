// Building the levels list, its taps and its scroll position.
#include "game/lobby/LevelsList.h"

#include <algorithm>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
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

constexpr const char* kTag = "lobby";
constexpr float kDailyTitleHeight = 140;

// A copy of the template made from its prefab under `parent`, with the template's local layout.
Node* CopyTemplate(const Node* source, const std::string& prefab, Node* parent, std::string name) {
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
            const int preset = std::min<int>(page == 0 ? Info::presetEasyLevelsCount() : Info::presetHardLevelsCount(),
                                             static_cast<int>(episodeInfo->levels.size()));
            const int count = static_cast<int>(episodeInfo->levels.size());
            for (int i = 0; i < count; ++i) {
                std::shared_ptr<LevelProfile> level = list->GetLevel(episodeInfo->levels[static_cast<size_t>(i)].id);
                if (!level) continue;
                AddLevelItem(i, level, i < preset ? presetLevelsGroup : dailyLevelsGroup);
            }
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
            for (const auto& level : Profile::currentTheme()->levels)
                AddLevelItem(i++, level, presetLevelsGroup);
        } else {
            Log::Error(kTag, "levels list in theme mode without a theme");
        }
        HideDailySection();
    } else {
        HideDailySection();
    }
    languageChange_ = Localizing::OnLanguageChange.Connect([this] { UpdateTitle(); });
    UpdateTitle();
    LayOutSections();
    StartRoutine(ArrangeScrollPosition());
}

void LevelsList::OnDestroy() {
    languageChange_.Disconnect();
    itemSelections_.clear();
}

LevelItem* LevelsList::AddLevelItem(int index, const std::shared_ptr<LevelProfile>& level, GridLayoutGroup* parent) {
    const Node* source = nullptr;
    const std::string* prefab = nullptr;
    if (level->state() == LevelState::Skipped) {
        source = sourceUncompletedLevelItem, prefab = &sourceUncompletedLevelItemPrefab;
    } else if (Profile::IsLevelLocked(level.get())) {
        source = sourceLockedLevelItem, prefab = &sourceLockedLevelItemPrefab;
    } else if (level->state() == LevelState::Uncompleted) {
        source = sourceUncompletedLevelItem, prefab = &sourceUncompletedLevelItemPrefab;
    } else {
        source = sourceCompletedLevelItem, prefab = &sourceCompletedLevelItemPrefab;
    }
    Node* copy = CopyTemplate(source, *prefab, parent ? parent->node() : nullptr, "LevelItem" + std::to_string(index));
    LevelItem* item = copy ? copy->GetComponent<LevelItem>() : nullptr;
    if (!item) {
        Log::Error(kTag, "levels list: the item template \"{}\" could not be copied", *prefab);
        return nullptr;
    }
    item->index = index;
    item->level = level;
    itemSelections_.emplace_back(item->OnSelect.Connect([this](LevelItem* selected) { OnLevelSelect(selected); }));
    levelItems.emplace_back(item);
    return item;
}

void LevelsList::HideDailySection() {
    if (dailyTitle) dailyTitle->node()->SetActive(false);
    if (dailyLevelsGroup) dailyLevelsGroup->node()->SetActive(false);
    if (presetLevelsGroup) presetLevelsGroup->padding.bottom = kNoDailyBottomPadding;
}

void LevelsList::UpdateTitle() {
    if (!title) return;
    if (Profile::gameMode() == GameMode::Theme)
        title->SetText(Profile::currentTheme() && Profile::currentTheme()->info
                           ? Profile::currentTheme()->info->title.ToString()
                           : std::string());
    else
        title->SetText(episodeInfo ? LobbyTexts::ToUpper(episodeInfo->title.ToString()) : std::string());
}

void LevelsList::LayOutSections() {
    if (!scrollContent || !presetLevelsGroup) return;
    const float width = scrollContent->rect().width > 0 ? scrollContent->rect().width : 1080;
    float y = 0;
    auto place = [&](Node* node, float height) {
        auto* rt = RectTransform::Of(node);
        rt->SetAnchors({0, 1}, {1, 1});
        rt->pivot = {0.5f, 1};
        rt->anchoredPosition = {0, -y};
        rt->sizeDelta = {0, height};
        y += height;
    };
    place(presetLevelsGroup->node(), presetLevelsGroup->PreferredHeightFor(width));
    if (dailyTitle && dailyTitle->node()->activeSelf()) place(dailyTitle->node(), kDailyTitleHeight);
    if (dailyLevelsGroup && dailyLevelsGroup->node()->activeSelf())
        place(dailyLevelsGroup->node(), dailyLevelsGroup->PreferredHeightFor(width));
    scrollContent->SetAnchors({0, 1}, {1, 1});
    scrollContent->pivot = {0.5f, 1};
    scrollContent->anchoredPosition = {0, 0};
    scrollContent->sizeDelta = {0, y};
}

int LevelsList::ScrollTargetIndex() const {
    const int count = static_cast<int>(levelItems.size());
    auto levelAt = [this](int i) -> const LevelProfile* {
        const LevelItem* item = levelItems[static_cast<size_t>(i)].Get();
        return item ? item->level.get() : nullptr;
    };
    if (Profile::currentLevel())
        for (int i = 0; i < count; ++i)
            if (levelAt(i) == Profile::currentLevel().get()) return i;
    for (int i = 0; i < count; ++i)
        if (const LevelProfile* l = levelAt(i); l && l->state() == LevelState::Uncompleted) return i;
    for (int i = count - 1; i >= 0; --i)
        if (const LevelProfile* l = levelAt(i); l && l->state() == LevelState::Skipped) return i;
    return count - 1;
}

float LevelsList::ScrollPosition(int targetIndex, int columns, float cellHeight, float spacing, float viewHeight,
                                 float contentHeight) {
    const int row = targetIndex / std::max(1, columns);  // truncates towards zero: -1 gives row 0
    const float y = std::max(0.0f, (cellHeight + spacing) * (static_cast<float>(row) + 0.75f) - viewHeight / 2);
    const float scrollable = contentHeight - viewHeight;
    // Content that fits the view has nothing to scroll: it stays at the top.
    if (scrollable <= 0) return 1;
    return std::clamp(1 - y / scrollable, 0.0f, 1.0f);
}

Routine LevelsList::ArrangeScrollPosition() {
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
    std::shared_ptr<LevelProfile> level = item->level;
    LevelsListProfile* list = Profile::levelsList().get();
    if (level->source() == LevelSource::Web && !level->assetBundle) {
        if (!list) return;
        waitingWindow = WaitingWindow::Show(Strings::Get("LoadingLevel_Message").ToString(), false);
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
    if (level->source() == LevelSource::Local && Profile::IsLevelLocked(level.get())) {
        if (auto* skip = dynamic_cast<SkipWindow*>(WindowsManager::ShowWindow("SkipWindow", false)))
            skip->skipToLevel = level;
        return;
    }
    OpenLevel(level);
}

void LevelsList::OpenLevel(const std::shared_ptr<LevelProfile>& level) {
    Profile::currentLevel() = level;
    WindowsHooks::LoadScene("Level");
}

void LevelsList::Dump(DumpFields& out) const {
    out.Add("items", static_cast<int>(levelItems.size()));
    out.Add("scrollTarget", ScrollTargetIndex());
    out.Add("episode", episodeInfo ? episodeInfo->id : std::string());
}

}  // namespace qv

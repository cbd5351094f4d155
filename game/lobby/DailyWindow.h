// "DailyWindow": today's daily levels, the newest of the easy and of the hard episode, each as a
// level item with a play button; the description of daily levels on the first opening and
// through help; the waiting window while a bundle downloads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/windows/WideWindow.h"

namespace qv {

class LevelItem;
class LevelProfile;
class Node;

class DailyWindow : public WideWindow {
    QV_COMPONENT(DailyWindow)

public:
    static constexpr const char* kName = "DailyWindow";
    static constexpr float kDescriptionFontSize = 48;

    // ---- set by the window layout: inactive level item templates, with the prefab each copies
    Node* sourceCompletedEasyLevelItem = nullptr;
    Node* sourceUncompletedEasyLevelItem = nullptr;
    Node* sourceCompletedHardLevelItem = nullptr;
    Node* sourceUncompletedHardLevelItem = nullptr;
    std::string sourceCompletedLevelItemPrefab;
    std::string sourceUncompletedLevelItemPrefab;

    // ---- run-time
    std::vector<Handle<LevelItem>> levelItems;  // easy first
    Handle<Window> waitingWindow;

    void OnEasyButtonClick();
    void OnHardButtonClick();
    void OnHelpButtonClick();
    void OnCloseButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    // Replaces the wide window's start step: the content back keeps its own height.
    void Start() override;
    void OnDestroy() override;

private:
    // The last level of the episode's list: the newest daily level once any is appended.
    static std::shared_ptr<LevelProfile> NewestLevel(int episodeIndex);
    void AddLevelItem(int index, const std::shared_ptr<LevelProfile>& level, Node* completed, Node* uncompleted);
    void Play(int itemIndex);
    static void OpenLevel(const std::shared_ptr<LevelProfile>& level);
    Routine ShowDescription();

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv

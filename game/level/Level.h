// The level scene's controller: lays the current level's pictures out at shuffled slots of a ring,
// lets the player pick them one by one, links the picks with lines, checks the chain after every
// pick (the description order from either end), resets a wrong chain and celebrates a complete one.
// Every animation runs on real time; the game's time scale is 0 while the level slides in, while a
// window is open and once the level is solved.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"
#include "game/core/GameState.h"

namespace qv {

class CanvasGroup;
class HandPointer;
class LevelImage;
class LevelProfile;
class ConnectionLine;
class Node;
class RecordMessages;
class TouchMessage;
class RectTransform;
class Text;
class Window;

class Level : public Component {
    QV_COMPONENT(Level)

public:
    static Level*& instance() { return state().instance; }
    static Event<>& OnSelectionChanged() { return state().OnSelectionChanged; }
    static Event<>& OnImagesMoveComplete() { return state().OnImagesMoveComplete; }

    // ---- set by the scene
    Handle<CanvasGroup> buttonsCanvasGroup;
    Handle<Text> title;
    Handle<CanvasGroup> titleCanvasGroup;
    Handle<Node> touchMask;
    Handle<HandPointer> handPointer;
    Handle<RecordMessages> recordMessages;
    Handle<TouchMessage> touchMessage;  // "touch to continue" after a solve
    // The Blitz display of the scene, which lives in its own subsystem: the level only tells it
    // about the solve.
    struct BlitzControlLink {
        std::function<void()> stop;
        void Stop() const {
            if (stop) stop();
        }
    };
    BlitzControlLink blitzControl;
    Handle<Node> sourceSpriteImage, sourceColorImage, sourceLine;
    std::string sourceSpriteImagePrefab, sourceColorImagePrefab, sourceLinePrefab;
    Handle<RectTransform> safeAreaRectTransform;

    // ---- run time
    std::vector<Handle<LevelImage>> images;          // description order
    std::vector<Handle<LevelImage>> selectedImages;  // selection order
    std::vector<Handle<ConnectionLine>> lines;
    std::vector<Vec3> imagePositions;
    bool completed = false;
    float showFactor = 0;
    Vec3 offsetNormal{};
    float bannerOffset = 0;
    int resetsCountToHint = 0;
    int hintStep = -1;
    bool isHintReverse = false;
    bool canShowHintConfirm = true;
    bool touchMaskClicked = false;
    Handle<Window> waitingWindow;  // while the next level's bundle downloads

    // ---- the rules, as plain functions
    // The ring's slots for N pictures; empty for a count without a table.
    static std::vector<Vec3> SlotTable(int n);
    // Whether picks with these chain indexes follow the order of N pictures from either end.
    static bool ChainHolds(const std::vector<int>& selectedIndexes, int n);
    // The effect after a correct, incomplete pick that leaves S pictures in the chain.
    static std::string ProgressSound(int s);
    // One shuffle: for each picture in the order it is taken (a random one of those left), the slot
    // drawn for it. `positionIndexes[i]` is the slot picture i holds now (-1 for none).
    struct Placement {
        int picture;
        int slot;
    };
    static std::vector<Placement> DrawArrangement(const std::vector<int>& positionIndexes);
    // Vertical room for the banner.
    static float BannerOffset(bool bannerShown, int bannerHeight);
    // Height of the picture group for a visible half-height k and the safe area's anchors.
    static float BaseHeight(bool hasSafeArea, float k, float safeBottom, float safeTop);

    // ---- handlers
    void OnPauseButtonClick();
    void OnHintButtonClick();
    void OnSkipButtonClick();
    void OnTouchMaskClick();

    // ---- leaving forwards (LevelProgression)
    void PlayNextLevel(bool exitIfLoadingError);
    static std::shared_ptr<LevelProfile> GetNextBlitzLevel();
    void LoadNextLevel(const std::shared_ptr<LevelProfile>& nextLevel, bool exitIfLoadingError,
                       const std::string& exitScene);

    // ---- operations
    void OnImageSelect(LevelImage& picture);
    void ArrangeImages(bool animated);
    void CheckImages();
    void ResetImages();
    void UpdateSelectedImages();
    void UpdateImageParticles();
    void UpdateOffset();
    void UpdateBannerOffset();
    void UpdatePosition();

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void AddImage(int index);
    void Show();
    void Complete();
    void ShowTitle();

    Tween showTween_, offsetTween_, buttonsTween_, titleTween_;
    ScopedConnection bannerShow_, bannerHide_, screenSize_, languageChange_, lastImageMove_;
    std::vector<ScopedConnection> imageSelects_;

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        Level* instance = nullptr;
        Event<> OnSelectionChanged;
        Event<> OnImagesMoveComplete;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv

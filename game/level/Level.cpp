// The level controller: set-up, layout, selection and its check, resets, the picture group's
// position, the buttons and the solved state.
#include "game/level/Level.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/Info.h"
#include "game/catalogue/LevelInfo.h"
#include "game/catalogue/SkinInfo.h"
#include "game/level/ConnectionLine.h"
#include "game/level/HandPointer.h"
#include "game/level/LevelBackground.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelHints.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelProgression.h"
#include "game/level/LevelServices.h"
#include "game/level/RecordMessages.h"
#include "game/level/TouchMessage.h"
#include "game/level/TemplateCopy.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"
#include "game/windows/WindowsHooks.h"

namespace qv {
namespace {

// The pause and skip windows' way to PlayNextLevel while this level is open.
struct NextLevelLink {
    // Kept as an address for OnDestroy to compare; calls go through the handle, so the hook does
    // nothing once the level no longer exists.
    const Level* owner;
    Handle<Level> level;
    void operator()(bool exitIfLoadingError) const {
        if (Level* l = level.Get()) l->PlayNextLevel(exitIfLoadingError);
    }
};

}  // namespace

// ---- rules

std::vector<Vec3> Level::SlotTable(int n) {
    // Each table starts at the slot with x = 0 and the greatest y and then goes round by way of
    // positive x. The order matters: Complete sends picture i to slot i, so the solved ring reads
    // in description order.
    switch (n) {
        case 5: return {{0, 3.29f}, {2.7f, 0.53f}, {1.93f, -3.25f}, {-1.93f, -3.25f}, {-2.7f, 0.53f}};
        case 6: return {{0, 4.69f}, {2.7f, 1.93f}, {2.7f, -1.93f}, {0, -4.69f}, {-2.7f, -1.93f}, {-2.7f, 1.93f}};
        case 7:
            return {{0, 5.34f},      {2.42f, 2.33f}, {2.7f, -1.52f},  {1.93f, -5.3f},
                    {-1.93f, -5.3f}, {-2.7f, -1.52f}, {-2.42f, 2.33f}};
        // An empty table makes Start log an error and create no pictures or lines.
        default: return {};
    }
}

// The first pick fixes the direction: index 0 means forwards, anything else is held against the
// order from the far end. With n = 5, {4, 3} matches the expected 4, 3 and holds, while {0, 4}
// fails at its second entry. A lone pick holds whatever its index, so starting with picture 2 is
// only rejected when a second picture is picked.
bool Level::ChainHolds(const std::vector<int>& selected, int n) {
    if (selected.size() <= 1) return true;
    const bool forwards = selected[0] == 0;
    for (size_t k = 0; k < selected.size(); ++k) {
        const int expected = forwards ? static_cast<int>(k) : n - 1 - static_cast<int>(k);
        if (selected[k] != expected) return false;
    }
    return true;
}

std::string Level::ProgressSound(int s) {
    static const char* kNames[] = {"select_2", "select_3", "select_4", "select_5", "select_6", "select_7"};
    if (s < 1) return "none";
    // The name's number is one above s: 1 gives select_2 and 6 gives select_7, and the cap keeps
    // larger values inside the array. Seven pictures need no more, since the seventh pick
    // completes the chain.
    return kNames[std::min(s, 6) - 1];
}

// Draws without replacement from two lists, the pictures and the slots, so every picture gets one
// slot and no slot is used twice. The result holds indexes only; ArrangeImages does the moving.
std::vector<Level::Placement> Level::DrawArrangement(const std::vector<int>& positionIndexes) {
    const int n = static_cast<int>(positionIndexes.size());
    std::vector<int> freeSlots(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) freeSlots[static_cast<size_t>(i)] = i;
    std::vector<int> pool = freeSlots;  // pictures by index
    std::vector<Placement> result;
    for (int step = 0; step < n; ++step) {
        const int taken = Random::Range(0, static_cast<int>(pool.size()));
        const int picture = pool[static_cast<size_t>(taken)];
        pool.erase(pool.begin() + taken);
        size_t entry = 0;
        // A bounded number of tries, because a good slot may not exist: the last picture has a
        // single slot left, which can be its own. If ten draws all fail, the tenth is used, so a
        // picture can now and then stay put or land on its solved slot.
        for (int draw = 1; draw <= 10; ++draw) {
            entry = static_cast<size_t>(Random::Range(0, static_cast<int>(freeSlots.size())));
            const int slot = freeSlots[entry];
            // Turns down the slot the picture has in the solved ring and the one it holds now. A
            // current slot of -1 matches nothing, so the first arrangement only avoids the solved
            // slot.
            if (slot != picture && slot != positionIndexes[static_cast<size_t>(picture)]) break;
        }
        result.push_back({picture, freeSlots[entry]});
        freeSlots.erase(freeSlots.begin() + static_cast<std::ptrdiff_t>(entry));
    }
    return result;
}

float Level::BannerOffset(bool bannerShown, int bannerHeight) {
    // A shown banner of height 100 gives 100 / 100 * 0.5 + 0.2 = 0.7 units; a hidden one gives 0
    // whatever its height.
    return bannerShown ? static_cast<float>(bannerHeight) / 100.0f * 0.5f + 0.2f : 0.0f;
}

float Level::BaseHeight(bool hasSafeArea, float k, float safeBottom, float safeTop) {
    if (!hasSafeArea) return 0.6f;
    // The anchors are fractions of a view 2k high, so the first two terms are the shift of the
    // safe area's centre from the view's centre. With k = 10, bottom 0.05 and top 0.9 that is 0.5
    // - 1 = -0.5, and the result is 0.1.
    return k * safeBottom - k * (1 - safeTop) + 0.6f;
}

// ---- lifecycle

void Level::Awake() {
    state().instance = this;
    // Game time stands still from here until the slide-in started by Show completes.
    Time::SetTimeScale(0);
    WindowsHooks::playNextLevel() = NextLevelLink{this, this};
}

void Level::Start() {
    if (Node* mask = touchMask.Get()) mask->SetActive(false);

    if (const SkinInfo* skin = Profile::currentSkin(); skin && !skin->background.empty()) {
        LevelBackground::RegisterPrefab(skin->background);
        if (Node* background = Prefabs::Instantiate("Backgrounds/" + skin->background, nullptr))
            background->SetName(skin->background);
    }

    // This has to run before the current level is read below, since the draw replaces it.
    if (Profile::gameMode() == GameMode::Blitz && Profile::blitzLevelsCount() == 0) {
        // The run's first level is drawn here.
        if (std::shared_ptr<LevelProfile> first = GetNextBlitzLevel())
            Profile::currentLevel() = first;
        else
            Log::Error("level", "the Blitz run has no level to draw; playing the current level");
    }
    // A missing level or missing info counts as zero pictures and ends in the logged error below
    // instead of a null access.
    const LevelProfile* level = Profile::currentLevel().get();
    const int n = level && level->info ? static_cast<int>(level->info->images.size()) : 0;
    imagePositions = SlotTable(n);
    // The templates are switched off; AddImage switches each copy on again.
    if (Node* t = sourceSpriteImage.Get()) t->SetActive(false);
    if (Node* t = sourceColorImage.Get()) t->SetActive(false);
    if (imagePositions.empty()) {
        Log::Error("level", "level \"{}\" cannot be laid out: it has {} pictures (5, 6 or 7 expected)",
                   level ? level->id() : std::string(), n);
    }
    for (int i = 0; i < static_cast<int>(imagePositions.size()); ++i) AddImage(i);
    // Only the last picture's move is relayed, so listeners hear once per arrangement and not once
    // per picture.
    if (!images.empty())
        if (LevelImage* last = images.back().Get())
            lastImageMove_ =
                last->OnMoveComplete.Connect([](LevelImage&) { state().OnImagesMoveComplete.Raise(); });
    ArrangeImages(false);

    selectedImages.clear();
    if (Node* t = sourceLine.Get()) {
        t->SetActive(false);
        // One line fewer than pictures, as line k joins picks k and k + 1: seven pictures get six
        // lines.
        for (int i = 0; i + 1 < static_cast<int>(images.size()); ++i) {
            Node* copy = CopyTemplate(t, sourceLinePrefab, "Line" + std::to_string(i));
            if (!copy) break;
            copy->SetActive(true);
            lines.push_back(copy->GetComponent<ConnectionLine>());
        }
    }

    // The offset is refreshed first in these handlers, because UpdatePosition reads the stored
    // bannerOffset and does not recompute it.
    bannerShow_ = AdsManager::OnBannerShow().Connect([this] {
        UpdateBannerOffset();
        UpdatePosition();
    });
    bannerHide_ = AdsManager::OnBannerHide().Connect([this] {
        UpdateBannerOffset();
        UpdatePosition();
    });
    screenSize_ = UiSystem::OnScreenSizeChange.Connect([this] {
        UpdateBannerOffset();
        UpdatePosition();
    });
    // Places the group while showFactor is still 0, so it waits below the view through the delay
    // before Show's tween starts.
    UpdateBannerOffset();
    UpdatePosition();
    Show();

    // The title stays transparent during play; Complete fades it in.
    if (CanvasGroup* group = titleCanvasGroup.Get()) group->alpha = 0;
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { ShowTitle(); });
    ShowTitle();
}

// Looks the title up again on each call, so the language handler can use it as it is. A level
// without an entry keeps the text already there.
void Level::ShowTitle() {
    Text* text = title.Get();
    const LevelProfile* level = Profile::currentLevel().get();
    if (!text || !level) return;
    if (LevelIdInfo* info = Info::GetLevel(level->id())) text->SetText(info->title.ToString());
}

// Needs a current level with info and i within its images; Start ensures this by sizing the slot
// table from the same list.
void Level::AddImage(int i) {
    const ImageInfo& record = Profile::currentLevel()->info->images[static_cast<size_t>(i)];
    const bool color = record.kind == ImageInfo::Kind::Color;
    Node* source = color ? sourceColorImage.Get() : sourceSpriteImage.Get();
    const std::string& prefab = color ? sourceColorImagePrefab : sourceSpriteImagePrefab;
    Node* copy = CopyTemplate(source, prefab, "Image" + std::to_string(i));
    if (!copy) return;
    copy->SetActive(true);
    LevelImage* picture = copy->GetComponent<LevelImage>();
    if (!picture) {
        Log::Error("level", "the picture template \"{}\" has no LevelImage", prefab);
        return;
    }
    // The index is the picture's place in the description, which ChainHolds compares and Complete
    // uses as the slot; it stays the same when the picture is shuffled.
    picture->index = i;
    picture->info = record;
    imageSelects_.push_back(picture->OnSelect.Connect([this](LevelImage& p) { OnImageSelect(p); }));
    images.push_back(picture);
}

void Level::OnDestroy() {
    // Cleared only if it still points here, so a level that has already registered itself in Awake
    // keeps its entry.
    if (state().instance == this) state().instance = nullptr;
    // The same test for the hook: target gives null if it holds another kind of callable, and the
    // owner check leaves another level's link alone.
    if (const auto* link = WindowsHooks::playNextLevel().target<NextLevelLink>(); link && link->owner == this)
        WindowsHooks::playNextLevel() = nullptr;
    StopAllRoutines();
    languageChange_.Disconnect();
    bannerShow_.Disconnect();
    bannerHide_.Disconnect();
    // The show and offset tweens call back through a raw this, so they must not outlive the level.
    showTween_.Kill();
    offsetTween_.Kill();
    buttonsTween_.Kill();
    titleTween_.Kill();
}

// ---- arrangement and selection

void Level::ArrangeImages(bool animated) {
    std::vector<int> positions;
    // Records the slots held now, with -1 for a picture that is gone, before any picture is moved.
    for (auto& handle : images) positions.push_back(handle ? handle->positionIndex : -1);
    for (const Placement& p : DrawArrangement(positions))
        if (LevelImage* picture = images[static_cast<size_t>(p.picture)].Get())
            picture->SetPosition(p.slot, imagePositions[static_cast<size_t>(p.slot)], animated, false);
}

// Selection is updated in full before the check, since CheckImages may complete the level or
// replace the selection through ResetImages.
void Level::OnImageSelect(LevelImage& picture) {
    // A picture already in the chain is ignored, so tapping it again neither breaks the chain nor
    // counts as a reset.
    for (auto& selected : selectedImages)
        if (selected.Get() == &picture) return;
    picture.SetSelected(true);
    selectedImages.push_back(&picture);
    UpdateImageParticles();
    UpdateOffset();
    CheckImages();
    // After a wrong pick UpdateSelectedImages has already raised this event, so listeners must
    // cope with hearing it twice for one tap.
    state().OnSelectionChanged.Raise();
}

void Level::CheckImages() {
    const int n = static_cast<int>(images.size());
    const int s = static_cast<int>(selectedImages.size());
    std::vector<int> indexes;
    // A picture that is gone becomes -1, which matches no expected index and so breaks a chain of
    // two or more.
    for (auto& handle : selectedImages) indexes.push_back(handle ? handle->index : -1);
    if (!ChainHolds(indexes, n)) {
        ResetImages();
        return;
    }
    if (s < n) {
        if (s >= 1) SoundManager::PlaySoundFX(ProgressSound(s));
        return;
    }
    Complete();
}

void Level::Complete() {
    // Stops game time; the fades below use real time and still run.
    Time::SetTimeScale(0);
    SoundManager::PlaySoundFX("correct");
    completed = true;
    // Blitz does not mark the level as completed in the profile.
    if (Profile::gameMode() == GameMode::Normal || Profile::gameMode() == GameMode::Daily)
        if (Profile::currentLevel()) Profile::currentLevel()->SetState(LevelState::Completed);
    for (auto& handle : selectedImages)
        if (LevelImage* picture = handle.Get()) {
            // The slot is the picture's own index, so the shuffled pictures move into description
            // order, even when the chain was picked in reverse.
            picture->SetPosition(picture->index, imagePositions[static_cast<size_t>(picture->index)], true, true);
            picture->ShowParticles(true);
        }
    if (CanvasGroup* buttons = buttonsCanvasGroup.Get()) {
        // The callbacks hold a handle and test it, so the fade does no harm if the group is
        // destroyed before it ends.
        Handle<CanvasGroup> h = buttons;
        buttonsTween_ = Tweens::Fade(buttons, [h] { return h ? h->alpha : 0.0f; },
                                     [h](float a) { if (h) h->alpha = a; }, 0.0f, 0.5f, Ease::OutCubic)
                            .RealTime();
    }
    if (CanvasGroup* group = titleCanvasGroup.Get()) {
        Handle<CanvasGroup> h = group;
        titleTween_ = Tweens::Fade(group, [h] { return h ? h->alpha : 0.0f; },
                                   [h](float a) { if (h) h->alpha = a; }, 1.0f, 1.0f, Ease::OutCubic)
                          .RealTime();
    }
    if (Node* mask = touchMask.Get()) mask->SetActive(true);
    if (HandPointer* hand = handPointer.Get()) hand->ShowContinue();
    if (RecordMessages* messages = recordMessages.Get()) messages->ShowFinishMessage();
    if (Profile::gameMode() == GameMode::Blitz) blitzControl.Stop();
    // A moment after the praise, the prompt tells what to do next.
    if (TouchMessage* prompt = touchMessage.Get()) prompt->Show();
}

// The order counts: the broken pick is noted before the selection is replaced, and the lines take
// their end points before ArrangeImages moves the pictures.
void Level::ResetImages() {
    SoundManager::PlaySoundFX("wrong");
    completed = false;
    resetsCountToHint += 1;
    const size_t before = selectedImages.size();
    // The breaking pick is the last one and the picture before it ends the part that was right;
    // with three picks these are entries 2 and 1.
    LevelImage* wrong = before > 0 ? selectedImages[before - 1].Get() : nullptr;
    LevelImage* lastRight = before > 1 ? selectedImages[before - 2].Get() : nullptr;
    UpdateSelectedImages();
    // The wrong moment, while the pictures reshuffle: the pick that broke the chain flashes, its
    // link appears, and it and the other dropped lines shake and fade (the lines between
    // pictures a hint revealed stay).
    const size_t kept = selectedImages.empty() ? 0 : selectedImages.size() - 1;
    for (size_t k = kept; k + 1 < before && k < lines.size(); ++k) {
        ConnectionLine* line = lines[k].Get();
        if (!line) continue;
        if (k + 2 == before && wrong && lastRight)
            line->ShowBroken(lastRight->node()->localPosition(), wrong->node()->localPosition());
        else
            line->HideWrong();
    }
    if (wrong) wrong->FlashWrong();
    ArrangeImages(true);
    LevelHints::OnReset(*this);
}

// Rebuilds the chain from the hinted pictures alone; with hintStep at -1 or 0 it becomes empty.
void Level::UpdateSelectedImages() {
    const int n = static_cast<int>(images.size());
    std::vector<Handle<LevelImage>> next;
    for (int k = 0; k < hintStep && k < n; ++k) {
        // Hints run from the end that isHintReverse chooses. With six pictures, two steps and
        // reverse set, pictures 5 and 4 are kept, a start that ChainHolds accepts.
        LevelImage* picture = images[static_cast<size_t>(isHintReverse ? n - 1 - k : k)].Get();
        if (!picture) continue;
        picture->SetSelected(true);
        next.push_back(picture);
    }
    for (auto& old : selectedImages) {
        LevelImage* picture = old.Get();
        if (!picture) continue;
        // Pictures that stay in the chain are left alone here, so they are not deselected and
        // selected again.
        const bool kept = std::any_of(next.begin(), next.end(), [picture](auto& h) { return h.Get() == picture; });
        if (!kept) picture->SetSelected(false);
    }
    selectedImages = std::move(next);
    UpdateImageParticles();
    UpdateOffset();
    state().OnSelectionChanged.Raise();
}

// Only the latest pick shows particles; with an empty selection last is null and they go off on
// every picture.
void Level::UpdateImageParticles() {
    LevelImage* last = selectedImages.empty() ? nullptr : selectedImages.back().Get();
    for (auto& handle : images)
        if (LevelImage* picture = handle.Get()) picture->ShowParticles(picture == last);
}

// Leans the group away from the latest pick by animating a unit vector, which UpdatePosition
// scales by 0.4. A last pick at (0, 3.29) gives (0, -1), so the group moves 0.4 down. An empty or
// full selection brings it back to the centre.
void Level::UpdateOffset() {
    const size_t s = selectedImages.size();
    Vec3 target{};
    if (s > 0 && s < images.size())
        if (LevelImage* last = selectedImages.back().Get()) {
            const Vec3 p = last->node()->localPosition();
            const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            // A picture at the origin has no direction, and dividing by its length would spoil the
            // vector; the target then stays zero.
            if (length > 1e-6f) target = -(p / length);
        }
    if (target == offsetNormal) return;
    // Ends the earlier tween so that two do not write offsetNormal at once; the new one starts
    // from the value reached so far.
    offsetTween_.Kill();
    offsetTween_ = Tween::To([this] { return offsetNormal; },
                             [this](Vec3 v) {
                                 offsetNormal = v;
                                 UpdatePosition();
                             },
                             target, 0.75f, Ease::OutCubic)
                       .SetTarget(this)
                       .RealTime();
}

// ---- position

void Level::UpdateBannerOffset() {
    bannerOffset = BannerOffset(AdsManager::isBannerShown(), AdsManager::isBannerShown() ? AdsManager::bannerHeight() : 0);
}

// Recomputes the whole position from stored state, so the tweens and screen events can call it in
// any order without their shifts adding up.
void Level::UpdatePosition() {
    RectTransform* safe = safeAreaRectTransform.Get();
    const float k = LevelCamera::HalfHeight();
    // The last term is the slide-in: 24 units down at showFactor 0, 12 at 0.5 and none at 1.
    float y = BaseHeight(safe != nullptr, k, safe ? safe->anchorMin.y : 0, safe ? safe->anchorMax.y : 1) +
              bannerOffset - 24 * (1 - showFactor);
    if (Profile::gameMode() == GameMode::Blitz) y += 0.2f;
    node()->SetLocalPosition(Vec3{0, y, 0} + offsetNormal * 0.4f);
}

void Level::Show() {
    showTween_ = Tween::To([this] { return showFactor; },
                           [this](float f) {
                               showFactor = f;
                               UpdatePosition();
                           },
                           1.0f, 0.75f, Ease::OutCubic)
                     .SetTarget(this)
                     .SetDelay(0.5f)
                     .RealTime()
                     .OnComplete([] {
                         // If a window was opened during the slide-in, the time scale is left as
                         // it is.
                         if (LevelServices::IsAllWindowsClosed()) Time::SetTimeScale(1);
                     });
}

// ---- frame

void Level::Update() {
    // The back key does what a tap would: it pauses an unsolved level and moves on from a solved
    // one.
    if (!LevelServices::IsBackKeyFree()) return;
    if (completed)
        OnTouchMaskClick();
    else
        OnPauseButtonClick();
}

void Level::LateUpdate() {
    const size_t s = selectedImages.size();
    for (size_t k = 0; k < lines.size(); ++k) {
        ConnectionLine* line = lines[k].Get();
        if (!line) continue;
        LevelImage* a = k + 1 < s ? selectedImages[k].Get() : nullptr;
        LevelImage* b = k + 1 < s ? selectedImages[k + 1].Get() : nullptr;
        if (a && b)
            line->SetPositions(a->node()->localPosition(), b->node()->localPosition());
        else
            line->Hide();
    }
}

// ---- buttons

void Level::OnPauseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    LevelServices::ShowWindowStoppingTime("PauseWindow");
}

void Level::OnHintButtonClick() {
    SoundManager::PlaySoundFX("tap");
    LevelHints::ShowHintDialog(*this);
}

void Level::OnSkipButtonClick() {
    SoundManager::PlaySoundFX("tap");
    // Outside Blitz the button makes its sound and opens nothing.
    if (Profile::gameMode() == GameMode::Blitz) LevelServices::ShowWindowStoppingTime("SkipWindow");
}

void Level::OnTouchMaskClick() {
    LevelProgression::OnTouchMaskClick(*this);
}

void Level::PlayNextLevel(bool exitIfLoadingError) { LevelProgression::PlayNextLevel(*this, exitIfLoadingError); }

std::shared_ptr<LevelProfile> Level::GetNextBlitzLevel() { return LevelProgression::GetNextBlitzLevel(); }

void Level::LoadNextLevel(const std::shared_ptr<LevelProfile>& nextLevel, bool exitIfLoadingError,
                          const std::string& exitScene) {
    LevelProgression::LoadNextLevel(*this, nextLevel, exitIfLoadingError, exitScene);
}

// ---- dump

void Level::Dump(DumpFields& out) const {
    out.Add("currentLevel", Profile::currentLevel() ? Profile::currentLevel()->id() : std::string());
    out.Add("gameMode", static_cast<int>(Profile::gameMode()));
    out.Add("completed", completed);
    out.Add("touchMaskClicked", touchMaskClicked);
    out.Add("hintStep", hintStep);
    out.Add("resetsCountToHint", resetsCountToHint);
    std::string selected = "[";
    for (size_t i = 0; i < selectedImages.size(); ++i) {
        if (i) selected += ",";
        // Written in pick order, with -1 for a picture that no longer exists.
        selected += std::to_string(selectedImages[i] ? selectedImages[i]->index : -1);
    }
    out.AddRaw("selectedImages", selected + "]");
    out.Add("showFactor", showFactor);
}

}  // namespace qv

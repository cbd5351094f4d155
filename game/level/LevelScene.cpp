// Builds the level scene: camera, picture group with its templates and hand pointer, and the
// canvas with the buttons, title, tutorial panel, messages and touch mask.
#include "game/level/LevelScene.h"

#include <fmt/format.h>

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CircleCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/catalogue/SkinColor.h"
#include "game/level/ConnectionLine.h"
#include "game/level/HandPointer.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelColorImage.h"
#include "game/level/LevelImage3D.h"
#include "game/level/LevelSpriteImage.h"
#include "game/level/RecordMessage.h"
#include "game/level/RecordMessages.h"
#include "game/level/TouchMessage.h"
#include "game/level/Tutorial.h"
#include "game/ui/LobbyIcons.h"
#include "game/ui/RectTransformAdjuster.h"
#include "game/localization/LocalizedText.h"
#include "game/ui/CanvasAdjuster.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SkinImage.h"
#include "game/ui/SkinText.h"

namespace qv {
namespace {

constexpr const char* kSpriteImagePrefab = "Level/LevelSpriteImage";
constexpr const char* kColorImagePrefab = "Level/LevelColorImage";
constexpr const char* kLayerPrefab = "Level/LevelImageLayer";
constexpr const char* kLinePrefab = "Level/ConnectionLine";
constexpr const char* kMessagePrefab = "Level/RecordMessage";

// An icon of the packed window icons ("Windows/Icons/<name>").
std::shared_ptr<const Sprite> IconSprite(const char* name) {
    return Sprites::Load(std::string(LobbyIcons::kIconsFolder) + name);
}

using UiBuilder::AddRect;
using UiBuilder::AddText;

// A white disc for colour pictures and button backs.
std::shared_ptr<const Sprite> DiscSprite() {
    static std::shared_ptr<const Sprite> disc = UiBuilder::DiscPicture(252, 2, "disc");
    return disc;
}

// `source` at a density that makes it `size` world units across.
std::shared_ptr<const Sprite> Sized(const std::shared_ptr<const Sprite>& source, float size) {
    if (!source) return nullptr;
    auto copy = std::make_shared<Sprite>(*source);
    const float side = std::max(source->region.width, source->region.height);
    if (side > 0) copy->pixelsPerUnit = side / size;
    return copy;
}

// ---- prefabs

void BuildPicture(Node& root, bool color) {
    LevelImage* picture = color ? static_cast<LevelImage*>(root.AddComponent<LevelColorImage>())
                                : static_cast<LevelImage*>(root.AddComponent<LevelSpriteImage>());
    auto* collider = root.AddComponent<CircleCollider>();
    collider->radius = 1.3f;
    picture->circleCollider = collider;

    Node* halo = root.AddChild("Selection");
    auto* haloRenderer = halo->AddComponent<SpriteRenderer>();
    haloRenderer->sprite = Sized(Sprites::SoftCircle(), 3.6f);
    // Behind the picture and its layers, so that the glow never tints the artwork.
    haloRenderer->sortingOrder = 97;
    picture->selectionRenderer = haloRenderer;

    Node* drawn = root.AddChild("Sprite");
    auto* drawnRenderer = drawn->AddComponent<SpriteRenderer>();
    drawnRenderer->sortingOrder = 102;
    if (color) drawnRenderer->sprite = Sized(DiscSprite(), 2.1f);
    picture->spriteRenderer = drawnRenderer;

    Node* layer = Prefabs::Instantiate(kLayerPrefab, &root);
    layer->SetName("SourceLayer");
    layer->SetActive(false);
    auto* image3D = root.AddComponent<LevelImage3D>();
    image3D->targetImage = drawnRenderer;
    image3D->sourceLayer = layer;
    image3D->sourceLayerPrefab = kLayerPrefab;
    picture->image3D = image3D;

    Node* sparks = root.AddChild("Particles");
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->useUnscaledTime = true;
    particles->ambient = true;
    particles->emissionRate = 16;
    particles->lifetime = 1.1f;
    particles->startSpeed = 1.6f;
    particles->startSize = 0.3f;
    particles->endSizeFactor = 0.2f;
    particles->maxParticles = 40;
    // Born on the picture's rim and flying outwards, below the artwork: sparks around the
    // picture, never over it.
    particles->startRadius = 1.35f;
    particles->sortingOrder = 98;
    picture->particles = particles;
}

void BuildLayer(Node& root) {
    auto* r = root.AddComponent<SpriteRenderer>();
    r->sortingOrder = 99;
}

void BuildLine(Node& root) {
    auto* line = root.AddComponent<ConnectionLine>();
    auto* renderer = root.AddComponent<LineRenderer>();
    renderer->useWorldSpace = false;
    renderer->width = 0.14f;
    renderer->sortingOrder = 90;
    line->lineRenderer = renderer;
}

void BuildMessage(Node& root) {
    auto* rt = RectTransform::Of(&root);
    rt->sizeDelta = {960, 180};
    auto* group = root.AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    auto* message = root.AddComponent<RecordMessage>();
    Text* text = AddText(&root, 72, TextAnchor::MiddleCenter, FontStyle::Bold);
    text->bestFit = true;
    text->minFontSize = 40;
    root.AddComponent<SkinText>()->color = SkinColor::Selection;
    message->message = text;
    message->group = group;
}

// A round button with an icon, named after its handler.
Button* AddIconButton(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, const char* icon) {
    RectTransform* rt = AddRect(parent, name, anchor, anchor, pos, {150, 150});
    auto* back = rt->node()->AddComponent<Image>();
    back->sprite = DiscSprite();
    back->color = Color::White().WithAlpha(0.16f);
    rt->node()->AddComponent<SkinImage>()->color = SkinColor::Images;
    auto* button = rt->node()->AddComponent<Button>();
    RectTransform* iconRect = AddRect(rt->node(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    auto* iconImage = iconRect->node()->AddComponent<Image>();
    iconImage->sprite = IconSprite(icon);
    iconImage->preserveAspect = true;
    iconImage->raycastTarget = false;
    iconRect->node()->AddComponent<SkinImage>()->color = SkinColor::Images;
    return button;
}

// The button lives in the scene with its handler, so the link needs no owner of its own.
void Bind(Button* button, std::function<void()> handler) { static_cast<void>(button->onClick.Connect(std::move(handler))); }

// ---- the scene

std::function<void(const LevelSceneParts&)>& Extension() {
    static std::function<void(const LevelSceneParts&)> extension;
    return extension;
}

// Sizes and places of the scene's parts, in canvas units of the 1080 x 1920 reference (offsets
// from the anchors named beside them) and, for the hand, in world units.
namespace Layout {
constexpr float kCornerButtonInset = 115;       // pause and hint buttons: centre from their top corner
constexpr float kTitleTop = -115;                // title: centre below the top edge
constexpr Vec2 kTitleSize{-440, 200};            // full width less the two corner buttons
constexpr float kTitleFont = 60, kTitleMinFont = 34;
constexpr float kRecordMessageY = -700;         // praise and record messages: below the middle
constexpr float kTouchMessageBottom = 130;      // the prompt after a solve: above the bottom (and banner)
constexpr Vec2 kTouchMessageSize{-120, 90};
constexpr float kTouchMessageFont = 48, kTouchMessageMinFont = 30;
constexpr Vec2 kTutorialPanelSize{-80, 360};    // the tutorial's message panel, on the bottom edge
constexpr float kTutorialPanelLift = 40;        // its card stands this far above the panel's bottom
constexpr Vec2 kTutorialTextMargins{-90, -60};
constexpr float kTutorialFont = 50, kTutorialMinFont = 30;
constexpr float kTutorialPanelAlpha = 0.94f;
constexpr float kHandSize = 1.9f;                // world units across the hand picture
constexpr int kHandSortingOrder = 300;          // above every picture and line
}  // namespace Layout

// The camera and its sizing to the screen.
void BuildCamera(World& world) {
    Node* cameraRoot = world.CreateRoot("Camera");
    cameraRoot->AddComponent<Camera>();
    cameraRoot->AddComponent<LevelCamera>();
}

// The inactive templates of the pictures and lines, copied by the level as it lays out the ring.
void BuildTemplates(Node* levelRoot, Level* level) {
    Node* images = levelRoot->AddChild("Images");
    Node* spriteTemplate = Prefabs::Instantiate(kSpriteImagePrefab, images);
    spriteTemplate->SetName("SourceSpriteImage");
    Node* colorTemplate = Prefabs::Instantiate(kColorImagePrefab, images);
    colorTemplate->SetName("SourceColorImage");
    Node* lineTemplate = Prefabs::Instantiate(kLinePrefab, images);
    lineTemplate->SetName("SourceLine");
    level->sourceSpriteImage = spriteTemplate;
    level->sourceSpriteImagePrefab = kSpriteImagePrefab;
    level->sourceColorImage = colorTemplate;
    level->sourceColorImagePrefab = kColorImagePrefab;
    level->sourceLine = lineTemplate;
    level->sourceLinePrefab = kLinePrefab;
}

// The tutorial's pointing hand, hidden until a tutorial step shows it.
HandPointer* BuildHandPointer(Node* levelRoot, Level* level) {
    Node* handNode = levelRoot->AddChild("HandPointer");
    auto* hand = handNode->AddComponent<HandPointer>();
    Node* animation = handNode->AddChild("Animation");
    Node* handSprite = animation->AddChild("Hand");
    auto* handRenderer = handSprite->AddComponent<SpriteRenderer>();
    handRenderer->sprite = Sized(IconSprite("hand_icon"), Layout::kHandSize);
    handRenderer->sortingOrder = Layout::kHandSortingOrder;
    handRenderer->color = Color::White();
    // The fingertip of the picture (at 11, 9 of its 24-unit box) rests on the pointed place.
    constexpr float size = Layout::kHandSize;
    handSprite->SetLocalPosition({size * (12 - 11) / 24.0f + 0.15f, -size * (12 - 9) / 24.0f - 0.35f, 0});
    hand->animation = animation;
    animation->SetActive(false);
    level->handPointer = hand;
    return hand;
}

// The canvas of the interface and its safe area.
RectTransform* BuildCanvas(World& world, Node** canvasRootOut, Level* level) {
    Node* canvasRoot = world.CreateRoot("LevelCanvas");
    auto* canvas = canvasRoot->AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    canvasRoot->AddComponent<RectTransform>();
    canvasRoot->AddComponent<CanvasAdjuster>();
    RectTransform* safe = AddRect(canvasRoot, "SafeArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    safe->node()->AddComponent<SafeArea>();
    level->safeAreaRectTransform = safe;
    *canvasRootOut = canvasRoot;
    return safe;
}

// The pause and hint buttons in the top corners, fading together.
void BuildCornerButtons(Node* safe, Level* level) {
    RectTransform* buttons = AddRect(safe, "Buttons", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    level->buttonsCanvasGroup = buttons->node()->AddComponent<CanvasGroup>();
    Handle<Level> lh = level;
    constexpr float inset = Layout::kCornerButtonInset;
    Bind(AddIconButton(buttons->node(), "PauseButton", {0, 1}, {inset, -inset}, "pause_icon"),
         [lh] { if (lh) lh->OnPauseButtonClick(); });
    Bind(AddIconButton(buttons->node(), "HintButton", {1, 1}, {-inset, -inset}, "levelhint_icon"),
         [lh] { if (lh) lh->OnHintButtonClick(); });
}

// The level's title between the corner buttons, shown once it is solved or hinted.
void BuildTitle(Node* safe, Level* level) {
    RectTransform* titleRect =
        AddRect(safe, "Title", {0, 1}, {1, 1}, {0, Layout::kTitleTop}, Layout::kTitleSize);
    Text* title = AddText(titleRect->node(), Layout::kTitleFont, TextAnchor::MiddleCenter, FontStyle::Bold);
    title->bestFit = true;
    title->minFontSize = Layout::kTitleMinFont;
    titleRect->node()->AddComponent<SkinText>()->color = SkinColor::Images;
    level->title = title;
    level->titleCanvasGroup = titleRect->node()->AddComponent<CanvasGroup>();
}

// The finish and record messages, copied from their template.
RecordMessages* BuildRecordMessages(Node* safe, Level* level) {
    RectTransform* messagesRect = AddRect(safe, "RecordMessages", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* messages = messagesRect->node()->AddComponent<RecordMessages>();
    Node* messageTemplate = Prefabs::Instantiate(kMessagePrefab, messagesRect->node());
    messageTemplate->SetName("SourceMessage");
    RectTransform::Of(messageTemplate)->anchoredPosition = {0, Layout::kRecordMessageY};
    messages->sourceMessage = messageTemplate;
    messages->sourceMessagePrefab = kMessagePrefab;
    level->recordMessages = messages;
    return messages;
}

// The prompt after a solve, at the bottom and above the banner.
void BuildTouchMessage(Node* safe, Level* level) {
    RectTransform* touchArea = AddRect(safe, "TouchMessageArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    touchArea->node()->AddComponent<RectTransformAdjuster>();
    RectTransform* rect = AddRect(touchArea->node(), "TouchMessage", {0, 0}, {1, 0},
                                  {0, Layout::kTouchMessageBottom}, Layout::kTouchMessageSize);
    auto* touchMessage = rect->node()->AddComponent<TouchMessage>();
    auto* touchGroup = rect->node()->AddComponent<CanvasGroup>();
    touchGroup->blocksRaycasts = false;
    touchMessage->content = touchGroup;
    Text* label = AddText(rect->node(), Layout::kTouchMessageFont, TextAnchor::MiddleCenter);
    label->bestFit = true;
    label->minFontSize = Layout::kTouchMessageMinFont;
    label->overlay = true;  // it breathes over still scenery
    rect->node()->AddComponent<SkinText>()->color = SkinColor::Images;
    rect->node()->AddComponent<LocalizedText>()->key = "Level_TouchToContinue";
    touchMessage->label = label;
    level->touchMessage = touchMessage;
}

// The tutorial and its message panel on the bottom edge, above the banner.
void BuildTutorial(Node* safe, HandPointer* hand) {
    RectTransform* tutorialRect = AddRect(safe, "Tutorial", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    tutorialRect->node()->AddComponent<RectTransformAdjuster>();
    auto* tutorial = tutorialRect->node()->AddComponent<Tutorial>();
    tutorial->handPointer = hand;
    RectTransform* panel = AddRect(tutorialRect->node(), "TutorialMessage", {0, 0}, {1, 0}, {0, 0},
                                   Layout::kTutorialPanelSize, {0.5f, 0});
    auto* tutorialMessage = panel->node()->AddComponent<TutorialMessage>();
    RectTransform* panelBack = AddRect(panel->node(), "Panel", {0, 0}, {1, 1},
                                       {0, Layout::kTutorialPanelLift}, {0, -Layout::kTutorialPanelLift});
    auto* back = panelBack->node()->AddComponent<Image>();
    back->color = Color::White().WithAlpha(Layout::kTutorialPanelAlpha);
    back->raycastTarget = false;
    panelBack->node()->AddComponent<SkinImage>()->color = SkinColor::WindowsBackground;
    RectTransform* messageRect =
        AddRect(panelBack->node(), "Message", {0, 0}, {1, 1}, {0, 0}, Layout::kTutorialTextMargins);
    Text* message = AddText(messageRect->node(), Layout::kTutorialFont, TextAnchor::MiddleCenter);
    message->bestFit = true;
    message->minFontSize = Layout::kTutorialMinFont;
    messageRect->node()->AddComponent<SkinText>()->color = SkinColor::WindowsText;
    tutorialMessage->message = message;
    tutorial->tutorialMessage = tutorialMessage;
}

// The full-screen mask that takes a solved level's tap to continue.
void BuildTouchMask(Node* canvasRoot, Level* level) {
    RectTransform* mask = AddRect(canvasRoot, "TouchMask", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* maskImage = mask->node()->AddComponent<Image>();
    maskImage->color = Color::Clear();
    Handle<Level> lh = level;
    Bind(mask->node()->AddComponent<Button>(), [lh] { if (lh) lh->OnTouchMaskClick(); });
    level->touchMask = mask->node();
}

void BuildLevelScene() {
    World& world = World::Current();
    world.BeginActivationBatch();
    BuildCamera(world);
    Node* levelRoot = world.CreateRoot("Level");
    auto* level = levelRoot->AddComponent<Level>();
    BuildTemplates(levelRoot, level);
    HandPointer* hand = BuildHandPointer(levelRoot, level);

    Node* canvasRoot = nullptr;
    RectTransform* safe = BuildCanvas(world, &canvasRoot, level);
    BuildCornerButtons(safe->node(), level);
    BuildTitle(safe->node(), level);
    RecordMessages* messages = BuildRecordMessages(safe->node(), level);
    BuildTouchMessage(safe->node(), level);
    BuildTutorial(safe->node(), hand);
    BuildTouchMask(canvasRoot, level);
    // Under the safe area, so the touch mask stays above it and takes a solved level's tap.
    if (Extension()) Extension()({level, safe->node(), messages});

    world.EndActivationBatch();
}

// `pick K`: taps the picture of the current level whose chain index is K.
// Taps the picture of the open level whose chain index is `k`, over two frames.
void PickPicture(int k, AutomationHost& host) {
    Level* level = Level::instance();
    if (!level) throw ScriptRunner::ScriptError{"no level is open"};
    if (k < 0 || k >= static_cast<int>(level->images.size()))
        throw ScriptRunner::ScriptError{
            fmt::format("K must be a chain index from 0 to {}, got {}", level->images.size() - 1, k)};
    LevelImage* picture = level->images[static_cast<size_t>(k)].Get();
    CircleCollider* collider = picture ? picture->circleCollider.Get() : nullptr;
    if (!collider) throw ScriptRunner::ScriptError{fmt::format("picture {} has no touch area", k)};
    const Vec2 point = collider->ScreenRect().center();
    host.QueuePress(point);
    host.RunFrame();
    host.QueueRelease(point);
    host.RunFrame();
}

// `pick K`: taps the picture of the current level whose chain index is K.
void PickCommand(const ScriptRunner::Arguments& args, AutomationHost& host) {
    if (args.words.size() != 1) throw ScriptRunner::ScriptError{"usage: pick K"};
    int k = -1;
    auto [ptr, ec] = std::from_chars(args.words[0].data(), args.words[0].data() + args.words[0].size(), k);
    if (ec != std::errc() || ptr != args.words[0].data() + args.words[0].size())
        throw ScriptRunner::ScriptError{fmt::format("K must be a whole number, got \"{}\"", args.words[0])};
    PickPicture(k, host);
}

// `solve`: taps every picture of the current level in chain order, with a short pause between
// taps as a player would make, so that the level ends solved.
void SolveCommand(const ScriptRunner::Arguments& args, AutomationHost& host) {
    if (!args.words.empty()) throw ScriptRunner::ScriptError{"usage: solve"};
    Level* level = Level::instance();
    if (!level) throw ScriptRunner::ScriptError{"no level is open"};
    const int count = static_cast<int>(level->images.size());
    for (int k = 0; k < count; ++k) {
        PickPicture(k, host);
        for (int i = 0; i < 10; ++i) host.RunFrame();
    }
}

}  // namespace

void SetLevelSceneExtension(std::function<void(const LevelSceneParts&)> extension) {
    Extension() = std::move(extension);
}

void RegisterLevelScene() {
    if (SceneManager::IsRegistered("Level")) return;
    Prefabs::Register(kSpriteImagePrefab, [](Node& root) { BuildPicture(root, false); });
    Prefabs::Register(kColorImagePrefab, [](Node& root) { BuildPicture(root, true); });
    Prefabs::Register(kLayerPrefab, BuildLayer);
    Prefabs::Register(kLinePrefab, BuildLine);
    Prefabs::Register(kMessagePrefab, BuildMessage);
    SceneManager::Register("Level", BuildLevelScene);
    ScriptRunner::RegisterCommand("pick", PickCommand);
    ScriptRunner::RegisterCommand("solve", SolveCommand);
}

}  // namespace qv

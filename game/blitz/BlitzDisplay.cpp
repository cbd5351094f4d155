// Layout of the Blitz display: time on the left, score on the right, the level counter and the
// skip button between them, and the per-level and reserve bars below; all coloured by the skin.
#include "game/blitz/BlitzDisplay.h"

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/blitz/BlitzControl.h"
#include "game/blitz/BlitzScoreEffect.h"
#include "game/blitz/BlitzTimeEffect.h"
#include "game/ui/RectTransformAdjuster.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowParts.h"

namespace qv {
namespace {

using namespace WindowParts;

// Builds the node tree of the Blitz display in code and hands back the BlitzControl that drives
// it. BuildBlitzDisplay first makes sure the effect templates are registered, because it
// instantiates both of them at the end. In between it adds the panel, labels, skip button and
// bars, and stores each part the control works with in the control's handles. The small helpers
// above it fix the look of one kind of part, with colours given as skin roles rather than values.
constexpr const char* kTimeEffectPrefab = "Level/BlitzTimeEffect";
constexpr const char* kScoreEffectPrefab = "Level/BlitzScoreEffect";

constexpr float kDisplayHeight = 330;
// Time sits at -330 and score at +330. Their 380 wide labels reach from 140 to 520 on each side,
// which ends at the edge of the 1040 wide panel and leaves the middle free for the 130 wide skip
// button.
constexpr float kColumnX = 330;
constexpr float kNumberY = 30;
constexpr Vec2 kBarSize{960, 34};

Text* AddLabel(Node* parent, const std::string& name, Vec2 position, Vec2 size, float fontSize,
               SkinColor role, bool bold) {
    Text* text = AddText(parent, name, position, size, fontSize, {}, role);
    text->wrap = false;
    if (bold) text->fontStyle = FontStyle::Bold;
    return text;
}

// A bar: a faint track and a fill that shrinks towards its left end as it is scaled in x.
Node* AddBar(Node* parent, const std::string& name, float y, SkinColor fillRole, Node** fill) {
    RectTransform* bar = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, kBarSize);
    // Half the bar's height, 17, rounds its ends fully.
    Image* track = AddShape(bar->node(), "Track", {0, 0}, kBarSize, SkinColor::Images, 0.22f, kBarSize.y / 2);
    track->raycastTarget = false;
    // Anchor and pivot both lie on the left edge, so scaling this node in x leaves the left end in
    // place: at 0.25 the fill covers the first 240 of 960 units.
    RectTransform* holder =
        AddRect(bar->node(), name + "Fill", {0, 0.5f}, {0, 0.5f}, {0, 0}, kBarSize, {0, 0.5f});
    Image* shape = AddShape(holder->node(), "Shape", {0, 0}, kBarSize, fillRole, 1, kBarSize.y / 2);
    shape->raycastTarget = false;
    RectTransform* shapeRect = RectTransform::Of(shape->node());
    // The shape hangs from the holder's left edge in the same way, so its offset below is measured
    // from that edge and not from the centre.
    shapeRect->anchorMin = shapeRect->anchorMax = {0, 0.5f};
    shapeRect->pivot = {0, 0.5f};
    shapeRect->anchoredPosition = {-4, 0};  // the rounded shape's transparent margin
    *fill = holder->node();
    // The whole bar is returned, track included, while the part to scale goes out through `fill`,
    // which must not be null.
    return bar->node();
}

Button* AddSkipButton(Node* parent, std::function<void()> onClick) {
    constexpr float kSize = 130;
    RectTransform* rect =
        AddRect(parent, "SkipButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kNumberY - 10}, {kSize, kSize});
    Node* node = rect->node();
    // A corner radius of half the side, 65, turns the square into a disc.
    AddShape(node, "Back", {0, 0}, {kSize, kSize}, SkinColor::Images, 0.16f, kSize / 2);
    Image* icon = AddPicture(node, "Icon", {0, 0}, {78, 78}, SkinColor::Images);
    icon->raycastTarget = false;
    MessageDialog::LoadIcon(icon, MessageDialog::Kind::Skip);
    auto* button = node->AddComponent<Button>();
    // The connection is discarded explicitly, as nothing here disconnects the handler later.
    static_cast<void>(button->onClick.Connect(std::move(onClick)));
    // One alpha for disc and icon together; BuildBlitzDisplay fetches this group from the node, so
    // it has to be added here.
    node->AddComponent<CanvasGroup>();
    return button;
}

// An effect's number: bold, in the skin's selection colour, taking no taps.
Text* AddEffectText(Node& root, Vec2 size, float fontSize) {
    RectTransform::Of(&root)->sizeDelta = size;
    auto* text = root.AddComponent<Text>();
    text->fontSize = fontSize;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    Tint(&root, SkinColor::Selection);
    return text;
}

// No canvas group is needed here, as the flight moves and scales the number but never fades it.
void BuildTimeEffect(Node& root) {
    root.AddComponent<BlitzTimeEffect>()->label = AddEffectText(root, {220, 120}, 84);
}

// The score effect fades through its canvas group, so the group is created with the template and
// handed over along with the label.
void BuildScoreEffect(Node& root) {
    Text* text = AddEffectText(root, {300, 130}, 100);
    auto* group = root.AddComponent<CanvasGroup>();
    // The number grows to 2.5 times its size, so its 300 by 130 box would cover 750 by 325 units;
    // the group keeps that area from taking taps.
    group->blocksRaycasts = false;
    auto* effect = root.AddComponent<BlitzScoreEffect>();
    effect->label = text;
    effect->canvasGroup = group;
}

}  // namespace

void RegisterBlitzDisplay() {
    // The two templates are registered together, so finding the first one stands for both, and
    // building the display again does not register them twice.
    if (Prefabs::IsRegistered(kTimeEffectPrefab)) return;
    Prefabs::Register(kTimeEffectPrefab, BuildTimeEffect);
    Prefabs::Register(kScoreEffectPrefab, BuildScoreEffect);
}

BlitzControl* BuildBlitzDisplay(Node* safeArea, std::function<void()> onSkipButtonClick) {
    RegisterBlitzDisplay();
    RectTransform* area = AddStretched(safeArea, "BlitzArea");
    area->node()->AddComponent<RectTransformAdjuster>();  // the display stays above the banner
    // The anchors span the full width of the area along its bottom edge, so a width of 0 means "as
    // wide as the area", and the bottom pivot makes the 10 a gap below the display.
    RectTransform* root =
        AddRect(area->node(), "BlitzControl", {0, 0}, {1, 0}, {0, 10}, {0, kDisplayHeight}, {0.5f, 0});
    Node* d = root->node();
    auto* control = d->AddComponent<BlitzControl>();
    // This is the outer area and not the control's own node, which lies inside it.
    control->display = area->node();
    // A veil of the skin's background keeps the numbers readable over any scenery.
    AddShape(d, "Panel", {0, 0}, {1040, kDisplayHeight}, SkinColor::Background, 0.6f, 44)->raycastTarget =
        false;

    control->levelLabel = AddLabel(d, "LevelLabel", {0, 125}, {420, 60}, 42, SkinColor::Images, false);
    control->timeTitle = AddLabel(d, "TimeTitle", {-kColumnX, 120}, {380, 56}, 40, SkinColor::Images, false);
    control->timeLabel =
        AddLabel(d, "TimeLabel", {-kColumnX, kNumberY}, {380, 130}, 116, SkinColor::Images, true);
    control->scoreTitle = AddLabel(d, "ScoreTitle", {kColumnX, 120}, {380, 56}, 40, SkinColor::Images, false);
    control->scoreLabel =
        AddLabel(d, "ScoreLabel", {kColumnX, kNumberY}, {380, 130}, 116, SkinColor::Selection, true);
    // This reads the handles set just above, so it must come after the labels are created. It
    // changes the alpha alone and keeps the skin's colour.
    for (Text* title : {control->timeTitle.Get(), control->scoreTitle.Get(), control->levelLabel.Get()})
        title->color = title->color.WithAlpha(0.75f);

    Button* skip = AddSkipButton(d, std::move(onSkipButtonClick));
    control->skipButton = skip->node()->GetComponent<CanvasGroup>();

    Node* levelFill = nullptr;
    Node* reserveFill = nullptr;
    // The bars are 34 high and centred at -82 and -132, which leaves 16 units between them and
    // puts the lower edge at -149, inside the panel's -165.
    control->timeToLevelIndicator = AddBar(d, "TimeToLevelIndicator", -82, SkinColor::Selection, &levelFill);
    control->timeToLevelIndicatorFill = levelFill;
    control->timeReserveIndicator = AddBar(d, "TimeReserveIndicator", -132, SkinColor::Images, &reserveFill);
    control->timeReserveIndicatorFill = reserveFill;

    // The control receives each effect twice: as an instance inside the display and as the name of
    // the template it came from.
    Node* timeEffect = Prefabs::Instantiate(kTimeEffectPrefab, d);
    timeEffect->SetName("SourceTimeEffect");
    control->sourceTimeEffect = timeEffect;
    control->sourceTimeEffectPrefab = kTimeEffectPrefab;
    Node* scoreEffect = Prefabs::Instantiate(kScoreEffectPrefab, d);
    scoreEffect->SetName("SourceScoreEffect");
    control->sourceScoreEffect = scoreEffect;
    control->sourceScoreEffectPrefab = kScoreEffectPrefab;
    return control;
}

}  // namespace qv

// Level background layout and the background objects built from their packed descriptions.
#include "game/level/LevelBackground.h"

#include <set>

#include "engine/app/Resources.h"
#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonValue.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/ShapeRenderer.h"
#include "game/profile/Profile.h"
#include "game/ui/SafeArea.h"

namespace qv {
namespace {

// Turns a JSON description into a tree of background nodes and keeps that tree placed while the
// level runs. RegisterPrefab stores a builder under the prefab name, and building the prefab runs
// BuildBackground, which attaches the component, creates the bottom node and one node per layer,
// and passes their shape records to AddShapes. After that the two parts move separately. Adjust
// places the bottom piece at start and again on banner or screen size changes, while LateUpdate
// rewrites the layer positions from the level's slide-in and lean.
constexpr int kBottomSortingOrder = -10;
constexpr int kLayersSortingOrder = -20;  // layer i draws at this minus i: the front one on top

// A bad shape is logged with `where` and skipped, so the remaining shapes of the same piece are
// still drawn.
void AddShapes(ShapeRenderer& renderer, const JsonValue& piece, const std::string& where) {
    for (const JsonValue& shape : piece["shapes"].Elements()) {
        const auto color = Color::FromHexText(shape["color"].AsString());
        if (!color) {
            Log::Error("level", "{}: a shape has no valid colour", where);
            continue;
        }
        const std::string type = shape["type"].AsString();
        if (type == "polygon") {
            std::vector<Vec2> points;
            const JsonValue flat = shape["points"];
            // Points are stored as a flat x, y list. Testing i + 1 keeps each read inside a full
            // pair, so a trailing odd number is dropped: seven numbers give three points.
            for (size_t i = 0; i + 1 < flat.Size(); i += 2) points.push_back({flat[i].AsFloat(), flat[i + 1].AsFloat()});
            if (points.size() < 3) {
                Log::Error("level", "{}: a polygon has fewer than three points", where);
                continue;
            }
            renderer.AddPolygon(points, *color);
        } else if (type == "circle") {
            renderer.AddCircle({shape["x"].AsFloat(), shape["y"].AsFloat()}, shape["r"].AsFloat(), *color);
        } else {
            Log::Error("level", "{}: unknown shape type \"{}\"", where, type);
        }
    }
}

void BuildBackground(Node& root, const std::string& name) {
    auto* background = root.AddComponent<LevelBackground>();
    const std::string path = "Backgrounds/" + name;
    Node* bottom = root.AddChild("Bottom");
    // Set before the description is loaded, so Adjust still has a node to move when the text is
    // missing or malformed.
    background->bottom = bottom;
    const auto text = Resources::LoadText(path);
    if (!text) return;  // logged by the loader; the level plays on a plain background
    JsonDocument doc = JsonDocument::Parse(*text);
    if (!doc.ok() || !doc.Root().IsObject()) {
        Log::Error("level", "{}: not a background object", path);
        return;
    }
    auto* bottomShapes = bottom->AddComponent<ShapeRenderer>();
    bottomShapes->sortingOrder = kBottomSortingOrder;
    AddShapes(*bottomShapes, doc["bottom"], path + " bottom");
    const auto layers = doc["layers"].Elements();
    for (size_t i = 0; i < layers.size(); ++i) {
        Node* layer = root.AddChild("Layer" + std::to_string(i));
        auto* shapes = layer->AddComponent<ShapeRenderer>();
        shapes->sortingOrder = kLayersSortingOrder - static_cast<int>(i);
        AddShapes(*shapes, layers[i], path + " layer " + std::to_string(i));
        // Layers start fully lowered and without lean: layer 2 begins at y = -12.2, and LateUpdate
        // takes over from there.
        layer->SetLocalPosition(LevelBackground::LayerPosition(static_cast<int>(i), 0, {}));
        background->layers.push_back(layer);
    }
}

}  // namespace

void LevelBackground::RegisterPrefab(const std::string& name) {
    const std::string prefab = "Backgrounds/" + name;
    if (Prefabs::IsRegistered(prefab)) return;
    // The name is captured by value because the builder needs its own copy when it runs, whatever
    // has become of the caller's string.
    Prefabs::Register(prefab, [name](Node& root) { BuildBackground(root, name); });
}

// Deeper layers start lower and so travel further during the slide-in, but they all come to rest
// at y = -0.2. Layer 1 goes from -9.2 at factor 0 through -4.7 at 0.5 to -0.2 at 1. The lean grows
// by a tenth of the offset per index, so layer 0 does not lean at all.
Vec3 LevelBackground::LayerPosition(int i, float showFactor, Vec3 offsetNormal) {
    const float fi = static_cast<float>(i);
    return Vec3{0, (-3 * fi - 6) * (1 - showFactor) - 0.2f, 0} + offsetNormal * (0.1f * fi);
}

void LevelBackground::Start() {
    std::vector<SafeArea*> areas;
    for (const auto& root : World::Current().sceneRoots()) root->GetComponentsInChildren<SafeArea>(areas);
    // The first safe area found in the scene is used. With none the handle stays empty and Adjust
    // adds no inset.
    if (!areas.empty()) safeAreaRectTransform = RectTransform::Of(areas.front()->node());
    bannerShow_ = AdsManager::OnBannerShow().Connect([this] { Adjust(); });
    bannerHide_ = AdsManager::OnBannerHide().Connect([this] { Adjust(); });
    screenSize_ = UiSystem::OnScreenSizeChange.Connect([this] { Adjust(); });
    // The events report only later changes, so the present banner and screen state has to be
    // applied once here.
    Adjust();
}

// Starts at the lower edge of the view and adds each inset in world units. With k = 9.6, a banner
// height of 100 and Blitz mode, y is -9.6 + 1 + 0.7 = -7.9.
void LevelBackground::Adjust() {
    const float k = LevelCamera::HalfHeight();
    float y = -k;
    if (AdsManager::isBannerShown()) y += static_cast<float>(AdsManager::bannerHeight()) / 100.0f;
    if (Profile::gameMode() == GameMode::Blitz) y += 0.7f;
    // The anchor is a fraction of the full height, which is 2 * k: an anchorMin.y of 0.05 at k =
    // 9.6 raises the piece by 0.96.
    if (RectTransform* safe = safeAreaRectTransform.Get()) y += 2 * k * safe->anchorMin.y;
    if (Node* b = bottom.Get()) b->SetLocalPosition({0, y, 0});
}

void LevelBackground::LateUpdate() {
    const Level* level = Level::instance();
    // Without a level the layers take their resting place, fully risen and without lean.
    const float showFactor = level ? level->showFactor : 1.0f;
    const Vec3 offsetNormal = level ? level->offsetNormal : Vec3{};
    for (size_t i = 0; i < layers.size(); ++i)
        if (Node* layer = layers[i].Get())
            layer->SetLocalPosition(LayerPosition(static_cast<int>(i), showFactor, offsetNormal));
}

void LevelBackground::Dump(DumpFields& out) const {
    out.Add("layers", static_cast<int>(layers.size()));
    if (Node* b = bottom.Get()) out.Add("bottomY", b->localPosition().y);
}

}  // namespace qv

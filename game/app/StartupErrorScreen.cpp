// A canvas over everything with one wrapped text; in English, since the strings may be what broke.
#include "game/app/StartupErrorScreen.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qv {

void ShowStartupError(World& world, const std::string& problem) {
    OsServices::SetFailure(1);
    Node* root = world.CreateRoot("StartupError");
    world.DontDestroyOnLoad(root);  // the first scene may still be loading: it must not take the screen along
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;
    root->AddComponent<RectTransform>();
    Node* back = root->AddChild("Background");
    auto* backRect = back->AddComponent<RectTransform>();
    backRect->anchorMin = {0, 0};
    backRect->anchorMax = {1, 1};
    backRect->sizeDelta = {0, 0};
    back->AddComponent<Image>()->color = Color{0.08f, 0.08f, 0.1f, 1};

    Node* message = root->AddChild("Message");
    auto* rect = message->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {-160, -400};
    auto* text = message->AddComponent<Text>();
    text->SetText("Quorvel cannot start: one of its files is damaged.\n\n" + problem +
                  "\n\nPlease reinstall the game.");
    text->fontSize = 44;
    text->alignment = TextAnchor::MiddleCenter;
    text->bestFit = true;
    text->minFontSize = 20;
    text->raycastTarget = false;
    text->color = Color::White();
}

}  // namespace qv

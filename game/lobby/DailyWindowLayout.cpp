// Layout of the daily window, from the shared window parts so that it follows every skin.
#include "game/lobby/DailyWindowLayout.h"

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/lobby/DailyWindow.h"
#include "game/lobby/LobbyScenes.h"
#include "game/ui/UIButton.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

using namespace WindowParts;

// Builds the daily window in code and registers the builder as a prefab. The builder puts the
// DailyWindow component on the root first, because the frame, the columns and the button actions
// refer to it, then places the icon, title, help button, two columns and close button on the
// content. Each column gets a slot with two inactive templates, which the window's Start uses to
// place the item it copies.
constexpr float kPanelHeight = 1180;
constexpr float kColumnX = 250;
constexpr Vec2 kPlaySize{400, 140};

// Makes a renamed, inactive copy of the prefab to serve as a template, or returns null when the
// prefab gives no node.
Node* AddTemplate(const char* prefab, Node* parent, const char* name) {
    Node* node = Prefabs::Instantiate(prefab, parent);
    if (!node) return nullptr;
    node->SetName(name);
    node->SetActive(false);
    return node;
}

// One episode's column: its name, the place of the level item, and the play button.
void AddColumn(Node* content, DailyWindow& window, bool hard) {
    // The column centres lie 500 apart, at -250 and 250, which leaves 60 between the labels of
    // width 440 and 100 between the play buttons of width 400.
    const float x = hard ? kColumnX : -kColumnX;
    const char* word = hard ? "Hard" : "Easy";
    Text* label = AddText(content, std::string(word) + "Label", {x, 250}, {440, 90}, 60,
                          hard ? "DailyWindow_Hard" : "DailyWindow_Easy");
    label->fontStyle = FontStyle::Bold;
    // Parent of both templates and later of the copied item too, since DailyWindow instantiates
    // under the template's parent.
    RectTransform* slot = AddRect(content, std::string(word) + "Level", {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 20},
                                  {300, 300});
    Node* completed = AddTemplate(kCompletedLevelItemPrefab, slot->node(),
                                  hard ? "SourceCompletedHardLevelItem" : "SourceCompletedEasyLevelItem");
    Node* uncompleted = AddTemplate(kUncompletedLevelItemPrefab, slot->node(),
                                    hard ? "SourceUncompletedHardLevelItem" : "SourceUncompletedEasyLevelItem");
    (hard ? window.sourceCompletedHardLevelItem : window.sourceCompletedEasyLevelItem) = completed;
    (hard ? window.sourceUncompletedHardLevelItem : window.sourceUncompletedEasyLevelItem) = uncompleted;
    // The click action outlives this call, so it captures a pointer and the column's kind by
    // value.
    DailyWindow* owner = &window;
    UIButton* play = AddButton(
        content, std::string(word) + "Button", {x, -230}, "DailyWindow_Play",
        [owner, hard] { hard ? owner->OnHardButtonClick() : owner->OnEasyButtonClick(); }, kPlaySize);
    if (Node* text = play->node()->Find("Label"))
        if (auto* t = text->GetComponent<Text>()) t->minFontSize = 32;
}

void BuildDailyWindow(Node& root) {
    auto* window = root.AddComponent<DailyWindow>();
    // The window makes its items from these prefab names; the template nodes only lend their
    // parent and layout. Both columns share the two names.
    window->sourceCompletedLevelItemPrefab = kCompletedLevelItemPrefab;
    window->sourceUncompletedLevelItemPrefab = kUncompletedLevelItemPrefab;
    Node* content = BuildWideFrame(root, *window, kPanelHeight);
    window->content = RectTransform::Of(content);

    Image* icon = AddPicture(content, "Icon", {0, 470}, {130, 130}, SkinColor::WindowsText);
    MessageDialog::LoadIcon(icon, MessageDialog::Kind::Daily);
    Text* title = AddText(content, "Title", {0, 360}, {760, 96}, 74, "DailyWindow_Title");
    title->fontStyle = FontStyle::Bold;
    MakeSecondary(AddButton(content, "HelpButton", {430, 470}, "", [window] { window->OnHelpButtonClick(); }, {120, 120}));
    if (Node* help = content->Find("HelpButton"))
        if (Node* label = help->Find("Label"))
            if (auto* text = label->GetComponent<Text>()) {
                // The round button leaves its label little room; the mark may use all of it.
                RectTransform::Of(label)->sizeDelta = {100, 100};
                // The mark is written as literal text and not looked up through a string key.
                text->SetText("?");
                text->fontSize = 72;
                text->fontStyle = FontStyle::Bold;
            }
    AddColumn(content, *window, false);
    AddColumn(content, *window, true);
    UIButton* close = AddButton(content, "CloseButton", {0, -440}, "Common_Close",
                                [window] { window->OnCloseButtonClick(); }, {480, 120});
    if (Node* label = close->node()->Find("Label"))
        if (auto* text = label->GetComponent<Text>()) text->fontSize = 48;
    MakeSecondary(close);  // the play buttons are the window's actions
}

}  // namespace

// The key joins the manager's resource prefix and the window's name. The builder is only handed
// over here, not run.
void RegisterDailyWindow() {
    Prefabs::Register(std::string(WindowsManager::kResourcePrefix) + DailyWindow::kName, BuildDailyWindow);
}

}  // namespace qv

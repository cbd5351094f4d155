// The message dialog: its icon by kind and its OK answer.
#include "game/sound/SoundManager.h"
#include "game/windows/MessageDialog.h"

#include <array>

#include "engine/core/DumpFields.h"
#include "engine/render/Sprites.h"
#include "engine/storage/AssetFiles.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Shows a dialog with one text and an icon chosen by kind, and passes on its OK. Show opens the
// window and sets kind and text on it; the icon is loaded in the dialog's start, so a kind set
// right after opening still counts. The picture path is made from the name in this table, whose
// order must match the Kind enum, since the enum value is the index.
constexpr std::array<std::string_view, MessageDialog::kKindCount> kKindNames = {
    "Default", "Question", "Lock", "NoInternet", "NoAds", "GDPR", "Hint",
    "Skip", "Time", "BlitzEasy", "BlitzHard", "Themes", "Daily", "Rate"};

}  // namespace

std::string_view MessageDialog::KindName(Kind kind) {
    const auto index = static_cast<size_t>(kind);
    // A negative kind becomes a huge index in the cast, so this one comparison catches it as well
    // as values past the end.
    return index < kKindNames.size() ? kKindNames[index] : std::string_view("Default");
}

std::string MessageDialog::IconPath(Kind kind) {
    std::string name(KindName(kind));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return "Windows/Icons/" + name + "_icon";
}

void MessageDialog::LoadIcon(Image* icon, Kind kind) {
    if (!icon) return;
    const std::string path = IconPath(kind);
    if (!AssetFiles::Resolve(path, AssetFiles::kSpriteExtensions)) return;  // keep the resource's picture
    if (auto sprite = Sprites::Load(path)) icon->sprite = std::move(sprite);
}

void MessageDialog::Start() {
    WindowWithTop::Start();
    LoadIcon(icon, kind);
}

void MessageDialog::OnOkButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (closeOnOk) Close();
    // Runs whether or not OK closes the dialog.
    OnOk.Invoke();
}

void MessageDialog::Dump(DumpFields& out) const {
    WindowWithTop::Dump(out);
    out.Add("kind", KindName(kind));
    out.Add("closeOnOk", closeOnOk);
    if (message) out.Add("message", message->text());
}

MessageDialog* MessageDialog::Show(Kind kind, const std::string& text) {
    auto* dialog = dynamic_cast<MessageDialog*>(WindowsManager::ShowWindow("MessageDialog", false));
    if (!dialog) return nullptr;
    dialog->kind = kind;
    if (dialog->message) dialog->message->SetText(text);
    return dialog;
}

}  // namespace qv

// Shows the keyed string once at start and again after every language change.
#include "game/localization/LocalizedText.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"

namespace qv {

void LocalizedText::Start() {
    textField_ = node()->GetComponent<Text>();
    ShowText();
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { ShowText(); });
}

void LocalizedText::OnDestroy() {
    languageChange_.Disconnect();
    textField_.Reset();
}

void LocalizedText::ShowText() {
    if (key.empty()) return;
    if (Text* text = textField_.Get()) text->SetText(Strings::Get(key).ToString());
}

void LocalizedText::Dump(DumpFields& out) const { out.Add("key", key); }

}  // namespace qv

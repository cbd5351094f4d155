// Keeps the text element of its node showing the string of `key` in the current language.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace qv {

class Text;

class LocalizedText : public Component {
    QV_COMPONENT(LocalizedText)

public:
    // The key whose text the element shows; empty means the component does nothing.
    std::string key;

    Text* textField() const { return textField_.Get(); }
    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowText();

    Handle<Text> textField_;
    ScopedConnection languageChange_;
};

}  // namespace qv

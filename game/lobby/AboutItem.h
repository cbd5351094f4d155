// One line of the credits: its text in every language, shown in the current one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/localization/LocalizedString.h"

namespace qv {

class Text;

class AboutItem : public Component {
    QV_COMPONENT(AboutItem)

public:
    Text* label = nullptr;
    LocalizedString localizedString;

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;
    virtual void OnLanguageChange();

private:
    ScopedConnection languageChange_;
};

}  // namespace qv

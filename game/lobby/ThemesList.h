// The themes list: one tile per theme with completed levels; a tap opens the levels list of that
// theme. The first opening explains theme mode.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace qv {

class Node;
class ThemeItem;

class ThemesList : public Component {
    QV_COMPONENT(ThemesList)

public:
    static constexpr const char* kScene = "ThemesList";
    static constexpr float kDescriptionFontSize = 48;

    // ---- set by the scene
    Node* sourceThemeItem = nullptr;
    std::string sourceThemeItemPrefab;
    // Shown when there is no tile (optional).
    Node* emptyLabel = nullptr;

    std::vector<Handle<ThemeItem>> themeItems;

    void OnHelpButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnThemeSelect(ThemeItem* item);
    Routine ShowDescription();

    std::vector<ScopedConnection> selections_;
};

}  // namespace qv

// The store: for each consumable a description with the player's count and a product panel.
// It never spends anything.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/windows/WideWindow.h"

namespace qv {

class Text;

class StoreWindow : public WideWindow {
    QV_COMPONENT(StoreWindow)

public:
    Text* skipsDdescription = nullptr;
    Text* hintsDdescription = nullptr;
    Text* timesDdescription = nullptr;

    void OnCloseButtonClick();

    // The description of a consumable ("Skip", "Hint", "Time") for a count.
    static std::string DescriptionText(const std::string& productName, int count);
    static void UpdateDescription(Text* description, const std::string& productName, int productCount);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    ScopedConnection skips_, hints_, times_;
};

}  // namespace qv

// The languages window: one button per available language; a choice switches the language and
// closes the window.
#pragma once

#include <string>
#include <vector>

#include "game/windows/WideWindow.h"

namespace qv {

class LanguagesWindowButton;
class Node;

class LanguagesWindow : public WideWindow {
    QV_COMPONENT(LanguagesWindow)

public:
    static constexpr const char* kName = "LanguagesWindow";

    Node* sourceButton = nullptr;
    // The prefab the template was made from.
    std::string sourceButtonPrefab;
    std::vector<LanguagesWindowButton*> buttons;

    void OnButtonSelect(LanguagesWindowButton* button);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

}  // namespace qv

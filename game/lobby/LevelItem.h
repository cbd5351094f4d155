// Base of the levels list's buttons: the level's number, the level profile shown, and the
// selection raised by the button. A template (index -1) does nothing when it starts. The list
// recycles items while it scrolls: Bind shows another level on the same item.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qv {

class LevelProfile;
class Text;

class LevelItem : public Component {
    QV_COMPONENT(LevelItem)

public:
    Event<LevelItem*> OnSelect;
    Text* title = nullptr;
    int index = -1;
    std::shared_ptr<LevelProfile> level;

    // Bound to the item's button.
    void OnButtonClick();
    // Shows `level` at list position `index`: a new tile before it starts, or a recycled one
    // that the list moves to another cell while scrolling.
    void Bind(int index, std::shared_ptr<LevelProfile> level);

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // What the kind shows, after the number; not called for templates.
    virtual void Show() {}

private:
    void Refresh();

    ScopedConnection click_;
    bool shown_ = false;  // Refresh ran for the level bound now
};

}  // namespace qv

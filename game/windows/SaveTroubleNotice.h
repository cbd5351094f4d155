// Tells the player once per run, in their language, that progress cannot be saved right now.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace qv {

class SaveTroubleNotice : public Component {
    QV_COMPONENT(SaveTroubleNotice)

public:
    static constexpr const char* kMessageKey = "Progress_CannotSave";

    // Whether a dialog can be seen now (no scene change covering the screen); unset: always.
    std::function<bool()> canShow;

    bool told() const { return told_; }

    void Dump(DumpFields& out) const override;

protected:
    void Update() override;

private:
    bool told_ = false;
};

}  // namespace qv

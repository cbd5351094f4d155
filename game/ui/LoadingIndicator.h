// Shows a download's progress in whole percent, with a localized caption.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace qv {

class Text;

class LoadingIndicator : public Component {
    QV_COMPONENT(LoadingIndicator)

public:
    Handle<Text> value;  // optional
    Handle<Text> label;  // optional

    float progress() const { return mProgress; }
    // Clamped to 0..1; the text changes only when the value does.
    void SetProgress(float v);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLabel();
    float mProgress = -1;
    ScopedConnection languageChange_;
};

}  // namespace qv

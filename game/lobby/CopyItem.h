// A credits line that is also a button: it opens the maker's web site.
#pragma once

#include "game/lobby/AboutItem.h"

namespace qv {

class CopyItem : public AboutItem {
    QV_COMPONENT(CopyItem)

public:
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ScopedConnection click_;
};

}  // namespace qv

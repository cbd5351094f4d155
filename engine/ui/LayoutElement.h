// What a component reports about the size it would like, for ContentSizeFitter.
#pragma once

namespace qv {

class LayoutElement {
public:
    virtual ~LayoutElement() = default;
    // Width it wants in canvas units; negative when it has no preference.
    virtual float PreferredWidth() const = 0;
    // Height it wants when `width` canvas units wide; negative when it has no preference.
    virtual float PreferredHeightFor(float width) const = 0;
};

}  // namespace qv

// The credits panel: one line per element of the packed "about" resource, in three styles
// (headings, names, and lines that open the maker's web site).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace qv {

class Node;

class About : public Component {
    QV_COMPONENT(About)

public:
    static constexpr const char* kScene = "About";
    static constexpr const char* kResource = "about";

    // ---- set by the scene: three inactive templates sharing one parent, and their prefabs
    Node* sourceRoleItem = nullptr;
    Node* sourceNameItem = nullptr;
    Node* sourceCopyItem = nullptr;
    std::string sourceRoleItemPrefab;
    std::string sourceNameItemPrefab;
    std::string sourceCopyItemPrefab;

    int itemsCount() const { return itemsCount_; }
    void Dump(DumpFields& out) const override;

protected:
    void Start() override;

private:
    int itemsCount_ = 0;
};

}  // namespace qv

// The Blitz display of the level scene: built under the level's safe area by the scene, with the
// skip button (whose click the level handles) and the two effect templates.
#pragma once

#include <functional>

namespace qv {

class BlitzControl;
class Node;

// Registers the effect templates (once per process).
void RegisterBlitzDisplay();
// Builds the display at the bottom of `safeArea`, kept above the banner; returns its controller.
BlitzControl* BuildBlitzDisplay(Node* safeArea, std::function<void()> onSkipButtonClick);

}  // namespace qv

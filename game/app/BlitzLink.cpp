// The link between the level scene and the Blitz display.
#include "game/app/BlitzLink.h"

#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/blitz/BlitzControl.h"
#include "game/blitz/BlitzDisplay.h"
#include "game/blitz/BlitzWindows.h"
#include "game/level/Level.h"
#include "game/level/LevelScene.h"
#include "game/level/RecordMessages.h"
#include "game/profile/Profile.h"

namespace qv {
namespace {

// Where a level message appears in Blitz: inside the ring, in a box narrow enough to stay clear
// of the pictures (the text wraps and shrinks to fit), since the display takes the room below.
constexpr Vec2 kBlitzMessagePosition{0, 80};
constexpr Vec2 kBlitzMessageSize{340, 180};

}  // namespace

void LinkBlitz() {
    RegisterBlitzWindows();
    RegisterBlitzDisplay();
    SetLevelSceneExtension([](const LevelSceneParts& parts) {
        Handle<Level> level = parts.level;
        BlitzControl* control = BuildBlitzDisplay(parts.safeArea, [level] {
            if (Level* l = level.Get()) l->OnSkipButtonClick();
        });
        Handle<BlitzControl> handle = control;
        parts.level->blitzControl.stop = [handle] {
            if (BlitzControl* c = handle.Get()) c->Stop();
        };
        if (Node* source =
                Profile::gameMode() == GameMode::Blitz ? parts.recordMessages->sourceMessage.Get() : nullptr)
            if (RectTransform* rt = RectTransform::Of(source)) {
                rt->anchoredPosition = kBlitzMessagePosition;
                rt->sizeDelta = kBlitzMessageSize;
            }
        Handle<RecordMessages> messages = parts.recordMessages;
        control->showRecordMessage = [messages] {
            if (RecordMessages* m = messages.Get()) m->ShowRecordMessage();
        };
    });
}

}  // namespace qv

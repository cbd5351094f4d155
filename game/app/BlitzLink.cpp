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

// Where a level message appears in Blitz: at the height of the ring's centre.
constexpr Vec2 kBlitzMessagePosition{0, 80};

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
        // The messages rise from the middle of the ring, clear of the display below it.
        if (Node* source = Profile::gameMode == GameMode::Blitz ? parts.recordMessages->sourceMessage.Get() : nullptr)
            if (RectTransform* rt = RectTransform::Of(source)) rt->anchoredPosition = kBlitzMessagePosition;
        Handle<RecordMessages> messages = parts.recordMessages;
        control->showRecordMessage = [messages] {
            if (RecordMessages* m = messages.Get()) m->ShowRecordMessage();
        };
    });
}

}  // namespace qv

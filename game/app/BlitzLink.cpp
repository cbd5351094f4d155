// The link between the level scene and the Blitz display.
#include "game/app/BlitzLink.h"

#include "engine/core/Handle.h"
#include "game/blitz/BlitzControl.h"
#include "game/blitz/BlitzDisplay.h"
#include "game/blitz/BlitzWindows.h"
#include "game/level/Level.h"
#include "game/level/LevelScene.h"
#include "game/level/RecordMessages.h"

namespace qv {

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
        Handle<RecordMessages> messages = parts.recordMessages;
        control->showRecordMessage = [messages] {
            if (RecordMessages* m = messages.Get()) m->ShowRecordMessage();
        };
    });
}

}  // namespace qv

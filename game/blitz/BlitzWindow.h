// The Blitz window, opened from the lobby: the records and rules of the easy and hard runs, the
// buttons that start a run, and the description of Blitz (shown by itself the first time, later
// through the help button).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/profile/BlitzMode.h"
#include "game/windows/WideWindow.h"

namespace qv {

class Text;

class BlitzWindow : public WideWindow {
    QV_COMPONENT(BlitzWindow)

public:
    static constexpr const char* kName = "BlitzWindow";

    Handle<Text> easyRecord, easyDescription, hardRecord, hardDescription;

    void OnEasyButtonClick() { StartRun(BlitzMode::Easy); }
    void OnHardButtonClick() { StartRun(BlitzMode::Hard); }
    void OnHelpButtonClick();
    void OnCloseButtonClick();

    // The run's pool: the easy episode's current list (daily levels included) in catalogue order,
    // followed in hard mode by the hard episode's.
    static std::vector<std::string> PoolFor(BlitzMode mode);
    // Sets the profile up for a new run in `mode` (everything but the scene change).
    static void PrepareRun(BlitzMode mode);
    // A number of seconds or minutes as the rules show it: plain decimal, a fraction only when
    // there is one ("30", "2.5").
    static std::string PlainNumber(float value);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FillTexts();
    void StartRun(BlitzMode mode);
    Routine ShowDescriptionAfterFrame();

    ScopedConnection languageChange_;
};

}  // namespace qv

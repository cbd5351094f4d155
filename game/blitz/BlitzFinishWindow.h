// The end of a Blitz run: the record of the mode is set, and the player is told the score,
// congratulated on a new record or shown the record to beat. Neither a tap outside nor the back
// key closes it: its OK button leads to the lobby.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/windows/WindowWithTop.h"

namespace qv {

class Image;
class Text;

class BlitzFinishWindow : public WindowWithTop {
    QV_COMPONENT(BlitzFinishWindow)

public:
    static constexpr const char* kName = "BlitzFinishWindow";

    Image* icon = nullptr;
    Text* message = nullptr;

    // The message for a run that scored `score` against the record `prev` it had to beat.
    static std::string MessageFor(int prev, int score);

    void OnOkButtonClick();
    void OnOutsideClick() override {}

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

}  // namespace qv

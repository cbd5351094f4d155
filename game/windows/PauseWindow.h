// The pause window of a level: the episode's title and the level's number, and Continue, Exit and
// Skip. Exit leaves by the game mode; Skip moves on by the skip rule (a skip window for an unsolved
// level where skipping costs a skip, a list at the episode's end, the next level otherwise).
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/windows/WideWindow.h"

namespace qv {

class Text;
struct EpisodeInfo;

class PauseWindow : public WideWindow {
    QV_COMPONENT(PauseWindow)

public:
    Text* episodeTitle = nullptr;
    Text* levelLabel = nullptr;
    EpisodeInfo* episodeInfo = nullptr;

    void OnContinueButtonClick();
    void OnExitButtonClick();
    void OnSkipButtonClick();

    // Upper case for the scripts the game's languages use (Latin, Cyrillic; others unchanged).
    static std::string ToUpper(std::string_view text);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FillTexts();
    ScopedConnection languageChange_;
};

}  // namespace qv

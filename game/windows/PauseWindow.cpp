// The pause window's texts and its three buttons.
#include "game/windows/PauseWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Info.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Fills in the pause window's episode title and level number and carries out its buttons. The
// texts are written at start, once the current level's episode has been looked up, and again on
// each language change until the window is destroyed. The title is upper-cased by decoding UTF-8,
// mapping each code point and encoding it again, in one to four bytes by its size. Exit and Skip
// choose a scene, a window or the next level by game mode.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Five bits go into the lead byte and six into the next: 0x416 becomes 0xD0 0x96.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Maps one code point to one code point, so ß, whose usual capital form is two letters, stays as
// it is, as do scripts outside these ranges.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;               // Latin-1
    if (c == 0xFF) return 0x178;                                                  // ÿ
    // Latin Extended-A: pairs of upper and lower case, upper first on even or on odd code points.
    if ((c >= 0x100 && c <= 0x137 && c != 0x130 && c != 0x131) || (c >= 0x14A && c <= 0x177))
        return c % 2 == 1 ? c - 1 : c;
    // Here the capital is the odd one of each pair: 0x17E gives 0x17D.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 0 ? c - 1 : c;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                                // Cyrillic а-я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;                                // ѐ-џ
    return c;
}

}  // namespace

std::string PauseWindow::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte tell the length. A stray continuation byte such as 0x96
        // matches no pattern and gets 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {  // not UTF-8: keep the byte as it is
            out += text[i++];
            continue;
        }
        // Drops the length bits from the lead: for two bytes the mask is 0x1F, so 0xD0 leaves
        // 0x10.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Only the lead byte is copied and the scan moves on by one, so a good character right
        // behind a broken sequence is still decoded.
        if (!valid) {
            out += text[i++];
            continue;
        }
        AppendUtf8(out, Upper(c));
        i += length;
    }
    return out;
}

void PauseWindow::Start() {
    WideWindow::Start();
    if (Profile::currentLevel()) episodeInfo = Info::GetEpisodeByLevel(Profile::currentLevel()->id());
    FillTexts();
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { FillTexts(); });
}

void PauseWindow::OnDestroy() {
    languageChange_.Disconnect();
    WideWindow::OnDestroy();
}

void PauseWindow::FillTexts() {
    if (episodeTitle) episodeTitle->SetText(episodeInfo ? ToUpper(episodeInfo->title.ToString()) : std::string());
    if (levelLabel) {
        const int index =
            Profile::currentLevel() ? Info::GetLevelIndexInEpisode(Profile::currentLevel()->id()) : -1;
        std::string format = Strings::Get("PauseWindow_Level").ToString();
        const std::string number = index >= 0 ? std::to_string(index + 1) : std::string();
        // Goes on searching behind the inserted number, so replaced text is not scanned again.
        // Without a level the number is empty and the placeholder simply vanishes.
        for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + number.size()))
            format.replace(at, 3, number);
        levelLabel->SetText(format);
    }
}

void PauseWindow::OnContinueButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

void PauseWindow::OnExitButtonClick() {
    SoundManager::PlaySoundFX("tap");
    switch (Profile::gameMode()) {
        case GameMode::Normal:
        case GameMode::Theme: WindowsHooks::LoadScene("LevelsList"); break;
        case GameMode::Blitz: WindowsManager::ShowWindow("BlitzFinishWindow", false); break;
        case GameMode::Daily: WindowsHooks::LoadScene("Lobby"); break;
    }
}

void PauseWindow::OnSkipButtonClick() {
    SoundManager::PlaySoundFX("tap");
    switch (Profile::gameMode()) {
        case GameMode::Normal: {
            const auto& level = Profile::currentLevel();
            const int page = Profile::levelsList() ? Profile::levelsList()->pageIndex : -1;
            // The page indexes the episodes below, so both ends are checked; a missing levels list
            // arrives here as -1.
            if (!level || page < 0 || page >= static_cast<int>(Info::episodes.size())) {
                Log::Error("windows", "pause window: no current level or episode to skip in");
                return;
            }
            const int index = Info::GetLevelIndexInEpisode(level->id());
            const int last = static_cast<int>(Info::episodes[page].levels.size()) - 1;
            // After the episode's last level there is no next one in it, so the list opens
            // whatever the level's state. Before that, an uncompleted level brings up the skip
            // window and other states go straight on.
            if (index == last)
                WindowsHooks::LoadScene("LevelsList");
            else if (level->state() == LevelState::Uncompleted)
                WindowsManager::ShowWindow("SkipWindow", false);
            else
                WindowsHooks::PlayNextLevel(false);
            break;
        }
        case GameMode::Blitz: WindowsManager::ShowWindow("SkipWindow", false); break;
        case GameMode::Theme:
        case GameMode::Daily: WindowsHooks::PlayNextLevel(false); break;
    }
}

void PauseWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    if (episodeTitle) out.Add("episodeTitle", episodeTitle->text());
    if (levelLabel) out.Add("levelLabel", levelLabel->text());
    out.Add("episode", episodeInfo ? episodeInfo->id : std::string());
}

}  // namespace qv

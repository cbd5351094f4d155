// A dialog with one text, one icon and an OK button. The opener sets the text and the kind right
// after showing it; the icon of the kind is loaded when the dialog starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/windows/WindowCallback.h"
#include "game/windows/WindowWithTop.h"

namespace qv {

class Image;
class Text;

class MessageDialog : public WindowWithTop {
    QV_COMPONENT(MessageDialog)

public:
    // Each kind shows the picture "Windows/Icons/" + lower-case name + "_icon".
    enum class Kind : int32_t {
        Default = 0,
        Question = 1,
        Lock = 2,
        NoInternet = 3,
        NoAds = 4,
        GDPR = 5,
        Hint = 6,
        Skip = 7,
        Time = 8,
        BlitzEasy = 9,
        BlitzHard = 10,
        Themes = 11,
        Daily = 12,
        Rate = 13,
    };
    static constexpr int kKindCount = 14;
    static std::string_view KindName(Kind kind);
    // "Windows/Icons/nointernet_icon" for NoInternet.
    static std::string IconPath(Kind kind);
    // Puts the kind's picture into `icon` when the picture exists; otherwise the icon keeps its own.
    static void LoadIcon(Image* icon, Kind kind);
    // Opens the dialog with `text` and the icon of `kind`; null when it cannot be opened.
    static MessageDialog* Show(Kind kind, const std::string& text);

    WindowCallback<> OnOk;
    Image* icon = nullptr;
    Text* message = nullptr;
    Kind kind = Kind::Default;
    bool closeOnOk = true;

    void OnOkButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

}  // namespace qv

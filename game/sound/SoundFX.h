// The names of the game's sound effects, which are also their resource names under "Sound/".
#pragma once

namespace qv {

struct SoundFX {
    static constexpr const char* None = "none";  // never played
    static constexpr const char* ButtonTap = "tap";
    static constexpr const char* ChainCorrect = "correct";
    static constexpr const char* ChainWrong = "wrong";
    // Numbered by the chain length after the pick, shifted by one: a chain of one plays "select_2".
    static constexpr const char* ImageSelect1 = "select_2";
    static constexpr const char* ImageSelect2 = "select_3";
    static constexpr const char* ImageSelect3 = "select_4";
    static constexpr const char* ImageSelect4 = "select_5";
    static constexpr const char* ImageSelect5 = "select_6";
    static constexpr const char* ImageSelect6 = "select_7";
    static constexpr const char* ImageSelect7 = "select_7";  // the same effect as ImageSelect6
    static constexpr const char* Timer = "timer";
    static constexpr const char* TimerFinish = "timer_finish";
    static constexpr const char* Score = "score";
};

}  // namespace qv

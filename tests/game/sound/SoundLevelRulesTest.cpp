// The level rules for effects and music, one broken measurement per case.
#include "game/sound/SoundLevelRules.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Must break no effect rule, since each case below changes one field of it and expects exactly one
// problem back.
AudioLevels GoodEffect() {
    AudioLevels l;
    l.seconds = 0.4;
    l.peakDb = -6.2;
    l.rmsDb = -18;
    return l;
}

// Start and end lie 2 dB apart (-22 and -24), which passes as a smooth loop; the case that moves
// only the end to -35 widens that to 13 dB and is reported as a jump.
AudioLevels GoodTrack() {
    AudioLevels l;
    l.seconds = 120;
    l.peakDb = -4;
    l.rmsDb = -21;
    l.sideDb = -20;
    l.seamStep = 1.2;
    l.startDb = -22;
    l.endDb = -24;
    return l;
}

// An empty list gives an empty string, so comparing with "" passes only without problems and a
// failure prints every problem found.
std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

TEST(SoundLevelRulesTest, GoodFilesKeepEveryRule) {
    EXPECT_EQ(Joined(SoundLevelRules::EffectProblems(GoodEffect())), "");
    EXPECT_EQ(Joined(SoundLevelRules::MusicProblems(GoodTrack(), 2)), "");
}

TEST(SoundLevelRulesTest, EachBrokenEffectMeasureIsNamed) {
    // The lambdas capture nothing, which lets them convert to this plain function pointer; a
    // capturing one would not compile here.
    struct Case {
        void (*breakIt)(AudioLevels&);
        const char* problem;
    };
    const Case cases[] = {
        {[](AudioLevels& l) { l.peakDb = -2.9; }, "peaks at -2.9 dBFS"},  // the old timer tick
        {[](AudioLevels& l) { l.peakDb = -6.6; }, "peaks at -6.6 dBFS"},
        {[](AudioLevels& l) { l.seconds = 0.01; }, "lasts 0.01 s"},
        {[](AudioLevels& l) { l.seconds = 4; }, "lasts 4.00 s"},
        {[](AudioLevels& l) { l.rmsDb = -45; }, "barely audible"},
    };
    for (const Case& c : cases) {
        AudioLevels l = GoodEffect();
        c.breakIt(l);
        const auto problems = SoundLevelRules::EffectProblems(l);
        // The fatal check also protects problems[0] below from an empty list, and it catches a
        // change that trips a second rule by accident.
        ASSERT_EQ(problems.size(), 1u) << c.problem << "\n" << Joined(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

TEST(SoundLevelRulesTest, EachBrokenMusicMeasureIsNamed) {
    struct Case {
        void (*breakIt)(AudioLevels&);
        int channels;
        const char* problem;
    };
    // The first case leaves the levels alone and breaks only the channel count, which is passed
    // beside them.
    const Case cases[] = {
        {[](AudioLevels&) {}, 1, "not stereo"},
        {[](AudioLevels& l) { l.sideDb = -60; }, 2, "same signal"},
        {[](AudioLevels& l) { l.seconds = 45; }, 2, "less than 60 s"},
        {[](AudioLevels& l) { l.peakDb = -0.2; }, 2, "peaks at -0.2 dBFS"},
        {[](AudioLevels& l) { l.rmsDb = -10; }, 2, "RMS level -10.0 dBFS"},
        {[](AudioLevels& l) { l.rmsDb = -35; }, 2, "RMS level -35.0 dBFS"},
        {[](AudioLevels& l) { l.startDb = -70; }, 2, "silent gap"},
        {[](AudioLevels& l) { l.endDb = -35; }, 2, "jumps in level"},
        {[](AudioLevels& l) { l.seamStep = 40; }, 2, "clicks at the loop point"},
    };
    for (const Case& c : cases) {
        AudioLevels l = GoodTrack();
        c.breakIt(l);
        const auto problems = SoundLevelRules::MusicProblems(l, c.channels);
        ASSERT_EQ(problems.size(), 1u) << c.problem << "\n" << Joined(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

}  // namespace
}  // namespace qv

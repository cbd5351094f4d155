// Replacing and unwrapping outside text: the results, and inputs of a few megabytes of each
// pattern, which a replacement in place would take minutes over.
#include "engine/core/TextReplace.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ads/RemoteConfig.h"
#include "game/daily/DailyLevels.h"

namespace qv {
namespace {

TEST(TextReplace, ReplacesLeftToRightWithoutOverlaps) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    for (const Case& c : {Case{"aaaa", "aa", "b", "bb"}, Case{"aaa", "aa", "aaa", "aaaa"}, Case{"abc", "", "x", "abc"},
                          Case{"abc", "d", "x", "abc"}, Case{"xabcx", "x", "", "abc"}, Case{"", "a", "b", ""}}) {
        std::string text = c.text;
        ReplaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.result) << c.text << " " << c.from << " -> " << c.to;
    }
}

TEST(TextReplace, MegabytesOfEachEscapedPatternUnwrapInOnePass) {
    constexpr size_t kRepeats = 2'000'000;  // 4 MB of two-byte patterns
    struct Case {
        std::string pattern;
        std::string unwrapped;
    };
    for (const Case& c : {Case{"\\n", ""}, Case{"\\\"", "\""}, Case{"\"{", "{"}, Case{"}\"", "}"}}) {
        std::string text;
        text.reserve(c.pattern.size() * kRepeats);
        for (size_t i = 0; i < kRepeats; ++i) text += c.pattern;
        std::string expected;
        for (size_t i = 0; i < kRepeats; ++i) expected += c.unwrapped;
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(UnwrapEscapedJson(text), expected);
        EXPECT_EQ(RemoteConfig::Unescape(text), expected);
        EXPECT_EQ(DailyLevels::UnwrapIndex(text), expected);
    }
}

}  // namespace
}  // namespace qv

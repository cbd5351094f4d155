// Word forms after a number, by each language's plural rule, and the current language's choice.
#include "game/localization/NumericEnding.h"

#include <gtest/gtest.h>

#include "tests/support/GameTestSupport.h"
#include "game/localization/Localizing.h"
#include "game/ui/MyUtils.h"
#include "tests/support/FreshLanguage.h"

namespace qv {
namespace {

using Category = NumericEnding::Category;

// Checks the plural choice twice: through CategoryOf, which takes the language as an argument, and
// through MyUtils::GetNumericEnding, which is given none and follows the one set in Localizing.
// The first test therefore needs no setup, while the second prepares preferences, string assets
// and Localizing before it sets a language.
TEST(NumericEnding, EachLanguageChoosesByItsOwnRule) {
    struct Case {
        const char* language;
        std::vector<int> one, few, other;
    };
    // In the ru row the last two digits overrule the last one: 21 and 101 end in 1 and give One,
    // yet 11, 111 and 211 give Other. Likewise 1003 gives Few but 13 does not.
    const Case cases[] = {
        {"ru", {1, 21, 31, 101, 1001}, {2, 3, 4, 22, 24, 104, 1003}, {0, 5, 11, 12, 13, 14, 19, 25, 100, 111, 112, 211}},
        {"en", {1}, {}, {0, 2, 4, 11, 21, 31, 101}},
        {"de", {1}, {}, {0, 2, 21}},
        {"es", {1}, {}, {0, 2, 31}},
        {"pt", {1}, {}, {0, 2, 21}},
        {"fr", {0, 1}, {}, {2, 21, 101}},
        {"hi", {0, 1}, {}, {2, 5, 21}},
        {"xx", {1}, {}, {0, 2, 21}},  // a language without its own rule counts like English
    };
    for (const Case& c : cases) {
        for (int n : c.one) EXPECT_EQ(NumericEnding::CategoryOf(c.language, n), Category::One) << c.language << " " << n;
        for (int n : c.few) EXPECT_EQ(NumericEnding::CategoryOf(c.language, n), Category::Few) << c.language << " " << n;
        for (int n : c.other)
            EXPECT_EQ(NumericEnding::CategoryOf(c.language, n), Category::Other) << c.language << " " << n;
        // Other is expected even for fr and hi, where 0 and 1 both give One, so a rule written as
        // n < 2 would fail here.
        EXPECT_EQ(NumericEnding::CategoryOf(c.language, -1), Category::Other) << c.language;
    }
}

TEST(NumericEnding, TheThreeFormsFollowTheCurrentLanguage) {
    test::FreshPreferences();
    test::AssetSandbox sandbox;
    sandbox.Write("strings", R"({"languages":["en","ru","fr"],"strings":[]})");
    sandbox.Write("strings-gdpr", R"({"strings":[]})");
    test::FreshLanguage();
    Localizing::Init();
    struct Case {
        const char* language;
        int num;
        const char* form;
    };
    // The forms are passed in the order One, Few, Other. The number 21 shows the language at work:
    // ru picks "one", en picks "five".
    for (Case c : {Case{"en", 21, "five"}, Case{"en", 1, "one"}, Case{"ru", 21, "one"}, Case{"ru", 22, "two"},
                   Case{"ru", 12, "five"}, Case{"fr", 0, "one"}, Case{"fr", 2, "five"}}) {
        Localizing::SetCurrentLanguage(c.language);
        EXPECT_EQ(MyUtils::GetNumericEnding(c.num, "one", "two", "five"), c.form) << c.language << " " << c.num;
    }
    // Clears the last language set, fr, so that it does not carry over to later tests in the same
    // process.
    test::FreshLanguage();
}

}  // namespace
}  // namespace qv

// JSON reader: what parses, what fails and where, lookups and defaulted conversions.
#include "engine/json/JsonDocument.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace qv {
namespace {

// Feeds literal JSON text to JsonDocument::Parse and checks the outcome, mostly through tables of
// cases. One group looks at what is accepted and where an error is reported. Another, on the
// JsonValues fixture, reads one shared document through the typed getters. A getter returns the
// caller's default when a value is missing or does not convert, so the tables pass defaults that
// differ from the proper results. The last tests cover moving a document and a locale with a
// decimal comma.
struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
};

TEST(JsonDocument, AcceptsTrailingCommasAndRejectsMalformedText) {
    // The two deep cases open 100000 arrays, where a reader that recursed for each level could run
    // out of stack. The closed one must parse, and the open one must fail as an ordinary error.
    const ParseCase cases[] = {
        {"object trailing comma", R"({"a":1,})", true},
        {"array trailing comma", "[1,2,]", true},
        {"nested trailing commas", R"({"a":[1,{"b":2,},],})", true},
        {"empty text", "", false},
        {"only spaces", "  \n", false},
        {"unterminated object", R"({"a":1)", false},
        {"missing value", R"({"a":})", false},
        {"double comma", "[1,,2]", false},
        {"lone comma", "[,]", false},
        {"text after the value", R"({"a":1} x)", false},
        {"single quotes", "{'a':1}", false},
        {"NaN literal", "[NaN]", false},
        {"comment", "// note\n{}", false},
        {"invalid UTF-8", "[\"\xff\"]", false},
        {"unterminated string", R"(["abc)", false},
        {"deep unterminated nesting", std::string(100000, '['), false},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JsonDocument doc = JsonDocument::Parse(c.text);
        EXPECT_EQ(doc.ok(), c.ok) << doc.error().ToString();
        if (!c.ok) {
            EXPECT_FALSE(doc.error().message.empty());
            // A failed document can still be queried: its root is invalid and lookups fall through
            // to the default.
            EXPECT_FALSE(doc.Root().IsValid());
            EXPECT_EQ(doc["a"].AsInt(-1), -1);
        }
    }
}

TEST(JsonDocument, ErrorGivesOffsetLineAndColumn) {
    JsonDocument doc = JsonDocument::Parse("{\n  \"a\": x\n}");
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().offset, 9u);
    EXPECT_EQ(doc.error().line, 2u);
    EXPECT_EQ(doc.error().column, 8u);
    EXPECT_NE(doc.error().ToString().find("line 2, column 8"), std::string::npos);
}

// Tests depend on the order here as well as the values: "int" must stay first, "neg" second and
// "over" last. "huge" is the largest signed 64-bit integer and "over" the largest unsigned one.
const char* kDocument = R"({
  "int": 12, "neg": -3, "real": 0.5, "big": 1e300, "negReal": -2.9,
  "intText": "12", "realText": "0.5", "spaced": " 7 ", "plus": "+4", "exp": "1e3", "negText": "-2.9",
  "junk": "12abc", "hex": "0x10", "nan": "nan", "inf": "inf", "empty": "", "comma": "0,5",
  "yes": true, "no": false, "yesText": "true", "noText": "FALSE",
  "name": "Ада", "null": null,
  "list": [1, "2", 3.75,],
  "nested": {"a": {"b": [10, 20]},},
  "huge": 9223372036854775807, "over": 18446744073709551615,
})";

class JsonValues : public ::testing::Test {
protected:
    JsonDocument doc_ = JsonDocument::Parse(kDocument);
    // A fatal failure in SetUp keeps the test body from running, so a broken document is reported
    // once and not as a row of wrong values.
    void SetUp() override { ASSERT_TRUE(doc_.ok()) << doc_.error().ToString(); }
};

TEST_F(JsonValues, IntegerConversions) {
    // -99 marks a value that does not convert. Fractions are cut toward zero, so -2.9 gives -2,
    // and numeric text follows the same rule: "1e3" gives 1000. Text with anything left over, such
    // as "12abc", is refused whole, as are booleans.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"int", 12},   {"neg", -3},     {"real", 0},    {"negReal", -2}, {"intText", 12}, {"realText", 0},
        {"spaced", 7}, {"plus", 4},     {"exp", 1000},  {"negText", -2}, {"junk", -99},   {"hex", -99},
        {"nan", -99},  {"inf", -99},    {"empty", -99}, {"comma", -99},  {"yes", -99},    {"name", -99},
        {"null", -99}, {"absent", -99}, {"list", -99},  {"big", -99},    {"over", -99},
    };
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(doc_[key].AsInt64(-99), expected);
        EXPECT_EQ(doc_[key].AsInt(-99), static_cast<int>(expected));
    }
    EXPECT_EQ(doc_["huge"].AsInt64(), 9223372036854775807LL);
    // Out of range gives the default, not a truncated number.
    EXPECT_EQ(doc_["huge"].AsInt(-99), -99);  // does not fit in int
}

TEST_F(JsonValues, RealConversions) {
    // Here -1 marks a refusal. The texts "nan" and "inf" are refused too, although common C
    // conversions accept them.
    const std::pair<const char*, double> cases[] = {
        {"real", 0.5}, {"realText", 0.5}, {"intText", 12}, {"exp", 1000}, {"negText", -2.9}, {"spaced", 7},
        {"junk", -1},  {"nan", -1},       {"inf", -1},     {"comma", -1}, {"yes", -1},       {"absent", -1},
    };
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        EXPECT_DOUBLE_EQ(doc_[key].AsDouble(-1), expected);
        EXPECT_FLOAT_EQ(doc_[key].AsFloat(-1), static_cast<float>(expected));
    }
    EXPECT_DOUBLE_EQ(doc_["big"].AsDouble(), 1e300);
    // 1e300 fits a double, but the largest float is about 3.4e38; the getter gives the default and
    // not infinity.
    EXPECT_FLOAT_EQ(doc_["big"].AsFloat(-1), -1);  // beyond float
}

TEST(JsonDocument, ZeroWithAFarNegativeExponentReadsAsZero) {
    // Found by fuzzing: the reader's full-precision path took the leading zeros of a zero significand.
    const JsonDocument doc = JsonDocument::Parse(R"([0e-30, 0.0e-66, -0e-400, 0e-5, 1.5e-300, 0.1, 123456789012345678])");
    ASSERT_TRUE(doc.ok());
    const double expected[] = {0, 0, 0, 0, 1.5e-300, 0.1, 123456789012345678.0};
    // The default of -1 tells a failed read from a true zero. Negative zero compares equal to 0
    // here.
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_DOUBLE_EQ(doc[i].AsDouble(-1), expected[i]) << i;
}

TEST_F(JsonValues, StringAndBoolConversions) {
    // Numbers and booleans turn into text, while null, arrays and missing keys give the default.
    // An empty string is a present value, so it comes back empty and not as "def".
    const std::pair<const char*, const char*> strings[] = {
        {"name", "Ада"},
        {"int", "12"},
        {"real", "0.5"},
        {"yes", "true"},
        {"huge", "9223372036854775807"},
        {"over", "18446744073709551615"},
        {"null", "def"},
        {"list", "def"},
        {"absent", "def"},
        {"empty", ""},
    };
    for (const auto& [key, expected] : strings) {
        SCOPED_TRACE(key);
        EXPECT_EQ(doc_[key].AsString("def"), expected);
    }
    // -1 means the value is no boolean. The number 12 is among these, while text is matched
    // without regard to case.
    const std::pair<const char*, int> bools[] = {
        {"yes", 1}, {"no", 0}, {"yesText", 1}, {"noText", 0}, {"name", -1}, {"int", -1}, {"absent", -1},
    };
    for (const auto& [key, expected] : bools) {
        SCOPED_TRACE(key);
        if (expected < 0) {
            // Asking with both defaults shows that the answer follows the default and is not a
            // fixed value.
            EXPECT_TRUE(doc_[key].AsBool(true));
            EXPECT_FALSE(doc_[key].AsBool(false));
        } else {
            // The default is the opposite of the expected answer, so falling back to it would
            // fail.
            EXPECT_EQ(doc_[key].AsBool(!expected), expected == 1);
        }
    }
}

TEST_F(JsonValues, LookupsThroughMissingAndWrongValuesGiveDefaults) {
    EXPECT_EQ(doc_["nested"]["a"]["b"][1].AsInt(), 20);
    // The trailing comma in the list adds no element, so index 3 below is already out of range.
    EXPECT_EQ(doc_["list"].Size(), 3u);
    EXPECT_EQ(doc_["list"][1].AsInt(), 2);
    EXPECT_FALSE(doc_["list"][3].IsValid());
    EXPECT_FALSE(doc_["list"][-1].IsValid());
    EXPECT_FALSE(doc_["list"]["a"].IsValid());
    EXPECT_FALSE(doc_["name"][0].IsValid());
    // Each lookup on an invalid value gives another invalid one, so a long path needs only one
    // default at its end.
    EXPECT_EQ(doc_["absent"]["x"][0]["y"].AsInt(5), 5);
    EXPECT_EQ(doc_["absent"].Size(), 0u);
    EXPECT_TRUE(doc_.Root().Has("null"));
    EXPECT_TRUE(doc_["null"].IsNull());
    EXPECT_FALSE(doc_.Root().Has("absent"));
    // A missing key is not null; only a null written in the document is.
    EXPECT_FALSE(doc_["absent"].IsNull());
    EXPECT_FALSE(doc_["list"].Has("0"));
}

TEST_F(JsonValues, MembersAndElementsKeepDocumentOrder) {
    auto members = doc_.Root().Members();
    ASSERT_EQ(members.size(), doc_.Root().Size());
    // Document order, not sorted order: sorted by key, "big" would come before "int".
    EXPECT_EQ(members[0].key, "int");
    EXPECT_EQ(members[1].key, "neg");
    EXPECT_EQ(members.back().key, "over");
    EXPECT_EQ(members[0].value.AsInt(), 12);
    auto elements = doc_["list"].Elements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_DOUBLE_EQ(elements[2].AsDouble(), 3.75);
    // A string has neither members nor elements, so both lists are empty and can be looped over
    // without a type check.
    EXPECT_TRUE(doc_["name"].Members().empty());
    EXPECT_TRUE(doc_["name"].Elements().empty());
}

TEST(JsonDocument, ValuesStayValidWhenTheDocumentMoves) {
    JsonDocument first = JsonDocument::Parse(R"({"a":[7]})");
    JsonValue value = first["a"][0];
    JsonDocument moved = std::move(first);
    // The value was taken from first and is read after first has been moved from, so it must not
    // depend on that object.
    EXPECT_EQ(value.AsInt(), 7);
    EXPECT_EQ(moved["a"][0].AsInt(), 7);
}

// Restores the process locale when the test ends.
class ScopedLocale {
public:
    // The name is copied because a later setlocale call may overwrite the string it returned.
    // Passing null only asks for the current locale.
    explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        // Null means the locale is not installed; the process locale then stays as it was.
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

TEST(JsonDocument, DecimalPointDoesNotFollowTheProcessLocale) {
    // German uses a decimal comma, so a conversion that followed the locale would stop at the
    // point in "0.5" and accept "0,5".
    ScopedLocale locale("de_DE.UTF-8");
    if (!locale.active()) GTEST_SKIP() << "de_DE.UTF-8 locale is not installed";
    JsonDocument doc = JsonDocument::Parse(R"({"n": 0.5, "s": "0.5", "c": "0,5"})");
    ASSERT_TRUE(doc.ok());
    EXPECT_DOUBLE_EQ(doc["n"].AsDouble(), 0.5);
    EXPECT_DOUBLE_EQ(doc["s"].AsDouble(), 0.5);
    EXPECT_FLOAT_EQ(doc["s"].AsFloat(), 0.5f);
    EXPECT_DOUBLE_EQ(doc["c"].AsDouble(-1), -1);
    // Writing a number as text must keep the point as well.
    EXPECT_EQ(doc["n"].AsString(), "0.5");
}

}  // namespace
}  // namespace qv

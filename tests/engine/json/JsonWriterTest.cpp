// JSON writer: structure, escaping that the reader reads back, UTF-8 repair, numbers.
#include "engine/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/json/JsonDocument.h"

namespace qv {
namespace {

// Builds JSON text with chained writer calls and checks it against an exact literal and by parsing
// it again with JsonDocument. The string tests wrap each quoted sample in a one-element array and
// compare the decoded element, so they hold whichever valid escapes the writer picks. A single
// literal check then pins the escapes themselves.
TEST(JsonWriter, PutsSeparatorsBetweenNestedItems) {
    JsonWriter w;
    w.BeginObject()
        .Key("a")
        .BeginArray()
        .Int(1)
        .String("x")
        .Bool(true)
        .Null()
        .BeginObject()
        .EndObject()
        .EndArray()
        .Key("b")
        .BeginObject()
        .Key("c")
        .Int(-5)
        .EndObject()
        .Key("d")
        .Double(0.1)
        .Key("e")
        .Double(std::nan(""))
        .EndObject();
    EXPECT_EQ(w.str(), R"({"a":[1,"x",true,null,{}],"b":{"c":-5},"d":0.1,"e":null})");
    EXPECT_TRUE(JsonDocument::Parse(w.str()).ok());
}

TEST(JsonWriter, QuotedStringsReadBackUnchanged) {
    // The explicit length of 8 in the NUL sample keeps the bytes after the NUL; built from the
    // literal alone, the string would stop at "nul".
    const std::string samples[] = {
        "plain",
        "",
        "quote \" and backslash \\",
        "lines\nand\ttabs\r",
        std::string("nul\0byte", 8),
        "\x01\x1f\x7f",
        "Ада, हिन्दी, 🎲",
        "</script>",
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample);
        std::string json = "[" + JsonWriter::Quote(sample) + "]";
        JsonDocument doc = JsonDocument::Parse(json);
        ASSERT_TRUE(doc.ok()) << json << ": " << doc.error().ToString();
        EXPECT_EQ(doc[0].AsString(), sample);
    }
    EXPECT_EQ(JsonWriter::Quote("a\"b\n\x02"), R"("a\"b\n\u0002")");
}

TEST(JsonWriter, InvalidUtf8BecomesReplacementCharacter) {
    // The first literal is split because a hex escape takes in following hex digits, and 'b' is
    // one. Each rejected byte gives its own replacement: the two overlong bytes give two, the
    // three surrogate bytes three.
    const std::pair<std::string, std::string> cases[] = {
        {"a\xff"
         "b",
         "a\uFFFD"
         "b"},
        {"\xc3", "\uFFFD"},                      // truncated sequence
        {"\xc0\xaf", "\uFFFD\uFFFD"},            // overlong encoding of '/'
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // UTF-16 surrogate
        {"\xc3\xa9", "\u00e9"},                  // valid é stays
    };
    for (const auto& [input, expected] : cases) {
        JsonDocument doc = JsonDocument::Parse("[" + JsonWriter::Quote(input) + "]");
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(doc[0].AsString(), expected);
    }
}

}  // namespace
}  // namespace qv

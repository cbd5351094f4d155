// Builds JSON text with correct string escaping and locale-independent numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Writes values in call order, putting the commas and colons in:
//   JsonWriter w; w.BeginObject().Key("name").String("Ада").Key("stars").Int(3).EndObject();
// Strings are escaped; bytes that are not valid UTF-8 become U+FFFD so the output always parses.
// A double that is not finite is written as null.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Double(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    const std::string& str() const { return out_; }
    std::string Take() { return std::move(out_); }

    // The text as a JSON string literal, quotes included.
    static std::string Quote(std::string_view text);
    static void AppendQuoted(std::string& out, std::string_view text);

private:
    void BeforeValue();
    std::string out_;
    std::vector<bool> hasItems_;  // per open container: whether it already holds an item
    bool afterKey_ = false;
};

}  // namespace qv

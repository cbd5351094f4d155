// A read-only view of one value in a parsed JSON document, with lenient, defaulted conversions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct JsonMember;

// A cheap handle that points into a JsonDocument; the document must outlive it. A missing
// member, an index out of range or anything looked up in such a value is an invalid value whose
// conversions all give the caller's default, so chains like doc["a"]["b"][2].AsInt(0) never fail.
//
// Conversions:
//   AsString: a string as is; a number as its shortest text ("12", "0.5"); a bool as "true"/"false".
//   AsInt/AsInt64/AsFloat/AsDouble: a number, or a string holding a decimal number ("12", " -3 ",
//     "0.5", "1e3"), always with "." as the decimal separator whatever the process locale.
//     Integer conversions truncate a fraction toward zero; values out of range give the default.
//   AsBool: a bool, or the string "true" or "false" (any letter case).
//   Anything else gives the default.
class JsonValue {
public:
    JsonValue() = default;

    bool IsValid() const { return node_ != nullptr; }
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;
    bool IsNull() const;

    bool Has(std::string_view key) const;
    // Elements of an array or members of an object; 0 for anything else.
    std::size_t Size() const;

    JsonValue operator[](std::string_view key) const;
    JsonValue operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    JsonValue operator[](std::size_t index) const;
    JsonValue operator[](int index) const;

    std::string AsString(std::string_view def = "") const;
    int AsInt(int def = 0) const;
    std::int64_t AsInt64(std::int64_t def = 0) const;
    float AsFloat(float def = 0.0f) const;
    double AsDouble(double def = 0.0) const;
    bool AsBool(bool def = false) const;

    // Object members in document order (empty for anything but an object).
    std::vector<JsonMember> Members() const;
    // Array elements in order (empty for anything but an array).
    std::vector<JsonValue> Elements() const;

private:
    friend class JsonDocument;
    explicit JsonValue(const void* node) : node_(node) {}
    const void* node_ = nullptr;
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

}  // namespace qv

// Lookups and conversions of JsonValue over RapidJSON values; number text parsed with std::from_chars.
#include "engine/json/JsonValue.h"

#include <rapidjson/document.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace qv {
namespace {

// Reads RapidJSON values through the untyped pointer a JsonValue holds, so the header needs no
// RapidJSON types. Lookups check the node's type first and answer a mismatch with an invalid
// handle, which further lookups accept in turn. Numeric conversions go through IntegerOf or
// RealOf, which return nothing when the node is absent or does not convert, and the public method
// then substitutes the caller's default. Text holding a number is trimmed and must parse to its
// last character. Handles and member keys point into the document, while AsString returns a copy.
const rapidjson::Value* Node(const void* node) {
    return static_cast<const rapidjson::Value*>(node);
}

std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // std::from_chars takes neither leading spaces nor a plus sign, so both are removed here. The
    // plus stays in "+-3", which makes the parse fail instead of reading it as -3.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text: "12px" stops at the p and gives nothing. "1.5" stops at
    // the point and is left to ParseReal.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseReal(std::string_view text) {
    text = Trim(text);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as doubles, so finiteness is checked separately.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> Truncate(double value) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // The bounds differ because -2^63 fits and 2^63 does not. The check must come before the cast,
    // which is undefined for a value out of range. The cast drops the fraction: -2.7 gives -2.
    if (!std::isfinite(value) || value >= kLimit || value < -kLimit) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// The value as a 64-bit integer, if it is one or converts to one.
std::optional<std::int64_t> IntegerOf(const rapidjson::Value* node) {
    if (!node) return std::nullopt;
    // Integers are read directly because a double is exact only up to 2^53: 9007199254740993 would
    // come back as 9007199254740992. An unsigned value above the signed range takes the next line,
    // where Truncate rejects it.
    if (node->IsInt64()) return node->GetInt64();
    if (node->IsNumber()) return Truncate(node->GetDouble());
    if (node->IsString()) {
        std::string_view text(node->GetString(), node->GetStringLength());
        // Integer text is tried first for the same exactness. The second try covers "1e3", giving
        // 1000, and "2.9", giving 2.
        if (auto integer = ParseInteger(text)) return integer;
        if (auto real = ParseReal(text)) return Truncate(*real);
    }
    return std::nullopt;
}

std::optional<double> RealOf(const rapidjson::Value* node) {
    if (!node) return std::nullopt;
    if (node->IsNumber()) return node->GetDouble();
    if (node->IsString()) return ParseReal(std::string_view(node->GetString(), node->GetStringLength()));
    return std::nullopt;
}

// Lowers only a, and only its ASCII letters, so b must already be lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

bool JsonValue::IsObject() const {
    return node_ && Node(node_)->IsObject();
}
bool JsonValue::IsArray() const {
    return node_ && Node(node_)->IsArray();
}
bool JsonValue::IsString() const {
    return node_ && Node(node_)->IsString();
}
bool JsonValue::IsNumber() const {
    return node_ && Node(node_)->IsNumber();
}
bool JsonValue::IsBool() const {
    return node_ && Node(node_)->IsBool();
}
bool JsonValue::IsNull() const {
    return node_ && Node(node_)->IsNull();
}

bool JsonValue::Has(std::string_view key) const {
    // A member whose value is null counts as present, because its node exists.
    return (*this)[key].IsValid();
}

std::size_t JsonValue::Size() const {
    if (IsArray()) return Node(node_)->Size();
    if (IsObject()) return Node(node_)->MemberCount();
    return 0;
}

JsonValue JsonValue::operator[](std::string_view key) const {
    if (!IsObject()) return JsonValue();
    const rapidjson::Value* object = Node(node_);
    // The name refers to the caller's characters without copying them, and the explicit length
    // means the key needs no terminating zero.
    rapidjson::Value name(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size())));
    auto it = object->FindMember(name);
    if (it == object->MemberEnd()) return JsonValue();
    return JsonValue(&it->value);
}

JsonValue JsonValue::operator[](std::size_t index) const {
    // Compared at full width before the cast, since SizeType is 32 bits by default and an index of
    // 2^32 would wrap to 0.
    if (!IsArray() || index >= Node(node_)->Size()) return JsonValue();
    return JsonValue(&(*Node(node_))[static_cast<rapidjson::SizeType>(index)]);
}

// This overload also keeps value[0] unambiguous: a literal 0 would otherwise convert equally well
// to an index or to a null const char*.
JsonValue JsonValue::operator[](int index) const {
    if (index < 0) return JsonValue();
    return (*this)[static_cast<std::size_t>(index)];
}

std::string JsonValue::AsString(std::string_view def) const {
    if (!node_) return std::string(def);
    const rapidjson::Value* node = Node(node_);
    // Built with the stored length, so a zero character inside the string does not cut it short.
    if (node->IsString()) return std::string(node->GetString(), node->GetStringLength());
    if (node->IsBool()) return node->GetBool() ? "true" : "false";
    // Integers come before the general number case so that all their digits are kept. The unsigned
    // test catches those above the signed 64-bit maximum.
    if (node->IsInt64()) return std::to_string(node->GetInt64());
    if (node->IsUint64()) return std::to_string(node->GetUint64());
    if (node->IsNumber()) {
        // The shortest form of a double takes at most 24 characters, so the buffer is large
        // enough.
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, node->GetDouble());
        if (ec == std::errc()) return std::string(buffer, end);
    }
    return std::string(def);
}

int JsonValue::AsInt(int def) const {
    auto value = IntegerOf(Node(node_));
    // A value such as 3000000000 gives the default instead of wrapping to a negative int.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(*value);
}

std::int64_t JsonValue::AsInt64(std::int64_t def) const {
    return IntegerOf(Node(node_)).value_or(def);
}

double JsonValue::AsDouble(double def) const {
    return RealOf(Node(node_)).value_or(def);
}

float JsonValue::AsFloat(float def) const {
    auto value = RealOf(Node(node_));
    // Checked while still a double, because converting 1e39 to float would be out of range.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return def;
    return static_cast<float>(*value);
}

bool JsonValue::AsBool(bool def) const {
    if (!node_) return def;
    const rapidjson::Value* node = Node(node_);
    if (node->IsBool()) return node->GetBool();
    if (node->IsString()) {
        std::string_view text(node->GetString(), node->GetStringLength());
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
    }
    // Numbers are not read as truth values, so 1 and 0 give the default too.
    return def;
}

std::vector<JsonMember> JsonValue::Members() const {
    std::vector<JsonMember> members;
    if (!IsObject()) return members;
    const rapidjson::Value* object = Node(node_);
    members.reserve(object->MemberCount());
    // A key that occurs twice in the text is listed twice. Each key is a view that is valid only
    // as long as the document.
    for (auto it = object->MemberBegin(); it != object->MemberEnd(); ++it)
        members.push_back(
            {std::string_view(it->name.GetString(), it->name.GetStringLength()), JsonValue(&it->value)});
    return members;
}

std::vector<JsonValue> JsonValue::Elements() const {
    std::vector<JsonValue> elements;
    if (!IsArray()) return elements;
    // Iterates by reference because the handle stores the element's address, which must be the one
    // inside the document.
    for (const auto& element : Node(node_)->GetArray()) elements.push_back(JsonValue(&element));
    return elements;
}

}  // namespace qv

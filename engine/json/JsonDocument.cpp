// Parsing with RapidJSON: trailing commas accepted, UTF-8 validated, iterative to bound stack use.
#include "engine/json/JsonDocument.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace qv {

struct JsonDocument::Impl {
    rapidjson::Document document;
};

std::string JsonError::ToString() const {
    return fmt::format("line {}, column {}: {}", line, column, message);
}

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::Parse(std::string_view text) {
    // No full-precision number parsing: in this RapidJSON it counts the leading zeros of a zero
    // significand (a zero with an exponent below -22), which is undefined; the default parsing is
    // exact to a few units in the last place, more than any value the game reads needs.
    constexpr unsigned kFlags = rapidjson::kParseTrailingCommasFlag | rapidjson::kParseValidateEncodingFlag |
                                rapidjson::kParseIterativeFlag;
    JsonDocument result;
    rapidjson::Document& document = result.impl_->document;
    document.Parse<kFlags>(text.data(), text.size());
    if (!document.HasParseError()) {
        result.ok_ = true;
        return result;
    }
    JsonError& error = result.error_;
    error.offset = document.GetErrorOffset();
    error.message = rapidjson::GetParseError_En(document.GetParseError());
    error.line = 1;
    error.column = 1;
    for (std::size_t i = 0; i < error.offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++error.line;
            error.column = 1;
        } else {
            ++error.column;
        }
    }
    document.SetNull();
    return result;
}

JsonValue JsonDocument::Root() const {
    if (!ok_) return JsonValue();
    return JsonValue(static_cast<const rapidjson::Value*>(&impl_->document));
}

}  // namespace qv

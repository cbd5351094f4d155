// A parsed JSON document: parse errors are values the caller checks, never exceptions or crashes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

namespace qv {

struct JsonError {
    std::size_t offset = 0;  // byte offset of the error in the text
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // 1-based, in bytes
    std::string message;

    // "line L, column C: message"
    std::string ToString() const;
};

// Accepts standard JSON plus a comma before a closing brace or bracket. Text must be UTF-8;
// invalid UTF-8 is a parse error. Parsing is iterative, so deep nesting cannot overflow the stack.
class JsonDocument {
public:
    static JsonDocument Parse(std::string_view text);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    bool ok() const { return ok_; }
    const JsonError& error() const { return error_; }

    // The root value (invalid when parsing failed). Values stay valid when the document is moved.
    JsonValue Root() const;
    JsonValue operator[](std::string_view key) const { return Root()[key]; }
    JsonValue operator[](const char* key) const { return Root()[key]; }
    JsonValue operator[](std::size_t index) const { return Root()[index]; }
    JsonValue operator[](int index) const { return Root()[index]; }

private:
    JsonDocument();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    JsonError error_;
};

}  // namespace qv

// Writes a parsed JSON value back out, member order kept, so records pass through unchanged.
#pragma once

#include "engine/json/JsonValue.h"
#include "engine/json/JsonWriter.h"

namespace qv::site {

// Integral numbers are written as integers, others with the shortest exact form.
void CopyJson(JsonWriter& out, const JsonValue& value);

}  // namespace qv::site

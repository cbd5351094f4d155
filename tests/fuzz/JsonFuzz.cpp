// Fuzzes the JSON reader: any bytes parse or give an error, and every value can be walked.
#include "engine/json/JsonDocument.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Visits every value once (a value visited twice per level would double the work at each depth).
void Walk(const qv::JsonValue& value, int depth) {
    if (depth > 64) return;
    if (value.IsString()) (void)value.AsString();
    if (value.IsNumber()) (void)value.AsDouble(), (void)value.AsInt(0);
    (void)value[0].AsString(), (void)value["id"].AsInt(0);  // lookups, hit or miss
    for (const qv::JsonValue& element : value.Elements()) Walk(element, depth + 1);
    for (const qv::JsonMember& member : value.Members()) Walk(member.value, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::JsonDocument doc = qv::JsonDocument::Parse(qv::fuzz::Text(data, size));
    if (doc.ok()) Walk(doc.Root(), 0);
    else (void)doc.error().ToString();
    return 0;
}

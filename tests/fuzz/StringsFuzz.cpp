// Fuzzes localized strings: a strings resource's entries read as the game reads them, with the
// Hindi correction on "hi" texts.
#include "engine/json/JsonDocument.h"
#include "game/localization/LocalizedString.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::JsonDocument doc = qv::JsonDocument::Parse(qv::fuzz::Text(data, size));
    if (!doc.ok()) return 0;
    std::string error;
    for (const qv::JsonValue& entry : doc["strings"].Elements())
        if (auto text = qv::LocalizedString::FromJson(entry, &error)) (void)text->ToString();
    for (const qv::JsonMember& member : doc.Root().Members())
        if (auto text = qv::LocalizedString::FromJson(member.value, &error)) (void)text->ToString();
    return 0;
}

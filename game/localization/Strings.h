// The table of interface texts, read from the packed "strings" and "strings-gdpr" resources.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/GameState.h"
#include "game/localization/LocalizedString.h"

namespace qv {

class Strings {
public:
    Strings() = delete;

    static constexpr const char* kStringsResource = "strings";
    static constexpr const char* kGdprStringsResource = "strings-gdpr";

    // The table of a run, held by the game-state owner.
    struct State {
        // Key → text; keys are unique across both resources.
        std::unordered_map<std::string, LocalizedString> strings;
    };

    static std::unordered_map<std::string, LocalizedString>& strings() { return GameState::Current().Get<State>().strings; }

    // Reads both resources; appends the language list of "strings" to Localizing::availableLanguages().
    // Throws ResourceError naming the resource and member when one is missing or malformed
    // (a language or text that is not a string, an element that is not an object, a key used twice).
    static void Init();

    // The string of the key, or an empty one (no key, no values) when the table does not hold it.
    static const LocalizedString& Get(std::string_view key);

    // Forgets the table (the content check reads the resources again from another folder).
    static void Reset() { strings().clear(); }

private:
    static void Load(const char* resource, bool readLanguages);
};

}  // namespace qv

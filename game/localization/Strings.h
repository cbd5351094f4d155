// The table of interface texts, read from the packed "strings" and "strings-gdpr" resources.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

    // Both resources as read, before they become the run's table.
    struct Table {
        std::vector<std::string> languages;  // the language list of "strings", in its order
        std::unordered_map<std::string, LocalizedString> strings;
    };

    // Reads both resources. Throws ResourceError naming the resource and member when one is
    // missing or malformed (a language or text that is not a string, an element that is not an
    // object, a key used twice). Touches no state of the run, so it may run on another thread.
    static Table Read();
    // Makes `table` the run's table and appends its languages to Localizing::availableLanguages().
    static void Install(Table table);
    // Read, then Install.
    static void Init() { Install(Read()); }

    // The string of the key, or an empty one (no key, no values) when the table does not hold it.
    static const LocalizedString& Get(std::string_view key);

    // Forgets the table (the content check reads the resources again from another folder).
    static void Reset() { strings().clear(); }

private:
    static void Load(const char* resource, Table& into, bool readLanguages);
};

}  // namespace qv

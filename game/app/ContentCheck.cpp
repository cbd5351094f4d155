// The content check: walks every packed resource with the game's member rules and resource paths,
// collecting each fault instead of stopping at the first, then runs the game's own readers as a
// last word, so that the check never passes content the game would refuse.
#include "game/app/ContentCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <unordered_map>

#include "engine/audio/AudioLevels.h"
#include "engine/audio/DecodedAudio.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonValue.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/storage/AssetFiles.h"
#include "engine/ui/FontLibrary.h"
#include "game/app/SilhouetteCheck.h"
#include "game/catalogue/Info.h"
#include "game/catalogue/JsonFields.h"
#include "game/catalogue/LevelInfo.h"
#include "game/core/ResourceError.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/sound/MusicInfo.h"
#include "game/sound/SoundFX.h"
#include "game/sound/SoundLevelRules.h"

namespace qv {

// A fault about a whole file has an empty key and prints in two parts, as in "about.json: missing
// or unreadable". With a key it prints in three, as in "about.json: strings[3]: expected a credit
// line object".
std::string ContentFault::ToString() const {
    return key.empty() ? fmt::format("{}: {}", file, problem) : fmt::format("{}: {}: {}", file, key, problem);
}

namespace {

constexpr const char* kMusicResource = "music";
constexpr const char* kAboutResource = "about";
// Both folder names end in a slash because picture and background names are appended to them
// directly: "Levels/Images/" and "cat" give "Levels/Images/cat", to which the resolver matches an
// extension.
constexpr const char* kImagesFolder = "Levels/Images/";
constexpr const char* kBackgroundsFolder = "Backgrounds/";

// A level skin's selection colour lights the picked pictures up; darker than this it reads as a bruise.
constexpr float kLightHalo = 0.5f;

// Lightness as in HSL: the mean of the brightest and the darkest channel.
float Lightness(const Color& c) { return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 2; }

// The fifteen colour members of a skin object, in the order the skin reader takes them.
constexpr const char* kSkinColors[] = {
    "backgroundColor",
    "imagesColor",
    "images3DColor",
    "selectionColor",
    "windowsBackgroundColor",
    "windowsFrameColor",
    "windowsTextColor",
    "windowsButtonsColor",
    "windowsSelectionColor",
    "windowsButtonsFillColor",
    "windowsButtonsFrameColor",
    "listImagesColor",
    "listItemsColor",
    "listSelectionColor",
    "listFrameColor",
};

// Every effect the game plays by name (resources "Sound/" + name).
constexpr const char* kSoundEffects[] = {
    SoundFX::ButtonTap,    SoundFX::ChainCorrect, SoundFX::ChainWrong,   SoundFX::ImageSelect1,
    SoundFX::ImageSelect2, SoundFX::ImageSelect3, SoundFX::ImageSelect4, SoundFX::ImageSelect5,
    SoundFX::ImageSelect6, SoundFX::Timer,        SoundFX::TimerFinish,  SoundFX::Score,
};

// The separator goes in once `out` holds something, so an empty item at the front would get none.
// The callers here pass non-empty pieces, and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += separator;
        out += item;
    }
    return out;
}

// The placeholders ({0}, {1}) of a text, each once, in number order.
std::set<int> Placeholders(const std::string& text) {
    // Static, so the expression is compiled once and not for each text. It matches braces around
    // digits alone: "{1} of {0}, {1}" gives the set {0, 1}, while "{name}" and "{}" give nothing.
    static const std::regex kPlaceholder(R"(\{(\d+)\})");
    std::set<int> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator();
         ++it)
        found.insert(std::stoi((*it)[1].str()));
    return found;
}

// In the format string "{{" and "}}" stand for literal braces around the number, so the set {0, 1}
// becomes "{0} {1}". The empty set reads "none", which keeps the message clear when one language
// has no placeholders.
std::string PlaceholderList(const std::set<int>& placeholders) {
    if (placeholders.empty()) return "none";
    std::vector<std::string> parts;
    for (int n : placeholders) parts.push_back(fmt::format("{{{}}}", n));
    return Join(parts, " ");
}

// Holds the state of one run: the faults found so far, the language list that the text checks
// compare against, and the names already seen, which serve to find duplicates and to avoid
// repeated work. The checks return nothing to Run; they report through Add and go on, so one bad
// entry does not hide the next.
class Checker {
public:
    // The order matters at both ends. CheckStrings comes first because it fills `languages_`,
    // which each later text check reads. CrossCheckWithReaders comes last because it drops a
    // reader's refusal for a file that already has a fault, and so needs the complete list.
    std::vector<ContentFault> Run() {
        CheckStrings();
        CheckSkins();
        CheckCatalogue();
        CheckMusic();
        CheckSounds();
        CheckFonts();
        CheckAbout();
        CrossCheckWithReaders();
        // A member is not moved on return by itself, hence the explicit move. It leaves `faults_`
        // emptied out, and the other members keep their contents, so a Checker serves for a single
        // run.
        return std::move(faults_);
    }

private:
    void Add(const std::string& file, std::string key, std::string problem) {
        faults_.push_back({file, std::move(key), std::move(problem)});
    }
    // Compares the file name as plain text, so it finds a fault only when Add was given the same
    // spelling. Names from FileOf agree with each other; a name built in another way would defeat
    // the checks that rely on this.
    bool HasFaultIn(const std::string& file) const {
        for (const ContentFault& fault : faults_)
            if (fault.file == file) return true;
        return false;
    }

    // The file a text resource resolves to, relative to the assets root; "<path>.json" when none does.
    static std::string FileOf(const std::string& resource) {
        // The generic form uses forward slashes on every platform, so reports look the same
        // everywhere and names can be compared as text.
        if (auto file = AssetFiles::Resolve(resource, AssetFiles::kTextExtensions))
            return file->lexically_relative(AssetFiles::Root()).generic_string();
        // Gives a missing resource a name to be reported under: "about" becomes "about.json".
        return resource + ".json";
    }

    // The resource parsed as a JSON object, or nothing (and a fault).
    std::optional<JsonDocument> LoadObject(const std::string& resource, const std::string& file) {
        // The three failures are kept apart (no text, text that does not parse, a root that is not
        // an object), and each ends with exactly one fault. Callers therefore just return on an
        // empty result and add nothing.
        std::optional<std::string> text = AssetFiles::LoadText(resource);
        if (!text) {
            Add(file, "", "missing or unreadable");
            return std::nullopt;
        }
        JsonDocument doc = JsonDocument::Parse(*text);
        if (!doc.ok()) {
            Add(file, "", "not valid JSON: " + doc.error().ToString());
            return std::nullopt;
        }
        if (!doc.Root().IsObject()) {
            Add(file, "", "expected a JSON object");
            return std::nullopt;
        }
        return doc;
    }

    // Turns the result of a JsonFields reader into a fault and hands the result back, so a call
    // can stand inside a condition. `error` is taken by reference and read in the body, after the
    // reader in the same argument list has filled it. It is looked at only on failure, so callers
    // may use one ReadError for several members.
    bool Check(bool ok, const std::string& file, const std::string& prefix, const ReadError& error) {
        if (!ok) {
            ReadError at = error.Within(prefix);
            Add(file, at.member, at.problem);
        }
        return ok;
    }

    // A localized text: every language of "languages", and the same placeholders in each.
    void CheckTexts(const std::string& file, const std::string& key, const LocalizedString& text) {
        // Absent and empty texts are gathered apart and reported as one fault each, naming all the
        // languages concerned. When the strings file gave no usable language, `languages_` is
        // empty and only the placeholder comparison below has an effect.
        std::vector<std::string> missing, empty;
        for (const std::string& language : languages_) {
            if (!text.HasValue(language))
                missing.push_back(language);
            else if (text.GetValue(language).empty())
                empty.push_back(language);
        }
        if (!missing.empty()) Add(file, key, "no text in " + Join(missing, ", "));
        if (!empty.empty()) Add(file, key, "empty text in " + Join(empty, ", "));

        // The first entry of the text's values becomes the reference, and the others must have an
        // equal set; order and repetition do not count. If "en" comes first with {0} and {1} and
        // "de" has just {0}, the fault reads "en has {0} {1}, de has {0}". The loop goes over the
        // values themselves, so a language outside `languages_` is compared too.
        std::optional<std::pair<std::string, std::set<int>>> reference;
        std::vector<std::string> differing;
        for (const auto& [language, value] : text.values) {
            std::set<int> placeholders = Placeholders(value);
            if (!reference)
                reference.emplace(language, placeholders);
            else if (placeholders != reference->second)
                differing.push_back(fmt::format("{} has {}", language, PlaceholderList(placeholders)));
        }
        if (!differing.empty())
            Add(file, key,
                fmt::format("placeholders differ between languages: {} has {}, {}", reference->first,
                            PlaceholderList(reference->second), Join(differing, ", ")));
    }

    // Members of a text object that the game skips because they hold no text.
    void AddSkipped(const std::string& file, const std::string& key, const std::vector<std::string>& skipped) {
        // These members do not make the text unusable: the caller still has a LocalizedString and
        // goes on to check it. Each one gets its own fault.
        for (const std::string& member : skipped)
            Add(file, key, "\"" + member + "\" holds no text (an object, array or null) and is skipped");
    }

    // A member holding a localized text object; `required` reports its absence.
    void CheckTextMember(const std::string& file, const std::string& prefix, const JsonValue& object,
                         const char* name, bool required) {
        // Builds the full path of the member, such as "ths[0].t", so that the report points into
        // the nested object and not just at its name.
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (!object.Has(name)) {
            if (required) Add(file, key, "missing");
            return;
        }
        std::string problem;
        std::vector<std::string> skipped;
        // Yields either a text or the reason for refusing it in `problem`. Members that were
        // passed over come back in `skipped` even though the text was accepted, so they are
        // reported separately.
        std::optional<LocalizedString> text = LocalizedString::FromJson(object[name], &problem, &skipped);
        if (!text) {
            Add(file, key, problem);
            return;
        }
        AddSkipped(file, key, skipped);
        CheckTexts(file, key, *text);
    }

    // ---- strings

    void CheckStrings() {
        const std::string file = FileOf(Strings::kStringsResource);
        if (auto doc = LoadObject(Strings::kStringsResource, file)) {
            JsonValue list = (*doc)["languages"];
            if (!list.IsArray() || list.Size() == 0) {
                Add(file, "languages", "expected a non-empty array of language codes");
            } else {
                // A wrong or repeated code is reported and left out while the rest are kept.
                // `languages_` thus holds each usable code once, and no text is later reported
                // twice for the same language.
                for (size_t i = 0; i < list.Size(); ++i) {
                    const std::string code = list[i].AsString();
                    if (!list[i].IsString() || code.empty())
                        Add(file, fmt::format("languages[{}]", i), "expected a language code");
                    else if (std::find(languages_.begin(), languages_.end(), code) != languages_.end())
                        Add(file, fmt::format("languages[{}]", i), "\"" + code + "\" is listed twice");
                    else
                        languages_.push_back(code);
                }
                // Skipped when no usable code was found, because the list then already has its own
                // faults and a missing fallback would add nothing.
                if (!languages_.empty() && std::find(languages_.begin(), languages_.end(),
                                                     Localizing::defaultLanguage()) == languages_.end())
                    Add(file, "languages",
                        "does not list \"" + Localizing::defaultLanguage() + "\", the fallback language");
            }
            // Runs after the language list is complete, since CheckTexts measures each string
            // against it. It runs even when that list is faulty, so the strings still get their
            // remaining checks.
            CheckStringList(*doc, file);
        }
        // The second strings file is held to the languages of the first and shares `stringKeys_`
        // with it, so a key defined in both is reported against this one.
        const std::string gdprFile = FileOf(Strings::kGdprStringsResource);
        if (auto doc = LoadObject(Strings::kGdprStringsResource, gdprFile)) CheckStringList(*doc, gdprFile);
    }

    void CheckStringList(const JsonDocument& doc, const std::string& file) {
        JsonValue list = doc["strings"];
        if (!list.IsArray()) {
            Add(file, "strings", "expected an array");
            return;
        }
        for (size_t i = 0; i < list.Size(); ++i) {
            const std::string at = fmt::format("strings[{}]", i);
            std::string problem;
            std::vector<std::string> skipped;
            std::optional<LocalizedString> item = LocalizedString::FromJson(list[i], &problem, &skipped);
            if (!item) {
                Add(file, at, problem);
                continue;
            }
            // Done before the key test, so skipped members are reported for an item without a key
            // as well; its position then stands in for the name.
            AddSkipped(file, item->key.empty() ? at : item->key, skipped);
            if (item->key.empty()) {
                Add(file, at, "a string without \"key\" is never shown");
                continue;
            }
            // `emplace` leaves an existing entry alone, so on a repeat `first` points to the
            // earlier definition and the message can name its file. The repeated string's texts
            // are not checked.
            auto [first, inserted] = stringKeys_.emplace(item->key, file);
            if (!inserted) {
                Add(file, item->key, "key is used twice (first in " + first->second + ")");
                continue;
            }
            CheckTexts(file, item->key, *item);
        }
    }

    // ---- skins and backgrounds

    void CheckSkins() {
        const std::string file = FileOf(Info::kSkinsResource);
        auto doc = LoadObject(Info::kSkinsResource, file);
        if (!doc) return;
        // The two lists share their rules except for the last argument, which marks level skins.
        // Those must also have a light selection colour and a background, while a special skin may
        // go without a background.
        CheckSkinList(*doc, file, "specialSkins", Info::kMinSpecialSkins, false);
        CheckSkinList(*doc, file, "skins", 1, true);
    }

    void CheckSkinList(const JsonDocument& doc, const std::string& file, const char* name, size_t minimum,
                       bool levelSkins) {
        JsonValue list = doc[name];
        if (!list.IsArray()) {
            Add(file, name, "expected an array of skins");
            return;
        }
        // Too short a list is reported but still walked, so faults in the skins that do exist
        // appear in the same run.
        if (list.Size() < minimum)
            Add(file, name, fmt::format("needs at least {} skins, has {}", minimum, list.Size()));
        for (size_t i = 0; i < list.Size(); ++i) {
            const std::string prefix = fmt::format("{}[{}]", name, i);
            JsonValue skin = list[i];
            if (!skin.IsObject()) {
                Add(file, prefix, "expected a skin object");
                continue;
            }
            // Each colour is judged by itself: one that cannot be read is reported and the loop
            // goes on to the next member. The message below says "fifteen", so it has to change
            // along with the length of `kSkinColors`.
            for (const char* member : kSkinColors) {
                Color color;
                bool present = false;
                ReadError error;
                if (!Check(JsonFields::OptionalColor(skin, member, color, present, error), file, prefix,
                           error))
                    continue;
                // `present` tells an absent colour from one that was read, as both pass Check. For
                // a level skin's selection colour with channels 0.6, 0.3 and 0.2 the lightness is
                // (0.6 + 0.2) / 2 = 0.4, below 0.5, and is reported; exactly 0.5 passes.
                if (!present)
                    Add(file, prefix + "." + member, "missing (every skin sets all fifteen colours)");
                else if (levelSkins && std::string_view(member) == "selectionColor" && Lightness(color) < kLightHalo)
                    Add(file, prefix + "." + member,
                        fmt::format("the selection halo and lines must read as light (lightness {:.2f}, at least {:.2f})",
                                    Lightness(color), kLightHalo));
            }
            std::string background;
            ReadError error;
            if (!Check(JsonFields::OptionalString(skin, "background", background, error), file, prefix,
                       error))
                continue;
            if (background.empty()) {
                if (levelSkins) Add(file, prefix + ".background", "a level skin needs a background");
                continue;
            }
            // Looked up here so that a wrong name is reported at the skin that uses it.
            // CheckBackground reports under the background's own file and visits each name once,
            // so it could not point to every skin concerned.
            if (!AssetFiles::Resolve(kBackgroundsFolder + background, AssetFiles::kTextExtensions)) {
                Add(file, prefix + ".background",
                    fmt::format("no background \"{}{}\"", kBackgroundsFolder, background));
                continue;
            }
            CheckBackground(background);
        }
    }

    // A background object as the level scene builds it: a bottom piece and parallax layers of shapes.
    void CheckBackground(const std::string& name) {
        // Several skins may use one background. The set lets the first of them through and ends
        // later calls here, so its faults are listed once.
        if (!checkedBackgrounds_.insert(name).second) return;
        const std::string resource = kBackgroundsFolder + name;
        const std::string file = FileOf(resource);
        auto doc = LoadObject(resource, file);
        if (!doc) return;
        // A bad bottom piece does not end the check; the layers are looked at in any case.
        if (!(*doc)["bottom"].IsObject())
            Add(file, "bottom", "expected the bottom piece");
        else
            CheckShapes(file, "bottom", (*doc)["bottom"]);
        JsonValue layers = (*doc)["layers"];
        if (!layers.IsArray() || layers.Size() == 0) {
            Add(file, "layers", "expected a non-empty array of layers");
            return;
        }
        for (size_t i = 0; i < layers.Size(); ++i) CheckShapes(file, fmt::format("layers[{}]", i), layers[i]);
    }

    void CheckShapes(const std::string& file, const std::string& prefix, const JsonValue& piece) {
        JsonValue shapes = piece["shapes"];
        if (!shapes.IsArray()) {
            Add(file, prefix + ".shapes", "expected an array of shapes");
            return;
        }
        for (size_t i = 0; i < shapes.Size(); ++i) {
            const std::string at = fmt::format("{}.shapes[{}]", prefix, i);
            JsonValue shape = shapes[i];
            // The string test comes first, so the colour parser only gets real text. A bad colour
            // does not stop the geometry checks below.
            if (!shape["color"].IsString() || !Color::FromHexText(shape["color"].AsString()))
                Add(file, at + ".color", "expected a colour of six hexadecimal digits");
            const std::string type = shape["type"].AsString();
            if (type == "polygon") {
                JsonValue points = shape["points"];
                // The loop ends at the first value that is not a number, and it does not start
                // when `points` is no array.
                bool numbers = points.IsArray();
                for (size_t p = 0; numbers && p < points.Size(); ++p) numbers = points[p].IsNumber();
                // The points are a flat list x0, y0, x1, y1 and so on, so three points take 6
                // numbers. With 8 numbers there are four points and the shape passes; 7 numbers
                // leave an x without its y and are reported.
                if (!numbers || points.Size() < 6 || points.Size() % 2 != 0)
                    Add(file, at + ".points", "expected x, y pairs of at least three points");
            } else if (type == "circle") {
                if (!shape["x"].IsNumber() || !shape["y"].IsNumber() || !shape["r"].IsNumber() ||
                    shape["r"].AsDouble() <= 0)
                    Add(file, at, "a circle needs numbers x, y and r above 0");
            } else {
                Add(file, at + ".type", "expected \"polygon\" or \"circle\", not \"" + type + "\"");
            }
        }
    }

    // ---- catalogue and levels

    void CheckCatalogue() {
        const std::string file = FileOf(Info::kLevelsResource);
        auto doc = LoadObject(Info::kLevelsResource, file);
        if (!doc) return;
        // Themes first: the levels name them.
        std::set<std::string> themeIds;
        JsonValue ths = (*doc)["ths"];
        // A broken theme list does not end the check. `themeIds` then stays empty, and each level
        // that names a theme is reported as well, so a fault here can bring many others that
        // vanish once it is mended.
        if (!ths.IsArray()) {
            Add(file, "ths", "expected an array of themes");
        } else {
            for (size_t t = 0; t < ths.Size(); ++t) {
                const std::string prefix = fmt::format("ths[{}]", t);
                JsonValue theme = ths[t];
                if (!theme.IsObject()) {
                    Add(file, prefix, "expected a theme object");
                    continue;
                }
                std::string id;
                Color color;
                ReadError error;
                // An id enters `themeIds` as soon as it is read and not empty, even if the theme's
                // colour or title is faulty. Levels that name such a theme get no further fault.
                if (Check(JsonFields::RequiredString(theme, "id", id, error), file, prefix, error)) {
                    if (id.empty())
                        Add(file, prefix + ".id", "empty");
                    else if (!themeIds.insert(id).second)
                        Add(file, prefix + ".id", "theme id \"" + id + "\" is used twice");
                }
                Check(JsonFields::RequiredColor(theme, "c", color, error), file, prefix, error);
                CheckTextMember(file, prefix, theme, "t", true);
            }
        }

        JsonValue eps = (*doc)["eps"];
        if (!eps.IsArray()) {
            Add(file, "eps", "expected an array of episodes");
            return;
        }
        if (eps.Size() < 2) Add(file, "eps", "needs the easy and the hard episode");
        // Declared outside the episode loop because level ids must be unique over the whole
        // catalogue and not just within one episode.
        std::map<std::string, std::string> levelIds;  // id → where it was first seen
        for (size_t e = 0; e < eps.Size(); ++e) {
            const std::string prefix = fmt::format("eps[{}]", e);
            JsonValue episode = eps[e];
            if (!episode.IsObject()) {
                Add(file, prefix, "expected an episode object");
                continue;
            }
            std::string id, path;
            ReadError error;
            Check(JsonFields::RequiredString(episode, "id", id, error), file, prefix, error);
            Check(JsonFields::RequiredString(episode, "p", path, error), file, prefix, error);
            CheckTextMember(file, prefix, episode, "t", true);
            // An episode without levels is reported and passed over; the other episodes are still
            // walked.
            JsonValue lvs = episode["lvs"];
            if (!lvs.IsArray() || lvs.Size() == 0) {
                Add(file, prefix + ".lvs", "expected a non-empty array of levels");
                continue;
            }
            for (size_t l = 0; l < lvs.Size(); ++l)
                CheckLevelEntry(file, fmt::format("{}.lvs[{}]", prefix, l), lvs[l], path, themeIds, levelIds);
        }
    }

    // Checks one level's entry in the catalogue and then opens its description file. A bad id,
    // theme or title does not stop the rest; only a missing object or an unusable path does,
    // because without a path there is no file to open.
    void CheckLevelEntry(const std::string& file, const std::string& prefix, const JsonValue& entry,
                         const std::string& episodePath, const std::set<std::string>& themeIds,
                         std::map<std::string, std::string>& levelIds) {
        if (!entry.IsObject()) {
            Add(file, prefix, "expected a level object");
            return;
        }
        std::string id, theme, path;
        ReadError error;
        if (Check(JsonFields::RequiredString(entry, "id", id, error), file, prefix, error)) {
            if (id.empty()) {
                Add(file, prefix + ".id", "empty");
            } else {
                // Stores the place of the first use for the message. If "eps[0].lvs[2]" and
                // "eps[1].lvs[0]" have the same id, the fault stands at the second and names the
                // first.
                auto [first, inserted] = levelIds.emplace(id, prefix);
                if (!inserted)
                    Add(file, prefix + ".id",
                        fmt::format("level id \"{}\" is used twice (first at {})", id, first->second));
            }
        }
        // The theme is optional: an absent or empty one passes. A name must match an id gathered
        // from "ths", which is why the themes are read before the episodes.
        if (Check(JsonFields::OptionalString(entry, "th", theme, error), file, prefix, error) &&
            !theme.empty() && !themeIds.count(theme))
            Add(file, prefix + ".th", fmt::format("level \"{}\": no theme has the id \"{}\"", id, theme));
        CheckTextMember(file, prefix, entry, "t", true);
        if (!Check(JsonFields::RequiredString(entry, "p", path, error), file, prefix, error)) return;
        if (path.empty()) {
            Add(file, prefix + ".p", "empty");
            return;
        }
        // The resource name starts with the episode's path, so without one no level file can be
        // looked up.
        if (episodePath.empty()) return;
        CheckLevelFile(episodePath + "/" + path);
    }

    // A level description file: 5 to 7 picture objects read by the picture reader's member rules.
    void CheckLevelFile(const std::string& resource) {
        const std::string file = FileOf(resource);
        // Loads and parses by itself instead of calling LoadObject, because the raw text is needed
        // again at the end, where LevelInfo::Parse reads it.
        std::optional<std::string> text = AssetFiles::LoadText(resource);
        if (!text) {
            Add(file, "", "missing or unreadable level file");
            return;
        }
        JsonDocument doc = JsonDocument::Parse(*text);
        if (!doc.ok()) {
            Add(file, "", "not valid JSON: " + doc.error().ToString());
            return;
        }
        JsonValue images = doc["ims"];
        if (!doc.Root().IsObject() || !images.IsArray()) {
            Add(file, "ims", "expected an array of pictures");
            return;
        }
        // A wrong number of pictures is reported and the pictures are still checked. The message
        // spells out 5, 6 and 7, so it must change together with the two constants.
        if (images.Size() < static_cast<size_t>(LevelInfo::kMinImages) ||
            images.Size() > static_cast<size_t>(LevelInfo::kMaxImages))
            Add(file, "ims", fmt::format("has {} pictures; a level has 5, 6 or 7", images.Size()));
        // Collects only the pictures that have a sprite file. Colour pictures and unresolved names
        // are left out, so an index in this list can differ from the one in "ims"; the key kept
        // with each entry holds the original position for the report.
        std::vector<SilhouetteCheck::Picture> sprites;
        for (size_t i = 0; i < images.Size(); ++i) {
            const std::string key = fmt::format("ims[{}]", i);
            if (auto sprite = CheckPicture(file, key, images[i])) sprites.push_back({key, *sprite});
        }
        for (const SilhouetteCheck::Fault& fault : silhouettes_.CheckLevel(sprites)) Add(file, fault.key, fault.problem);
        // The game's reader comes last and only on a file with no fault so far, so its refusal
        // does not repeat what was already said. A picture that fails to decode is filed under its
        // own name and therefore does not hold the reader back.
        if (!HasFaultIn(file)) {
            ReadError error;
            if (!LevelInfo::Parse(*text, error)) Add(file, error.member, error.problem);
        }
    }

    // Checks one picture object; returns the file of a sprite picture that exists.
    std::optional<std::filesystem::path> CheckPicture(const std::string& file, const std::string& prefix,
                                                      const JsonValue& picture) {
        if (!picture.IsObject()) {
            Add(file, prefix, "expected a picture object");
            return std::nullopt;
        }
        std::string kind, path, flip;
        ReadError error;
        Check(JsonFields::OptionalString(picture, "k", kind, error), file, prefix, error);
        // The result is kept for later and not acted on at once, because a colour picture returns
        // below without needing a path.
        const bool pathOk = Check(JsonFields::OptionalString(picture, "p", path, error), file, prefix, error);
        if (Check(JsonFields::OptionalString(picture, "f", flip, error), file, prefix, error) &&
            !flip.empty() && flip != "h" && flip != "v")
            Add(file, prefix + ".f",
                "\"" + flip + "\" is neither \"h\" nor \"v\": the picture stays unflipped");
        for (const char* member : {"s", "fs", "minA", "maxA"}) {
            float value = 0;
            bool present = false;
            if (!Check(JsonFields::OptionalFloat(picture, member, value, present, error), file, prefix,
                       error))
                continue;
            // The first letter picks out "s" and "fs"; "minA" and "maxA" start with "m" and may be
            // zero or negative. `present` is needed because `value` starts at 0: without it a
            // picture that simply leaves out its scale would be reported.
            if (present && (member[0] == 's' || member[0] == 'f') && value <= 0)
                Add(file, prefix + "." + member, "a scale above 0 is needed to see the picture");
        }
        Color color;
        bool colorize = false;
        const bool colorOk =
            Check(JsonFields::OptionalColor(picture, "c", color, colorize, error), file, prefix, error);
        // A colour picture must have "c" but no sprite, so it returns nothing for the silhouette
        // check. `colorOk` prevents a second fault when the colour is there but malformed and was
        // reported above.
        if (kind == "c") {
            if (colorOk && !colorize) Add(file, prefix + ".c", "a colour picture needs its colour");
            return std::nullopt;
        }
        if (!pathOk) return std::nullopt;
        if (path.empty()) {
            Add(file, prefix + ".p", "a sprite picture needs a sprite name");
            return std::nullopt;
        }
        auto sprite = AssetFiles::Resolve(kImagesFolder + path, AssetFiles::kSpriteExtensions);
        if (!sprite)
            Add(file, prefix + ".p",
                fmt::format("no picture \"{}{}\" (.svg, .png or .jpg)", kImagesFolder, path));
        else if (checkedPictures_.insert(*sprite).second && !PictureDecodes(*sprite))
            Add(RelativeName(*sprite), "", "the picture does not decode");
        // Returned for a file that was already checked for another level, and for one that did not
        // decode; the set above limits the decoding, not what the silhouette check receives.
        return sprite;
    }

    static std::string RelativeName(const std::filesystem::path& file) {
        return file.lexically_relative(AssetFiles::Root()).generic_string();
    }

    // Decoded as the game decodes it, at its own size (held to the raster cap).
    static bool PictureDecodes(const std::filesystem::path& file) {
        // Three things must hold: the file can be read, the decoder returns a sprite, and its
        // region has a width and height above 0. A picture of no size counts as not decoded.
        const std::optional<std::string> bytes = AssetFiles::ReadFile(file);
        if (!bytes) return false;
        const std::shared_ptr<const Sprite> decoded = Sprites::FromBytes(*bytes, file.string());
        return decoded && decoded->region.width > 0 && decoded->region.height > 0;
    }

    // ---- music, sounds, credits

    void CheckMusic() {
        const std::string file = FileOf(kMusicResource);
        auto doc = LoadObject(kMusicResource, file);
        if (!doc) return;
        JsonValue tracks = (*doc)["music"];
        if (!tracks.IsArray() || tracks.Size() == 0) {
            Add(file, "music", "expected a non-empty array of tracks");
            return;
        }
        for (size_t i = 0; i < tracks.Size(); ++i) {
            const std::string prefix = fmt::format("music[{}]", i);
            JsonValue track = tracks[i];
            if (!track.IsObject()) {
                Add(file, prefix, "expected a track object");
                continue;
            }
            const std::string name = track["name"].AsString();
            if (!track["name"].IsString() || name.empty())
                Add(file, prefix + ".name", "expected the track's resource name");
            else if (auto audio = AssetFiles::Resolve("Music/" + name, AssetFiles::kAudioExtensions))
                CheckAudio(*audio, [](const AudioLevels& levels, const DecodedAudio& decoded) {
                    // Music is also judged by its channel count, which the measured levels are not
                    // asked for here; the effects are judged by the levels alone.
                    return SoundLevelRules::MusicProblems(levels, decoded.channels);
                });
            else
                Add(file, prefix + ".name", "no track \"Music/" + name + "\" (.ogg or .wav)");
            // Reached whether or not the track's name and audio were in order, so a missing title
            // shows up in the same run.
            CheckTextMember(file, prefix, track, "title", true);
        }
    }

    void CheckSounds() {
        // The effects have no list file of their own, so the names come from the table in the
        // code; a new effect is checked once it is added there. A missing one is reported with
        // ".ogg", though ".wav" is accepted as well.
        for (const char* name : kSoundEffects)
            if (auto audio = AssetFiles::Resolve(std::string("Sound/") + name, AssetFiles::kAudioExtensions))
                CheckAudio(*audio, [](const AudioLevels& levels, const DecodedAudio&) {
                    return SoundLevelRules::EffectProblems(levels);
                });
            else
                Add(fmt::format("Sound/{}.ogg", name), "", "missing sound effect (.ogg or .wav)");
    }

    // The fonts every text is drawn with: found and opened by the font library.
    void CheckFonts() {
        // Finding and opening are separate steps so that an absent font and a damaged one give
        // different faults. The faces are listed by hand, so a new one has to be added here to be
        // checked.
        for (FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Devanagari, FontFace::DevanagariBold}) {
            const std::string name = FontLibrary::FileName(face);
            if (!FontLibrary::Locate(face))
                Add(name, "", "font not found in " + FontLibrary::FontsDirectory().string());
            else if (!FontLibrary::Get(face, 24))
                Add(name, "", "the font does not open");
        }
    }

    // Decodes a sound file and reports each rule it breaks, under the file's own name.
    using AudioRules =
        std::function<std::vector<std::string>(const AudioLevels&, const DecodedAudio&)>;
    // Shared by music and effects, which differ only in the rules passed in. Faults go under the
    // audio file's name and not under the list that mentions it, so they do not count as faults of
    // the music list.
    void CheckAudio(const std::filesystem::path& path, const AudioRules& rules) {
        const std::string file = path.lexically_relative(AssetFiles::Root()).generic_string();
        const std::optional<std::string> bytes = AssetFiles::ReadFile(path);
        // This text stands when the file gives no bytes, since Decode is then not called.
        std::string error = "cannot be read";
        std::optional<DecodedAudio> decoded;
        if (bytes)
            decoded = DecodedAudio::Decode(
                std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), error);
        if (!decoded) {
            Add(file, "", error);
            return;
        }
        // The vector returned by `rules` lives until the loop ends, so its strings can be moved
        // out of it.
        for (std::string& problem : rules(AudioLevels::Measure(*decoded), *decoded))
            Add(file, "", std::move(problem));
    }

    // CrossCheckWithReaders runs no reader on the credits, so the rules here are the only ones
    // this check applies to them. "type" may be absent but must be a string when given; "value" is
    // required and must have a text in each language.
    void CheckAbout() {
        const std::string file = FileOf(kAboutResource);
        auto doc = LoadObject(kAboutResource, file);
        if (!doc) return;
        JsonValue lines = (*doc)["strings"];
        if (!lines.IsArray() || lines.Size() == 0) {
            Add(file, "strings", "expected a non-empty array of credit lines");
            return;
        }
        for (size_t i = 0; i < lines.Size(); ++i) {
            const std::string prefix = fmt::format("strings[{}]", i);
            JsonValue line = lines[i];
            if (!line.IsObject()) {
                Add(file, prefix, "expected a credit line object");
                continue;
            }
            if (line.Has("type") && !line["type"].IsString())
                Add(file, prefix + ".type", "expected a string");
            CheckTextMember(file, prefix, line, "value", true);
        }
    }

    // ---- the game's readers

    // Runs the start-up readers on the same files. A refusal in a file the walk found clean means
    // the walk misses a rule; it is reported rather than hidden.
    void CrossCheckWithReaders() {
        // Wraps each reader by itself, so a refusal by one does not keep the next from running.
        // Only ResourceError is turned into a fault; another exception would leave the check.
        auto run = [this](const std::function<void()>& read) {
            try {
                read();
            } catch (const ResourceError& e) {
                // Goes through FileOf so that the name is spelled as in the walk, which the
                // comparison on the next line depends on.
                const std::string file = FileOf(e.resource());
                if (!HasFaultIn(file)) Add(file, e.member(), e.what());
            }
        };
        // The readers work on state shared by the whole program, not on this object. The language
        // list is emptied before they start, and the strings, languages and catalogue are cleared
        // again afterwards, so that a caller does not go on with content loaded for the check.
        Localizing::availableLanguages().clear();
        run([] { Strings::Init(); });
        run([] { Info::Init(); });
        run([] {
            if (auto text = AssetFiles::LoadText(kMusicResource)) MusicInfo::ReadList(*text, kMusicResource);
        });
        Strings::Reset();
        Localizing::availableLanguages().clear();
        Info::Reset();
    }

    // Kept in the order found, which is also the order Main prints them in.
    std::vector<ContentFault> faults_;
    std::set<std::filesystem::path> checkedPictures_;  // a picture several levels use is decoded (and reported) once
    // Filled by CheckStrings in the order of the file, without empty or repeated codes, and not
    // changed afterwards.
    std::vector<std::string> languages_;
    std::unordered_map<std::string, std::string> stringKeys_;  // key → file of its first definition
    std::set<std::string> checkedBackgrounds_;
    // One instance serves all the levels of a run.
    SilhouetteCheck silhouettes_;
};

}  // namespace

// Uses a fresh Checker each time, so nothing is carried over between runs. The assets folder has
// to be located beforehand, as Main does.
std::vector<ContentFault> ContentCheck::Run() {
    return Checker().Run();
}

// Returns 0 when there are no faults, 1 when there are some and 2 when no assets folder was found.
// Fault lines go to `out` and the summary to `err`, so a script can collect the list without the
// closing line.
int ContentCheck::Main(const std::optional<std::filesystem::path>& assetsDir, std::ostream& out,
                       std::ostream& err) {
    // Must come before Run, because the checks look up their resources through AssetFiles and name
    // files relative to its root.
    if (!AssetFiles::Locate(assetsDir)) {
        err << "content check: no assets folder at " << AssetFiles::Root().string() << "\n";
        return 2;
    }
    const std::vector<ContentFault> faults = Run();
    for (const ContentFault& fault : faults) out << fault.ToString() << "\n";
    // Flushed before the summary is written, so that the fault lines come first when both streams
    // end up in the same terminal or log.
    out.flush();
    if (faults.empty()) {
        err << "content check: no faults in " << AssetFiles::Root().string() << "\n";
        return 0;
    }
    err << "content check: " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in "
        << AssetFiles::Root().string() << "\n";
    return 1;
}

}  // namespace qv

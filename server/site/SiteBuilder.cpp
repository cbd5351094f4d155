// Gathering the site's files: daily index and bundles, remote configuration, games catalogue.
#include "server/site/SiteBuilder.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/BundleCache.h"
#include "server/site/BundleWriter.h"
#include "server/site/DailySources.h"
#include "server/site/JsonCopy.h"
#include "server/site/SourceFiles.h"

namespace qv::site {
namespace {

namespace fs = std::filesystem;

// Assembles the published tree as a map from relative path to bytes, and puts such a map on disk.
// Build runs the daily sources, the remote configuration and the games catalogue against one
// problem list, so a single run shows the faults of all three, and it empties the map if there are
// any. Write prepares a complete folder beside the target and swaps it in by renaming, so the two
// steps share nothing but the map.
const char* const kConfigSource = "site/config/android.json";
const char* const kGamesSource = "site/orbelgames/orbelgamesandroid.json";
const char* const kGamesPictures = "site/orbelgames/pictures";
const char* const kGamesPages = "site/orbelgames/pages";

// The three interstitial intervals, whole seconds, none negative.
std::optional<std::string> RemoteConfig(const fs::path& root, SourceProblems& problems) {
    auto doc = SourceFiles::ReadObject(root, kConfigSource, problems);
    if (!doc) return std::nullopt;
    bool ok = true;
    for (const char* name : {"interstitialFirstInterval", "interstitialStartInterval", "interstitialRegularInterval"}) {
        const JsonValue value = (*doc)[name];
        // The last test refuses fractions, as 30.5 equals no integer. The comma puts the
        // assignment under the same condition as the report.
        if (!value.IsNumber() || value.AsDouble(-1) < 0 || value.AsDouble() != value.AsInt64())
            problems.Add(kConfigSource, name, "must be a whole number of seconds, 0 or more"), ok = false;
    }
    if (!ok) return std::nullopt;
    JsonWriter out;
    // The whole object is copied, so members other than the three intervals pass through
    // unchecked.
    CopyJson(out, doc->Root());
    return out.Take() + "\n";
}

// The static pages of the maker's games (their store pages on this site, the home and privacy
// pages): every file below the pages folder, at the same place below the catalogue's folder.
void GamesPages(const SiteOptions& options, std::map<std::string, std::string>& files, SourceProblems& problems) {
    const fs::path folder = options.contentDir / kGamesPages;
    std::error_code error;
    // The pages are optional: without the folder nothing is added and no problem is recorded.
    if (!fs::is_directory(folder, error)) return;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const fs::path relative = fs::relative(it->path(), folder, error);
        bool valid = !error;
        // Each part is tested by itself, because a separator is not part of a name: "a/b.html" is
        // tested as "a" and "b.html".
        for (const fs::path& part : relative) valid = valid && BundleCache::IsValidName(part.string());
        if (!valid) {
            problems.Add(kGamesPages, relative.string(), "is not made of plain file names");
            continue;
        }
        // The generic form uses forward slashes on any platform, which the link check in
        // GamesCatalogue relies on when it looks a page up by this key.
        if (auto bytes = SourceFiles::Read(it->path()))
            files[std::string(SiteBuilder::kGamesFolder) + "pages/" + relative.generic_string()] =
                std::move(*bytes);
    }
}

// The games catalogue, whose picture addresses are written relative to the pictures folder and
// whose links relative to the catalogue's folder in the source; both become full addresses here.
bool GamesCatalogue(const SiteOptions& options, std::map<std::string, std::string>& files, SourceProblems& problems) {
    auto doc = SourceFiles::ReadObject(options.contentDir, kGamesSource, problems);
    if (!doc) return false;
    // Has to run before the links are examined, since a relative link is accepted only if its page
    // is already in the map.
    GamesPages(options, files, problems);
    bool ok = true;
    // Faults do not stop the walk, so one run reports them for all games; the written text is
    // thrown away at the end if there was one.
    auto fault = [&](const std::string& key, const std::string& problem) {
        problems.Add(kGamesSource, key, problem);
        ok = false;
    };
    if (!(*doc)["revision"].IsNumber()) fault("revision", "must be an integer");
    const JsonValue games = (*doc)["games"];
    if (!games.IsArray() || games.Size() == 0) fault("games", "must be a non-empty list");
    // Plain concatenation, so the public address must end with a slash.
    const std::string base = options.publicUrl + SiteBuilder::kGamesPicturesPath;
    JsonWriter out;
    // The root is written anew with these two members; others in the source are not carried over.
    out.BeginObject().Key("revision").Int((*doc)["revision"].AsInt64()).Key("games").BeginArray();
    for (std::size_t i = 0; i < games.Size(); ++i) {
        const JsonValue game = games[i];
        const std::string key = fmt::format("games[{}]", i);
        if (!game["id"].IsString() || game["id"].AsString().empty()) fault(key + ".id", "is missing");
        out.BeginObject();
        for (const JsonMember& member : game.Members()) {
            out.Key(member.key);
            const std::string name(member.key);
            // A "link" that is not an object falls through to the plain copy below.
            if (name == "link" && member.value.IsObject()) {
                // A store link below the catalogue's folder (a page of this site) becomes a full
                // address; a full address stays as it is.
                out.BeginObject();
                for (const JsonMember& link : member.value.Members()) {
                    const std::string target = link.value.AsString();
                    const bool full = target.starts_with("http://") || target.starts_with("https://");
                    if (!full && !files.count(std::string(SiteBuilder::kGamesFolder) + target))
                        fault(fmt::format("{}.link.{}", key, link.key), fmt::format("no page \"{}\" in {}", target, kGamesPages));
                    out.Key(link.key).String(full ? target
                                                  : options.publicUrl + SiteBuilder::kGamesFolder + target);
                }
                out.EndObject();
                continue;
            }
            if (name != "image" && name != "icon" && name != "promo") {
                CopyJson(out, member.value);
                continue;
            }
            const JsonValue url = member.value["url"];
            if (!url.IsObject() || !member.value["width"].IsNumber() || !member.value["height"].IsNumber()) {
                fault(key + "." + name, "must have \"url\" (a picture per language), \"width\" and \"height\"");
                // The key is left without a value here, which is harmless because the fault keeps
                // this text from being used.
                continue;
            }
            // Only "url", "width" and "height" are written for a picture; further members are
            // dropped.
            out.BeginObject().Key("url").BeginObject();
            for (const JsonMember& picture : url.Members()) {
                const std::string file = picture.value.AsString();
                // The name is tested first, so the disk is asked only about plain names inside the
                // pictures folder.
                if (!BundleCache::IsValidName(file) || !fs::is_regular_file(options.contentDir / kGamesPictures / file))
                    fault(fmt::format("{}.{}.url.{}", key, name, picture.key),
                          fmt::format("no picture \"{}\" in {}", file, kGamesPictures));
                out.Key(picture.key).String(base + file);
            }
            out.EndObject();
            out.Key("width").Int(member.value["width"].AsInt()).Key("height").Int(member.value["height"].AsInt());
            out.EndObject();
        }
        out.EndObject();
    }
    out.EndArray().EndObject();
    if (!ok) return false;
    files[SiteBuilder::kGamesPath] = out.Take() + "\n";
    std::error_code error;
    // Publishes the folder's pictures whether or not the catalogue mentions them. Names that fail
    // the check are passed over, and no catalogue entry can refer to them, as the test above
    // refuses such names.
    for (const auto& entry : fs::directory_iterator(options.contentDir / kGamesPictures, error)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (!BundleCache::IsValidName(name)) continue;
        if (auto bytes = SourceFiles::Read(entry.path()))
            files[SiteBuilder::kGamesPicturesPath + name] = std::move(*bytes);
    }
    return true;
}

}  // namespace

std::map<std::string, std::string> SiteBuilder::Build(const SiteOptions& options, SourceProblems& problems) {
    std::map<std::string, std::string> files;
    DailyContent daily = DailySources::Read(options.contentDir, problems);
    // The daily content is complete only without problems, so nothing is derived from it
    // otherwise. The list should be empty when Build is called, or the daily files are left out.
    if (problems.empty()) {
        files[kIndexPath] = daily.schedule.IndexFor(options.date);
        // Stored at the root of the tree, where Write later looks for it to recognise an earlier
        // site.
        files[DailySchedule::kFileName] = daily.schedule.ToJson();
        for (const DailyBundle& bundle : daily.bundles) {
            std::string error;
            auto bytes = BundleWriter::Write(bundle.entries, error);
            if (!bytes) problems.Add("daily/levels.json", bundle.name, "cannot build the bundle: " + error);
            else files[kBundlesPath + bundle.name] = std::move(*bytes);
        }
    }
    if (auto config = RemoteConfig(options.contentDir, problems)) files[kConfigPath] = std::move(*config);
    GamesCatalogue(options, files, problems);
    // All or nothing: a partly built map never reaches the caller.
    if (!problems.empty()) files.clear();
    return files;
}

std::string SiteBuilder::Write(const std::map<std::string, std::string>& files, const fs::path& out) {
    std::error_code error;
    // Made absolute so that a bare name such as "site" has a parent folder, in which the two
    // sibling folders below are placed.
    const fs::path target = fs::absolute(out, error);
    if (error) return "cannot resolve " + out.string() + ": " + error.message();
    if (fs::exists(target, error)) {
        if (!fs::is_directory(target, error)) return target.string() + " exists and is not a folder";
        const bool earlierSite = fs::exists(target / DailySchedule::kFileName, error);
        if (!earlierSite && !fs::is_empty(target, error))
            return target.string() + " is neither empty nor a published site; not replacing it";
    }
    const std::string name = target.filename().string();
    // Beside the target, so the renames stay within one parent folder. The process id keeps runs
    // apart: "/srv/site" in process 4711 gives "/srv/.site.tmp.4711".
    const fs::path temporary = target.parent_path() / fmt::format(".{}.tmp.{}", name, ::getpid());
    const fs::path previous = target.parent_path() / fmt::format(".{}.old.{}", name, ::getpid());
    // Clears what an earlier process with the same id may have left, so no stale file gets into
    // the new site.
    fs::remove_all(temporary, error);
    fs::create_directories(temporary, error);
    if (error) return "cannot create " + temporary.string() + ": " + error.message();
    for (const auto& [relative, bytes] : files) {
        const fs::path file = temporary / relative;
        fs::create_directories(file.parent_path(), error);
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test below, so that a failure while flushing the last bytes is noticed
        // too.
        stream.close();
        if (error || !stream) {
            fs::remove_all(temporary, error);
            return "cannot write " + relative;
        }
    }
    // Moved aside first, because a folder cannot be renamed onto one that has contents.
    if (fs::exists(target)) {
        fs::rename(target, previous, error);
        if (error) {
            fs::remove_all(temporary);
            return "cannot move the earlier site aside: " + error.message();
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        // A separate code keeps the reason of the failed rename for the message. If there was no
        // earlier site, moving it back simply fails and is ignored.
        std::error_code ignored;
        fs::rename(previous, target, ignored);
        fs::remove_all(temporary, ignored);
        return "cannot move the new site into place: " + error.message();
    }
    // The new site is in place by now, so a failure to delete the old one is not reported.
    fs::remove_all(previous, error);
    return {};
}

}  // namespace qv::site

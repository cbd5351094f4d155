// The publishing tool: a clean fixture gives a complete, deterministic site whose bundles and
// index the game's own readers accept; each fault in the sources is named "file: key: problem"
// and stops the build; writing replaces only an earlier site, never half-way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/json/JsonDocument.h"
#include "engine/net/BundleArchive.h"
#include "game/catalogue/LevelIdInfo.h"
#include "game/catalogue/LevelInfo.h"
#include "tests/support/SiteFixture.h"
#include "server/site/DailySchedule.h"
#include "server/site/SiteBuilder.h"
#include "server/site/UtcDate.h"

namespace qv::test {
namespace {

using site::SiteBuilder;
using site::SourceProblems;
using site::UtcDate;

// The text must be a real date, as the result of Parse is dereferenced unchecked. Texts that may
// be invalid go to UtcDate::Parse directly.
std::chrono::year_month_day Day(const char* text) { return *UtcDate::Parse(text); }

// Returns the site in memory as a map from relative path to file contents. When the sources have
// faults they are added to problems and the map is empty, so the tests look at problems before
// they use a path. The address passed here is put in front of site paths in the games catalogue.
std::map<std::string, std::string> Build(const SiteFixture& fixture, const char* date, SourceProblems& problems) {
    return SiteBuilder::Build({fixture.root(), Day(date), "http://cdn.test/"}, problems);
}

// Opened as binary so that the bytes arrive unchanged for comparison. A file that cannot be opened
// reads as an empty string, so a missing file shows up as a difference in contents.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PublishTest, ACleanSourceGivesTheWholeSiteInTheGamesFormats) {
    SiteFixture fixture;
    SourceProblems problems;
    auto files = Build(fixture, "2026-12-01", problems);
    ASSERT_TRUE(problems.empty()) << problems.Format();
    // b3 is expected although its level comes out a day after this build. The site holds the
    // bundles of later levels too, and the schedule decides from which day they count as
    // published.
    for (const char* path : {SiteBuilder::kIndexPath, SiteBuilder::kConfigPath, SiteBuilder::kGamesPath,
                             "schedule.json", "gamesdata/quorvel/levels/android/b1",
                             "gamesdata/quorvel/levels/android/b3", "gamesdata/orbelgames/pictures/icon.png"})
        EXPECT_TRUE(files.contains(path)) << path;

    // Every bundle opens with the game's reader: the level text and each sprite by its picture name.
    const std::string& b1 = files.at("gamesdata/quorvel/levels/android/b1");
    BundleArchive bundle = BundleArchive::Open({reinterpret_cast<const std::uint8_t*>(b1.data()), b1.size()},
                                               {LevelInfo::kBundleEntry});
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    ReadError error;
    auto level = LevelInfo::Parse(bundle.Text(LevelInfo::kBundleEntry).value_or(""), error);
    ASSERT_TRUE(level) << error.ToString();
    // Looks up each sprite under the very path the level text uses, so a mismatch between the name
    // in the level and the name in the bundle is caught.
    for (const ImageInfo& image : level->images) EXPECT_TRUE(bundle.FindSprite(image.path)) << image.path;
    EXPECT_EQ(bundle.EntryNames().size(), 6u) << "level and five sprites";
    const std::string& b2 = files.at("gamesdata/quorvel/levels/android/b2");
    EXPECT_EQ(BundleArchive::Open({reinterpret_cast<const std::uint8_t*>(b2.data()), b2.size()}).EntryNames(),
              std::vector<std::string>{"level"})
        << "colour pictures need no sprite";

    // The games catalogue names its pictures by full address on the public site.
    JsonDocument games = JsonDocument::Parse(files.at(SiteBuilder::kGamesPath));
    EXPECT_EQ(games["games"][0]["icon"]["url"]["en"].AsString(), "http://cdn.test/gamesdata/orbelgames/pictures/icon.png");
    EXPECT_EQ(games["revision"].AsInt(), 3);
    // Its links to pages of the site become full addresses too; a full address stays as it is.
    EXPECT_EQ(games["games"][0]["link"]["en"].AsString(), "http://cdn.test/gamesdata/orbelgames/pages/quorvel/en.html");
    EXPECT_EQ(games["games"][0]["link"]["ru"].AsString(), "https://store.test/quorvel");
    // The page has to be published under the path that the rewritten link above names, with its
    // contents unchanged.
    EXPECT_EQ(files.at("gamesdata/orbelgames/pages/quorvel/en.html"), "<!doctype html><title>Quorvel</title>");
}

// The same sources are built for three dates. d1 and d2 appear on 2026-12-01, d3 has joined the
// easy list by June 2027, and the earlier levels are still listed then.
TEST(PublishTest, TheIndexListsWhatIsPublishedByTheDateAsAPlainObject) {
    SiteFixture fixture;
    struct Case {
        const char* date;
        std::vector<std::string> easy, hard;
        std::vector<std::string> themes;
    } cases[] = {
        {"2026-11-30", {}, {}, {}},  // before the first level: empty lists, still the full shape
        {"2026-12-01", {"d1"}, {"d2"}, {"cards"}},
        {"2027-06-01", {"d1", "d3"}, {"d2"}, {"cards"}},
    };
    for (const Case& c : cases) {
        SourceProblems problems;
        auto files = Build(fixture, c.date, problems);
        ASSERT_TRUE(problems.empty()) << problems.Format();
        const std::string text = files.at(SiteBuilder::kIndexPath);
        EXPECT_EQ(text.front(), '{') << c.date << ": a plain object, not a JSON string";
        EXPECT_EQ(text.find("\\n"), std::string::npos) << "nothing the game's un-escaping would change";
        JsonDocument index = JsonDocument::Parse(text);
        ASSERT_TRUE(index.ok()) << c.date;
        // Both episodes must be present even on the day when their lists are empty. The checks
        // below rely on this, as they take easy at position 0 and hard at position 1.
        ASSERT_EQ(index["eps"].Size(), 2u) << c.date;
        // Reads each entry with the game's own LevelIdInfo. An entry it cannot read becomes a text
        // with the error in it, so the comparison fails and shows the reason instead of
        // dereferencing an empty result.
        auto ids = [](const JsonValue& list) {
            std::vector<std::string> out;
            for (const JsonValue& level : list.Elements()) {
                ReadError error;
                auto info = LevelIdInfo::FromJson(level, error);
                out.push_back(info ? info->id : "<unreadable: " + error.ToString() + ">");
            }
            return out;
        };
        EXPECT_EQ(ids(index["eps"][0]["lvs"]), c.easy) << c.date;
        EXPECT_EQ(ids(index["eps"][1]["lvs"]), c.hard) << c.date;
        std::vector<std::string> themes;
        for (const JsonValue& theme : index["ths"].Elements()) themes.push_back(theme["id"].AsString());
        // The whole list is compared, so a theme listed twice fails as well as one that is missing
        // or comes too early.
        EXPECT_EQ(themes, c.themes) << c.date << ": only themes of published levels, preset ones not repeated";
    }
}

TEST(PublishTest, SameSourcesAndDateGiveTheSameBytes) {
    SiteFixture fixture;
    SourceProblems problems;
    auto first = Build(fixture, "2026-12-02", problems);
    auto second = Build(fixture, "2026-12-02", problems);
    // Both builds report into the same problems object, so one check after them covers both.
    ASSERT_TRUE(problems.empty()) << problems.Format();
    EXPECT_EQ(first, second);
    // Written out twice, the files on disk are byte for byte the same.
    ASSERT_EQ(SiteBuilder::Write(first, fixture.scratch() / "a"), "");
    ASSERT_EQ(SiteBuilder::Write(second, fixture.scratch() / "b"), "");
    // The map's keys are relative paths, so each is appended to the two output folders. Both are
    // compared with the first build, which was found equal to the second above.
    for (const auto& [path, bytes] : first) {
        EXPECT_EQ(ReadAll(fixture.scratch() / "a" / path), bytes) << path;
        EXPECT_EQ(ReadAll(fixture.scratch() / "b" / path), bytes) << path;
    }
}

TEST(PublishTest, EachFaultIsNamedByFileAndKeyAndNothingIsBuilt) {
    struct Case {
        // Path within the fixture's source tree. Its text replaces the whole file, so what the
        // fixture had there is gone for that case.
        const char* file;
        std::string text;  // empty: the file is removed
        // A part of the report, not all of it. It names the place by a list index counted from 0,
        // with the id in brackets where the entry has one: "lvs[0] (d1).p" is the bundle name of
        // the first level, and "ims[4].p" is the fifth picture.
        const char* expected;
    } cases[] = {
        {"daily/levels.json", "{", "daily/levels.json: not valid JSON"},
        {"daily/levels.json", R"({"lvs":[{"id":"d1","p":"b1","t":{"en":"One"}}]})", "daily/levels.json: lvs[0] (d1).t: has no text in \"ru\""},
        {"daily/levels.json", R"({"lvs":[{"id":"1","p":"b1","t":{"en":"A","ru":"Б"}}]})", "lvs[0] (1).id: is the id of a preset level"},
        {"daily/levels.json", R"({"lvs":[{"id":"d1","p":"../b1","t":{"en":"A","ru":"Б"}}]})", "lvs[0] (d1).p: is not a bundle name"},
        {"daily/levels.json", R"({"lvs":[{"id":"d1","th":"none","p":"b1","t":{"en":"A","ru":"Б"}}]})", "lvs[0] (d1).th: no theme has the id \"none\""},
        {"daily/levels.json", R"({"lvs":[{"id":"d1","p":"b1","t":{"en":"Say \"hi\"","ru":"Б"}}]})", "lvs[0] (d1).t: the \"en\" text has a character"},
        {"daily/levels.json", R"({"ths":[{"id":"x","t":{"en":"X","ru":"Х"},"c":"GG0000"}],"lvs":[]})", "daily/levels.json: ths[0].c:"},
        {"daily/levels/d1.json", R"({"ims":[{"p":"s1"},{"p":"s2"},{"p":"s3"},{"p":"s4"}]})", "daily/levels/d1.json: ims: a level has 5, 6 or 7 pictures, not 4"},
        {"daily/levels/d1.json", R"({"ims":[{"p":"s1"},{"p":"s2"},{"p":"s3"},{"p":"s4"},{"p":"nope"}]})", "daily/levels/d1.json: ims[4].p: daily/images/nope.svg does not exist"},
        {"daily/levels/d1.json", R"({"ims":[{"p":"s1","s":"big"},{"p":"s2"},{"p":"s3"},{"p":"s4"},{"p":"s5"}]})", "daily/levels/d1.json: ims[0].s:"},
        {"daily/levels/d3.json", "", "daily/levels/d3.json: cannot be read"},
        {"daily/schedule.json", R"({"levels":[{"id":"d1","episode":"easy","date":"2026-02-30"},{"id":"d2","episode":"hard","date":"2026-12-01"},{"id":"d3","episode":"easy","date":"2026-12-02"}]})", "daily/schedule.json: levels[0] (d1).date: must be a date written YYYY-MM-DD"},
        {"daily/schedule.json", R"({"levels":[{"id":"d1","episode":"medium","date":"2026-12-01"},{"id":"d2","episode":"hard","date":"2026-12-01"},{"id":"d3","episode":"easy","date":"2026-12-02"}]})", "levels[0] (d1).episode: no episode has the id \"medium\""},
        {"daily/schedule.json", R"({"levels":[{"id":"d1","episode":"easy","date":"2026-12-01"},{"id":"d2","episode":"hard","date":"2026-12-01"}]})", "daily/schedule.json: levels: level \"d3\" is not scheduled"},
        {"daily/schedule.json", R"({"levels":[{"id":"d1","episode":"easy","date":"2026-12-01"},{"id":"d1","episode":"easy","date":"2026-12-03"},{"id":"d2","episode":"hard","date":"2026-12-01"},{"id":"d3","episode":"easy","date":"2026-12-02"}]})", "levels[1] (d1).id: is scheduled twice"},
        {"site/config/android.json", R"({"interstitialFirstInterval":-5,"interstitialStartInterval":60,"interstitialRegularInterval":120})", "site/config/android.json: interstitialFirstInterval: must be a whole number"},
        {"site/orbelgames/orbelgamesandroid.json", R"({"revision":1,"games":[{"id":"quorvel","icon":{"url":{"en":"missing.png"},"width":1,"height":1}}]})", "games[0].icon.url.en: no picture \"missing.png\""},
        {"site/orbelgames/orbelgamesandroid.json", R"({"revision":1,"games":[{"id":"quorvel","link":{"en":"pages/nowhere.html"}}]})", "games[0].link.en: no page \"pages/nowhere.html\""},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that one fault is not still in the sources when the next
        // is tried.
        SiteFixture fixture;
        if (c.text.empty()) fixture.Remove(c.file);
        else fixture.Write(c.file, c.text);
        SourceProblems problems;
        auto files = Build(fixture, "2026-12-02", problems);
        EXPECT_TRUE(files.empty()) << c.file << ": nothing is built from a faulty source";
        // Searches the report instead of comparing it, because one replaced file can upset others
        // that refer to it. A levels.json with d1 alone, for instance, no longer has the d2 and d3
        // that the schedule names.
        EXPECT_NE(problems.Format().find(c.expected), std::string::npos)
            << "expected \"" << c.expected << "\" in:\n" << problems.Format();
    }
}

TEST(PublishTest, WritingReplacesOnlyAnEarlierSite) {
    SiteFixture fixture;
    SourceProblems problems;
    auto files = Build(fixture, "2026-12-01", problems);
    const auto out = fixture.scratch() / "site";
    // Write returns an error text, and an empty one means success.
    ASSERT_EQ(SiteBuilder::Write(files, out), "");
    // A later build replaces the earlier site as a whole: no file of the old tree is left over.
    std::ofstream(out / "gamesdata" / "stale.json") << "{}";
    auto later = Build(fixture, "2026-12-02", problems);
    // The folder exists and is not empty, yet Write accepts it because it holds an earlier site.
    // The file put in by hand has to vanish with the old tree, which a plain copy over it would
    // leave behind.
    ASSERT_EQ(SiteBuilder::Write(later, out), "");
    EXPECT_FALSE(std::filesystem::exists(out / "gamesdata" / "stale.json"));
    EXPECT_EQ(ReadAll(out / SiteBuilder::kIndexPath), later.at(SiteBuilder::kIndexPath));
    // Looks beside the output folder, in the scratch folder that contains it, for leftovers with
    // ".tmp" in their name.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.scratch()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary folder left";

    // A folder that is not a site is never replaced.
    const auto other = fixture.scratch() / "documents";
    std::filesystem::create_directories(other);
    std::ofstream(other / "letter.txt") << "keep me";
    // The refusal is a non-empty error text. The two checks after it make sure that Write stopped
    // before touching anything: the letter is intact and no part of a site was added.
    EXPECT_NE(SiteBuilder::Write(files, other), "");
    EXPECT_EQ(ReadAll(other / "letter.txt"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(other / "gamesdata"));
}

// The server works from this stored file, so it has to give the same index as the build did, byte
// for byte, and also answer for days after the build.
TEST(PublishTest, TheStoredScheduleReadsBackToTheSameIndexes) {
    SiteFixture fixture;
    SourceProblems problems;
    auto files = Build(fixture, "2026-12-01", problems);
    std::string error;
    auto schedule = site::DailySchedule::FromJson(files.at("schedule.json"), error);
    ASSERT_TRUE(schedule) << error;
    EXPECT_EQ(schedule->IndexFor(Day("2026-12-01")), files.at(SiteBuilder::kIndexPath));
    // Asks by bundle name, not by level id: b3 belongs to level d3. The schedule was stored by a
    // build for 2026-12-01 but still knows that b3 comes out on the day after.
    EXPECT_TRUE(schedule->IsPublished("b3", Day("2026-12-02")));
    EXPECT_FALSE(schedule->IsPublished("b3", Day("2026-12-01")));
    // A level entry that lacks its fields and has no real date makes the whole schedule
    // unreadable; it is not skipped.
    EXPECT_FALSE(site::DailySchedule::FromJson(R"({"episodes":2,"ths":[],"lvs":[{"date":"x"}]})", error));
}

TEST(PublishTest, DatesAreRealCalendarDays) {
    // 2028 is a leap year and 2026 is not, so 29 February exists in the first and is refused in
    // the second. The form is strict as well: a month without its leading zero or a character
    // after the day is refused.
    EXPECT_TRUE(UtcDate::Parse("2028-02-29"));
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-1-05", "26-12-01", "2026/12/01", "", "2026-12-01x"})
        EXPECT_FALSE(UtcDate::Parse(bad)) << bad;
    EXPECT_EQ(UtcDate::Format(Day("2026-12-01")), "2026-12-01");
    // 23:00 still belongs to the 24th: At drops the time of day and does not round to the nearest
    // day.
    EXPECT_EQ(UtcDate::Format(UtcDate::At(std::chrono::sys_days{Day("2026-12-24")} + std::chrono::hours(23))),
              "2026-12-24");
}

}  // namespace
}  // namespace qv::test

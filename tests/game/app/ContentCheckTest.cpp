// The content check over a small clean asset tree broken in one place per case, over several
// faults at once, as a command with its exit codes, and over the game's real assets.
#include "game/app/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioLevels.h"
#include "engine/audio/DecodedAudio.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/AssetFiles.h"
#include "game/sound/SoundLevelRules.h"
#include "tests/support/AudioTestFiles.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The checked-in fixture is shared by the tests, so nothing writes to it; changes go to a
// `BrokenTree` copy.
fs::path CleanTree() {
    return fs::path(QUORVEL_SOURCE_DIR) / "tests/game/fixtures/content-check";
}

// A copy of the clean tree that the test breaks.
class BrokenTree {
public:
    // Each instance copies the whole tree into its own temporary directory, so the edits of one
    // case cannot reach another.
    BrokenTree() { fs::copy(CleanTree(), dir_.path(), fs::copy_options::recursive); }
    const fs::path& root() const { return dir_.path(); }

    // Replaces the first occurrence of `find` in the file; fails the test when it is not there,
    // so that a case never passes for want of a change.
    void Replace(const std::string& file, const std::string& find, const std::string& replacement) {
        std::string text = *AssetFiles::ReadFile(root() / file);
        size_t at = text.find(find);
        // A fatal assertion returns from this helper only, not from the test that called it. A
        // caller that must not continue has to look at `HasFatalFailure` itself.
        ASSERT_NE(at, std::string::npos) << file << " has no " << find;
        text.replace(at, find.size(), replacement);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a following `Check` reads the file. Binary mode keeps the line endings and also
        // lets the helper edit sound files.
        std::ofstream(root() / file, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& file) { ASSERT_TRUE(fs::remove(root() / file)) << file; }

    // Points the asset root at this tree only for the duration of the run, so edits made between
    // two calls are seen by the second one.
    std::vector<ContentFault> Check() const {
        test::ScopedAssetsRoot assets(root());
        return ContentCheck::Run();
    }

private:
    test::TempDir dir_;
};

// Turns the faults into one indented line each. Comparing this text instead of a count makes a
// failing test print the faults themselves, and it fixes their order too.
std::string Listing(const std::vector<ContentFault>& faults) {
    std::string out;
    for (const ContentFault& fault : faults) out += "  " + fault.ToString() + "\n";
    return out;
}

TEST(ContentCheckTest, TheCleanTreeAndTheGamesAssetsHaveNoFault) {
    EXPECT_EQ(Listing(BrokenTree().Check()), "");
    test::ScopedAssetsRoot assets(fs::path(QUORVEL_SOURCE_DIR) / "assets");
    EXPECT_EQ(Listing(ContentCheck::Run()), "");
}

// One edit to the clean tree and the single fault it must produce. `file` is where the change is
// made and `faultFile` where the fault is reported; they differ when a removed track is reported
// against the playlist that names it.
struct BreakCase {
    const char* name;
    const char* file;  // file to change
    const char* find;  // nullptr: remove the file
    const char* replacement;
    const char* faultFile;  // the one fault expected
    const char* faultKey;
    const char* problem;  // part of its text
};

// The search texts must match the fixture files character for character, and only the first match
// changes. Each edit has to leave exactly one fault: `EightPictures` puts one more entry after the
// first bracket, taking seven pictures to eight, while `TooFewSpecialSkins` moves the old entries
// under another key so that the file stays valid JSON.
const BreakCase kBreakCases[] = {
    {"LevelFileMissing", "Levels/Hard/h1.json", nullptr, nullptr, "Levels/Hard/h1.json", "", "missing"},
    {"LevelFileNotJson", "Levels/Hard/h1.json", "]}", "", "Levels/Hard/h1.json", "", "not valid JSON"},
    {"FourPictures", "Levels/Easy/1.json", "  {\"p\": \"ring\"},\n", "", "Levels/Easy/1.json", "ims",
     "has 4 pictures"},
    {"EightPictures", "Levels/Hard/h1.json", "[", "[{\"p\": \"dot\"}, ", "Levels/Hard/h1.json", "ims",
     "has 8 pictures"},
    {"MissingPicture", "Levels/Easy/1.json", "\"ring\", \"s\"", "\"square\", \"s\"", "Levels/Easy/1.json",
     "ims[1].p", "no picture \"Levels/Images/square\""},
    {"PictureMemberOfWrongType", "Levels/Easy/1.json", "\"s\": 0.8", "\"s\": true", "Levels/Easy/1.json",
     "ims[1].s", "expected a number"},
    {"ColourPictureWithoutColour", "Levels/Easy/1.json", ", \"c\": \"FF8000\"", "", "Levels/Easy/1.json",
     "ims[4].c", "needs its colour"},
    {"UnknownTheme", "Levels/levels.json", "\"th\": \"shapes\"", "\"th\": \"animals\"", "Levels/levels.json",
     "eps[0].lvs[0].th", "no theme has the id \"animals\""},
    {"LevelTitleWithoutALanguage", "Levels/levels.json", ", \"ru\": \"Семь\"", "", "Levels/levels.json",
     "eps[1].lvs[0].t", "no text in ru"},
    {"LevelWithoutTitle", "Levels/levels.json", ", \"t\": {\"en\": \"Seven\", \"ru\": \"Семь\"}", "",
     "Levels/levels.json", "eps[1].lvs[0].t", "missing"},
    {"ThemeTitleWithoutALanguage", "Levels/levels.json", "\"en\": \"Shapes\", ", "", "Levels/levels.json",
     "ths[0].t", "no text in en"},
    {"DuplicateLevelId", "Levels/levels.json", "\"id\": \"h1\"", "\"id\": \"1\"", "Levels/levels.json",
     "eps[1].lvs[0].id", "level id \"1\" is used twice"},
    {"StringWithoutALanguage", "strings.json", ", \"ru\": \"Пока\"", "", "strings.json", "Farewell",
     "no text in ru"},
    {"StringEmptyInALanguage", "strings.json", "\"Пока\"", "\"\"", "strings.json", "Farewell",
     "empty text in ru"},
    {"PlaceholdersDiffer", "strings.json", "Привет, {0}", "Привет, {1}", "strings.json", "Greeting",
     "placeholders differ between languages: en has {0}, ru has {1}"},
    {"PlaceholderLeftOut", "strings.json", "Привет, {0}", "Привет", "strings.json", "Greeting",
     "ru has none"},
    {"ConsentStringWithoutALanguage", "strings-gdpr.json", ", \"ru\": \"Ваша конфиденциальность\"", "",
     "strings-gdpr.json", "GDPRWindow_Title", "no text in ru"},
    {"KeyInBothStringResources", "strings-gdpr.json", "GDPRWindow_Title", "Farewell", "strings-gdpr.json",
     "Farewell", "used twice"},
    {"MusicTitleWithoutALanguage", "music.json", ", \"ru\": \"Тишина\"", "", "music.json", "music[0].title",
     "no text in ru"},
    {"MusicTrackMissing", "Music/calm.ogg", nullptr, nullptr, "music.json", "music[0].name",
     "no track \"Music/calm\""},
    {"CreditLineWithoutALanguage", "about.json", ", \"ru\": \"Игра от\"", "", "about.json",
     "strings[0].value", "no text in ru"},
    {"SkinWithoutAColour", "skins.json", "\"background\": \"hills\", \"backgroundColor\": \"143C78\", ",
     "\"background\": \"hills\", ", "skins.json", "skins[0].backgroundColor", "missing"},
    {"SkinColourNotHexadecimal", "skins.json", "\"listFrameColor\": \"A03C78\"",
     "\"listFrameColor\": \"A03G78\"", "skins.json", "specialSkins[0].listFrameColor",
     "six hexadecimal digits"},
    {"BackgroundMissing", "skins.json", "\"background\": \"hills\"", "\"background\": \"dunes\"",
     "skins.json", "skins[0].background", "no background \"Backgrounds/dunes\""},
    {"DarkSelectionHalo", "skins.json", "\"selectionColor\": \"FFD27A\"", "\"selectionColor\": \"2E4057\"",
     "skins.json", "skins[0].selectionColor", "must read as light"},
    {"LevelSkinWithoutBackground", "skins.json", "\"background\": \"hills\", ", "", "skins.json",
     "skins[0].background", "needs a background"},
    {"BackgroundShapeWithoutColour", "Backgrounds/hills.json", "\"2A5A40\"", "\"dark\"",
     "Backgrounds/hills.json", "layers[0].shapes[0].color", "six hexadecimal digits"},
    {"TooFewSpecialSkins", "skins.json", "\"specialSkins\": [", "\"specialSkins\": [], \"unused\": [",
     "skins.json", "specialSkins", "needs at least 5 skins, has 0"},
    {"SoundEffectMissing", "Sound/select_7.ogg", nullptr, nullptr, "Sound/select_7.ogg", "",
     "missing sound effect"},
};

// Empty because it only binds the parameter type; the tree is created in the test body, so each
// case starts from a new copy.
class ContentCheckBreakTest : public testing::TestWithParam<BreakCase> {};

TEST_P(ContentCheckBreakTest, ReportsTheOneFaultWithFileAndKey) {
    const BreakCase& c = GetParam();
    BrokenTree tree;
    if (c.find)
        tree.Replace(c.file, c.find, c.replacement);
    else
        tree.Remove(c.file);
    // If the edit did not apply, the tree is still clean or half changed, and checking it would
    // only add a misleading second failure.
    if (testing::Test::HasFatalFailure()) return;
    const std::vector<ContentFault> faults = tree.Check();
    // Fatal, because `front()` on an empty vector is undefined. The listing is printed on failure
    // to show which extra faults the edit caused.
    ASSERT_EQ(faults.size(), 1u) << Listing(faults);
    EXPECT_EQ(faults.front().file, c.faultFile) << Listing(faults);
    EXPECT_EQ(faults.front().key, c.faultKey) << Listing(faults);
    EXPECT_NE(faults.front().problem.find(c.problem), std::string::npos) << Listing(faults);
}

INSTANTIATE_TEST_SUITE_P(Faults, ContentCheckBreakTest, testing::ValuesIn(kBreakCases),
                         [](const testing::TestParamInfo<BreakCase>& each) {
                             // The case name becomes the end of the test's name, so it must be
                             // unique in the table and contain only letters, digits and
                             // underscores.
                             return std::string(each.param.name);
                         });

TEST(ContentCheckTest, ReportsEveryFaultNotOnlyTheFirst) {
    BrokenTree tree;
    // Two faults in one picture, one in another picture, one in another file.
    tree.Replace("Levels/Easy/1.json", "{\"p\": \"dot\", \"f\": \"h\"}",
                 "{\"p\": \"cube\", \"fs\": \"big\"}");
    // The closing brace in the search text matters: it selects the plain first entry, `ims[0]`,
    // and would not match a picture that has further members after its name.
    tree.Replace("Levels/Easy/1.json", "{\"p\": \"dot\"}", "{\"p\": 4}");
    tree.Replace("Levels/levels.json", "\"th\": \"shapes\"", "\"th\": \"animals\"");
    const std::vector<ContentFault> faults = tree.Check();
    // The exact text also fixes the order: the catalogue comes before the level file, then
    // pictures by index. For `ims[2]` the wrong type of `fs` does not keep the unknown picture
    // name from being reported as well.
    EXPECT_EQ(Listing(faults),
              "  Levels/levels.json: eps[0].lvs[0].th: level \"1\": no theme has the id \"animals\"\n"
              "  Levels/Easy/1.json: ims[0].p: expected a string\n"
              "  Levels/Easy/1.json: ims[2].fs: expected a number\n"
              "  Levels/Easy/1.json: ims[2].p: no picture \"Levels/Images/cube\" (.svg, .png or .jpg)\n");
}

TEST(ContentCheckTest, PicturesTooSmallOrTooAlikeToTellApart) {
    BrokenTree tree;
    // Wraps shapes in a 64-unit square, so one unit is 0.75 of a pixel in the 48-pixel mask. The
    // shift of 2.6667 units used below is therefore 2 pixels.
    const auto svg = [](const std::string& shapes) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">" +
               shapes + "</svg>";
    };
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(tree.root() / "Levels/Images" / name, std::ios::binary) << text;
    };
    // A circle of radius 4 covers about 50 of the 4096 square units, or 1.2%, which is reported as
    // 1% and falls below the 3% limit.
    write("speck.svg", svg("<circle cx=\"32\" cy=\"32\" r=\"4\" fill=\"#ffffff\"/>"));
    // The dot with a nub of a pixel or so: another file, the same picture on the ring.
    write("dot-nub.svg", svg("<circle cx=\"32\" cy=\"32\" r=\"20\" fill=\"#ffffff\"/>"
                             "<rect x=\"51\" y=\"31\" width=\"2\" height=\"2\" fill=\"#ffffff\"/>"));
    // The dot moved by two pixels of the 48-pixel mask each way: still the same picture.
    write("dot-moved.svg", svg("<circle cx=\"29.3333\" cy=\"34.6667\" r=\"20\" fill=\"#ffffff\"/>"));
    // Puts the speck at `ims[1]` and the nub version at `ims[2]`, keeping seven entries so that
    // the picture count adds no fault of its own.
    tree.Replace("Levels/Hard/h1.json", "[{\"p\": \"dot\"}, {\"p\": \"ring\"}, {\"p\": \"dot\"}",
                 "[{\"p\": \"dot\"}, {\"p\": \"speck\"}, {\"p\": \"dot-nub\"}");
    // The closing bracket in the search text anchors the match to the end of the list, so the
    // moved dot becomes `ims[6]`.
    tree.Replace("Levels/Hard/h1.json", "{\"p\": \"ring\"}, {\"p\": \"dot\"}]", "{\"p\": \"ring\"}, {\"p\": \"dot-moved\"}]");
    // Similar pairs are listed by the earlier picture first: 2 and 6 against 0, then 4 and 6
    // against 2, then 6 against 4. The moved dot differs in 0 pixels, so the comparison has to
    // allow for the shift instead of comparing masks in place.
    EXPECT_EQ(Listing(tree.Check()),
              "  Levels/Hard/h1.json: ims[1]: the picture covers 1% of its box at 48 px, less than 3%: too thin or "
              "small to read\n"
              "  Levels/Hard/h1.json: ims[2]: looks like ims[0] at 48 px: they differ in only 2 pixels\n"
              "  Levels/Hard/h1.json: ims[6]: looks like ims[0] at 48 px: they differ in only 0 pixels\n"
              "  Levels/Hard/h1.json: ims[4]: looks like ims[2] at 48 px: they differ in only 2 pixels\n"
              "  Levels/Hard/h1.json: ims[6]: looks like ims[2] at 48 px: they differ in only 2 pixels\n"
              "  Levels/Hard/h1.json: ims[6]: looks like ims[4] at 48 px: they differ in only 0 pixels\n");
}

TEST(ContentCheckTest, SoundFilesAreDecodedAndMeasured) {
    BrokenTree tree;
    // The old timer tick: a sine at 0.72 of full scale peaks at -2.9 dBFS, not -6.
    tree.Remove("Sound/timer.ogg");
    // The generated tone has an RMS level of -9.0 dBFS, as the music case below shows, which for a
    // sine is a peak of about -6.0. A gain of 1.43 adds 3.1 dB and gives the expected -2.9.
    test::Bytes loud = test::MakeWav(0.07);
    // Samples start after the 44-byte WAV header and take two bytes each, low byte first. The `i +
    // 1` bound keeps the loop from reading past the end if the length is odd.
    for (size_t i = 44; i + 1 < loud.size(); i += 2) {
        // The cast restores the sign: bytes FF FF combine to 65535, which becomes -1. Scaling the
        // unsigned value would distort the negative half of the wave.
        const auto v = static_cast<int16_t>(loud[i] | (loud[i + 1] << 8));
        // Half of full scale, about 16384, becomes about 23429 and still fits in 16 bits; samples
        // beyond about 22900 would not.
        const auto louder = static_cast<int16_t>(v * 1.43);
        loud[i] = static_cast<uint8_t>(louder & 0xFF);
        loud[i + 1] = static_cast<uint8_t>((louder >> 8) & 0xFF);
    }
    test::WriteBytes(tree.root() / "Sound/timer.wav", loud);
    // A track that is mono, far too short and too loud.
    tree.Remove("Music/calm.ogg");
    // One file breaks three rules at once, and the listing below expects a line for each, so the
    // first fault must not end the measuring of a track.
    test::WriteBytes(tree.root() / "Music/calm.wav", test::MakeWav(2.0));
    EXPECT_EQ(Listing(tree.Check()),
              "  Music/calm.wav: has 1 channel(s), not stereo\n"
              "  Music/calm.wav: lasts 2.0 s, less than 60 s\n"
              "  Music/calm.wav: RMS level -9.0 dBFS is outside -30 to -14 dBFS\n"
              "  Sound/timer.wav: peaks at -2.9 dBFS, not -6 ± 0.5 dB\n");
}

TEST(ContentCheckTest, SoundThatCannotBeDecodedIsAFault) {
    BrokenTree tree;
    // The replacement has the same length, so only the codec name in the stream changes. The file
    // is still found under its name, and the fault has to come from decoding it.
    tree.Replace("Sound/tap.ogg", "vorbis", "vorbiz");
    const std::vector<ContentFault> faults = tree.Check();
    ASSERT_EQ(faults.size(), 1u) << Listing(faults);
    EXPECT_EQ(faults[0].file, "Sound/tap.ogg");
}

// The playlist as a whole: enough tracks and minutes that a session rarely hears one twice.
TEST(ContentCheckTest, TheGamesPlaylistIsLongAndVaried) {
    const fs::path assets = fs::path(QUORVEL_SOURCE_DIR) / "assets";
    const JsonDocument doc = JsonDocument::Parse(*AssetFiles::ReadFile(assets / "music.json"));
    ASSERT_TRUE(doc.ok());
    JsonValue tracks = doc["music"];
    // Fatal, so that a short or absent list ends the test here and not as a confusing shortfall in
    // the total duration.
    ASSERT_GE(static_cast<int>(tracks.Size()), SoundLevelRules::kPlaylistMinTracks);
    double seconds = 0;
    for (size_t i = 0; i < tracks.Size(); ++i) {
        const auto bytes = AssetFiles::ReadFile(assets / "Music" / (tracks[i]["name"].AsString() + ".ogg"));
        ASSERT_TRUE(bytes) << tracks[i]["name"].AsString();
        std::string error;
        // The span only views `bytes`, which therefore has to stay alive until decoding is done.
        // Length is taken from the decoded audio, so a damaged track fails here with the decoder's
        // message.
        auto audio = DecodedAudio::Decode(
            std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), error);
        ASSERT_TRUE(audio) << error;
        seconds += audio->seconds();
    }
    EXPECT_GE(seconds, SoundLevelRules::kPlaylistMinSeconds);
}

// Covers the three exit codes: 0 for no fault, 1 for faults found, and 2 when the given root does
// not exist.
TEST(ContentCheckTest, CommandExitsByOutcomeAndListsFaultsOnePerLine) {
    BrokenTree tree;
    // Declared after the tree, so it is destroyed first and the previous root is back before the
    // temporary directory goes away.
    test::ScopedAssetsRoot restore(AssetFiles::Root());  // the command locates its own root
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheck::Main(tree.root(), out, err), 0);
    EXPECT_EQ(out.str(), "");

    tree.Replace("strings.json", ", \"ru\": \"Пока\"", "");
    tree.Remove("Levels/Hard/h1.json");
    // Empties the collected text, since each comparison expects the output of one run alone.
    out.str("");
    EXPECT_EQ(ContentCheck::Main(tree.root(), out, err), 1);
    EXPECT_EQ(out.str(),
              "strings.json: Farewell: no text in ru\n"
              "Levels/Hard/h1.json: missing or unreadable level file\n");

    out.str("");
    EXPECT_EQ(ContentCheck::Main(tree.root() / "absent", out, err), 2);
    // With exit code 2 the fault output stays empty, so a caller reading it cannot take an absent
    // root for a content fault.
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace qv

// Contact sheets: one headless application, one world scene per sheet (camera, level-skin blocks,
// the level pictures as the level scene sizes them, captions on a canvas), saved by screenshot.
#include "game/app/ContactSheet.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <ostream>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/core/Node.h"
#include "engine/json/JsonDocument.h"
#include "engine/net/BundleArchive.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/storage/AssetFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/catalogue/Info.h"
#include "game/catalogue/LevelInfo.h"
#include "game/core/ResourceError.h"
#include "game/level/LevelSpriteImage.h"
#include "game/profile/LevelProfile.h"
#include "game/profile/Profile.h"

namespace qv {
namespace {

constexpr float kPixelsPerUnit = 100;  // a 1080-pixel-wide phone shows 10.8 units across
constexpr float kMargin = 25;          // pixels
constexpr float kCellWidth = 250;      // pixels per picture, up to seven across
// The caption and the two picture rows take 64 + 260 + 220 = 544 pixels, and the gap 16 more. A
// change to these heights has to be checked against kBlockHeight.
constexpr float kCaptionHeight = 64;
constexpr float kPlayRowHeight = 260;
constexpr float kSolvedRowHeight = 220;
constexpr float kGap = 16;                 // between blocks, in the sheet's own colour
// A finishScale of 1.2 is drawn at 0.6, so the lower row compares solved sizes with each other,
// not with the row above.
constexpr float kSolvedFactor = 0.5f;      // solved sizes are drawn at half size to fit the row
constexpr float kColorPictureSize = 2.0f;  // world units, as the level scene's colour discs
const Color kSheetColor = Color::FromHex(0x202020);

// The disc is built on the first call and shared by every colour picture afterwards.
std::shared_ptr<const Sprite> Disc() {
    static std::shared_ptr<const Sprite> disc = UiBuilder::DiscPicture(252, 2, "disc");
    return disc;
}

// Returns a copy whose longer side measures `size` world units; the source may be shared, so it
// stays untouched. A 256 x 128 region with size 2 gets 256 / 2 = 128 pixels per unit and is drawn
// 2 x 1 units. A region without extent keeps its old scale.
std::shared_ptr<const Sprite> SizedTo(const std::shared_ptr<const Sprite>& source, float size) {
    if (!source) return nullptr;
    auto copy = std::make_shared<Sprite>(*source);
    const float side = std::max(source->region.width, source->region.height);
    if (side > 0) copy->pixelsPerUnit = side / size;
    return copy;
}

// Builds one sheet in the current world. The order is Begin, the drawing calls, End, a frame and
// the screenshot, then Clear. The drawing calls use the roots made by Begin, so they cannot come
// before it.
class SheetBuilder {
public:
    explicit SheetBuilder(float height) : height_(height) {}

    // Sheet pixels ((0, 0) top left) to world units around the camera at the origin.
    Vec3 ToWorld(float x, float y) const {
        // Sheet y grows downwards and world y upwards, hence the reversed subtraction. On a sheet
        // 2000 pixels high, y = 0 becomes 10 units and y = 2000 becomes -10.
        return {(x - ContactSheet::kSheetWidth * 0.5f) / kPixelsPerUnit,
                (height_ * 0.5f - y) / kPixelsPerUnit, 0};
    }

    void Begin() {
        qv::World& world = qv::World::Current();
        // Stays open until End, so each Begin needs its End before the frame is run.
        world.BeginActivationBatch();
        worldRoot_ = world.CreateRoot("ContactSheet");
        auto* camera = worldRoot_->AddChild("Camera")->AddComponent<Camera>();
        // The orthographic size is half the visible height: 2000 pixels give 10 units, which
        // matches ToWorld.
        camera->orthographicSize = height_ * 0.5f / kPixelsPerUnit;
        camera->backgroundColor = kSheetColor;
        canvasRoot_ = world.CreateRoot("ContactSheetCanvas");
        auto* canvas = canvasRoot_->AddComponent<Canvas>();
        // The reference resolution equals the sheet's size, so captions are placed in the same
        // pixels as the blocks.
        canvas->referenceResolution = {static_cast<float>(ContactSheet::kSheetWidth), height_};
        canvasRoot_->AddComponent<RectTransform>();
    }

    void End() { qv::World::Current().EndActivationBatch(); }

    // The world owns the nodes, and the pointers kept here are not reset. After Clear the builder
    // must not draw again without a new Begin.
    void Clear() {
        qv::World& world = qv::World::Current();
        world.Destroy(worldRoot_);
        world.Destroy(canvasRoot_);
    }

    // Takes the top left corner and size in sheet pixels. The white sprite is first brought to one
    // unit, so the node's scale is the size in units: 500 pixels become a scale of 5. The position
    // is the rectangle's centre, hence the added halves.
    void Rectangle(float x, float y, float w, float h, Color color, int order) {
        Node* node = worldRoot_->AddChild("Block");
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->sprite = SizedTo(Sprites::White(), 1);
        renderer->color = color;
        renderer->sortingOrder = order;
        node->SetLocalPosition(ToWorld(x + w * 0.5f, y + h * 0.5f));
        node->SetLocalScale(Vec3{w / kPixelsPerUnit, h / kPixelsPerUnit, 1});
    }

    // A picture centred at sheet pixel (x, y), sized, flipped and tilted as the level scene does.
    bool Picture(const ImageInfo& info, float x, float y, float scale, const SkinInfo& skin) {
        Node* node = worldRoot_->AddChild("Picture");
        node->SetLocalPosition(ToWorld(x, y));
        // The middle of the allowed range, so a picture with angles 10 to 30 is tilted by 20 on
        // every run.
        node->SetLocalRotation((info.minAngle + info.maxAngle) * 0.5f);
        // Scale and flip sit on the child and the tilt on its parent, so a picture is mirrored
        // along its own axes before it is turned.
        Node* drawn = node->AddChild("Sprite");
        auto* renderer = drawn->AddComponent<SpriteRenderer>();
        // Above the block's background, which is drawn with order 0.
        renderer->sortingOrder = 10;
        // A colour entry is drawn as a plain disc 2 units across before scaling; other kinds use
        // their picture, which may be absent.
        renderer->sprite = info.kind == ImageInfo::Kind::Color ? SizedTo(Disc(), kColorPictureSize)
                                                               : LevelSpriteImage::PictureSprite(info);
        // A picture marked colorize brings its own colour; the others take the skin's, so they
        // suit the block behind them.
        renderer->color = info.colorize ? info.color : skin.imagesColor;
        const float fx = info.flip == ImageInfo::Flip::Horizontal ? -1.0f : 1.0f;
        const float fy = info.flip == ImageInfo::Flip::Vertical ? -1.0f : 1.0f;
        drawn->SetLocalScale(Vec3{fx * scale, fy * scale, 1});
        // False tells the caller that there was no picture; the empty node stays until Clear.
        return renderer->sprite != nullptr;
    }

    void Caption(const std::string& text, float x, float y, float w, float h, float size, Color color) {
        Node* node = canvasRoot_->AddChild("Caption");
        auto* rt = node->AddComponent<RectTransform>();
        // Anchor and pivot are both the top left corner, so x and y are sheet pixels as in
        // Rectangle. Canvas y grows upwards, hence the minus sign below.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {x, -y};
        rt->sizeDelta = {w, h};
        auto* label = node->AddComponent<Text>();
        label->SetText(text);
        label->fontSize = size;
        label->alignment = TextAnchor::MiddleLeft;
        // Without wrapping, best fit shrinks a long caption to one line instead of letting it run
        // into the pictures.
        label->wrap = false;
        label->bestFit = true;
        label->raycastTarget = false;
        label->color = color;
    }

private:
    float height_;
    Node* worldRoot_ = nullptr;
    Node* canvasRoot_ = nullptr;
};

// A temporary data folder, so that drawing sheets never touches a player's preferences.
class TemporaryDataDir {
public:
    TemporaryDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-sheets-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so `pattern` holds the real name afterwards.
        // On failure path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryDataDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One block of a sheet: its caption, the level description and where it came from, and for a
// daily level the profile that holds its bundle.
struct SheetLevel {
    std::string caption;
    // Empty when the description could not be read; the block is still drawn, with the error in
    // its caption.
    std::optional<std::string> text;
    // Names the block in error messages; not drawn.
    std::string source;
    // Null for the levels that ship with the game.
    std::shared_ptr<LevelProfile> level;
};

// Nothing when the file cannot be opened; an empty file gives an empty string instead.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every bundle of a published site, in name order, captioned from the site's daily index where it
// lists the level (a level scheduled after the index's date has its bundle only).
std::vector<SheetLevel> DailyLevelsOf(const std::filesystem::path& site, std::ostream& err) {
    const std::filesystem::path folder = site / "gamesdata/quorvel/levels";
    std::map<std::string, std::pair<int, LevelIdInfo>> listed;  // bundle name -> episode, entry
    if (auto index = ReadFile(folder / "levels.json")) {
        JsonDocument doc = JsonDocument::Parse(*index);
        for (std::size_t e = 0; e < doc["eps"].Size(); ++e)
            for (const JsonValue& record : doc["eps"][e]["lvs"].Elements()) {
                ReadError error;
                // A record that cannot be read is skipped without a message, so its bundle is
                // later captioned as not yet in the index.
                if (auto entry = LevelIdInfo::FromJson(record, error)) {
                    // The name is copied out first because the entry that holds it is moved in the
                    // same call below. emplace keeps the first record when two name the same
                    // bundle.
                    std::string bundle = entry->path;
                    listed.emplace(std::move(bundle), std::make_pair(static_cast<int>(e), std::move(*entry)));
                }
            }
    }
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error_code overload a missing folder yields no entries instead of an exception, and
    // the empty list is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "android", ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps each level at the same place on the sheets
    // from run to run.
    std::sort(files.begin(), files.end());
    if (files.empty()) err << "contact sheets: no level bundles under " << (folder / "android").string() << "\n";
    std::vector<SheetLevel> blocks;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        SheetLevel block{"daily bundle " + name, std::nullopt, file.string(), nullptr};
        auto it = listed.find(name);
        if (it != listed.end()) {
            const auto& [episode, entry] = it->second;
            // The site's index may list more episodes than the game knows; such a level gets "?"
            // for its episode title.
            const EpisodeInfo* info = episode < static_cast<int>(Info::episodes.size())
                                          ? &Info::episodes[static_cast<size_t>(episode)]
                                          : nullptr;
            block.caption = fmt::format("daily {}   id {}   {}   {}", info ? info->title.GetValue("en") : "?", entry.id,
                                        entry.theme.empty() ? "-" : entry.theme, entry.title.GetValue("en"));
        } else {
            block.caption += "   (not yet in the index)";
        }
        if (auto bytes = ReadFile(file)) {
            // Opened as the game opens a downloaded bundle: without its level it is refused.
            auto bundle = std::make_shared<BundleArchive>(
                BundleArchive::Open({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                                    {LevelInfo::kBundleEntry}));
            if (bundle->ok()) {
                block.text = bundle->Text(LevelInfo::kBundleEntry);
                // The profile keeps the bundle alive and lets Main make it the current level while
                // the pictures are looked up.
                block.level = std::make_shared<LevelProfile>(name, LevelSource::Web);
                block.level->assetBundle = bundle;
            } else {
                err << "contact sheets: " << file.string() << ": " << bundle->error() << "\n";
            }
        }
        // Added even when the bundle was refused or unreadable, so the failure shows on the sheet
        // and in the exit code.
        blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace

// Pads both numbers to the width of the level count, so that files sort in level order: levels 7
// to 12 of 120 in "easy" give "easy-007-012.png".
std::string ContactSheet::SheetName(const std::string& episodeId, int first, int last, int levelsInEpisode) {
    const int digits = static_cast<int>(std::to_string(levelsInEpisode).size());
    return fmt::format("{}-{:0{}}-{:0{}}.png", episodeId, first, digits, last, digits);
}

// Returns 1 at once when the folder, the application or the catalogue fails. Later problems with a
// level, a picture or a file only set the code to 1, and the remaining sheets are still drawn.
int ContactSheet::Main(AppOptions options, const std::filesystem::path& outDir, std::ostream& err,
                       const std::filesystem::path& dailySite) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // The folder's existence decides, not the result of creating it, so an existing folder is
    // fine.
    if (!std::filesystem::is_directory(outDir, ec)) {
        err << "contact sheets: cannot create the folder " << outDir.string() << "\n";
        return 1;
    }
    // Every sheet has the full height, so a last sheet with fewer blocks shows the sheet colour
    // below them.
    const float height = static_cast<float>(kLevelsPerSheet) * kBlockHeight;
    // These settings replace the caller's: the window size has to equal the sheet size for the
    // pixel arithmetic to hold.
    options.headless = true;
    options.width = kSheetWidth;
    options.height = static_cast<int>(height);
    options.script.reset();
    // Declared before the application, so it is destroyed after it and the folder outlasts
    // everything that may use it. A data folder given by the caller is used as it is.
    TemporaryDataDir dataDir;
    if (!options.dataDir) options.dataDir = dataDir.path();

    Application app(options);
    if (!app.Init()) return 1;
    int code = 0;
    try {
        Info::Init();
    } catch (const ResourceError& e) {
        err << "contact sheets: " << e.what() << "\n";
        app.Shutdown();
        return 1;
    }

    int sheets = 0, levels = 0;
    // Draws the blocks on sheets of kLevelsPerSheet, named after `sheetId`.
    auto drawSheets = [&](const std::string& sheetId, const std::vector<SheetLevel>& blocks) {
        const int count = static_cast<int>(blocks.size());
        for (int first = 0; first < count; first += kLevelsPerSheet) {
            // `last` is inclusive. With 4 blocks a sheet, 10 blocks would give 0 to 3, 4 to 7 and
            // 8 to 9.
            const int last = std::min(first + kLevelsPerSheet, count) - 1;
            SheetBuilder sheet(height);
            sheet.Begin();
            for (int i = first; i <= last; ++i) {
                const SheetLevel& block = blocks[static_cast<size_t>(i)];
                // Skins rotate with the index in the whole list, not on the sheet: with 5 skins,
                // block 7 takes skin 2. There has to be at least one skin.
                const SkinInfo& skin = Info::skins[static_cast<size_t>(i) % Info::skins.size()];
                const float top = static_cast<float>(i - first) * kBlockHeight;
                sheet.Rectangle(0, top, kSheetWidth, kBlockHeight - kGap, skin.backgroundColor, 0);
                ReadError error;
                std::optional<LevelInfo> info = block.text ? LevelInfo::Parse(*block.text, error) : std::nullopt;
                // Nothing was parsed in this case, so the error is filled in by hand for the
                // message and the caption.
                if (!block.text) error = {"", "missing"};
                std::string caption = block.caption;
                if (!info) {
                    err << "contact sheets: " << block.source << ": " << error.ToString() << "\n";
                    caption += "   [cannot read: " + error.ToString() + "]";
                    code = 1;
                }
                bool solvedRow = false;
                // One picture with a different solved size is enough to draw the second row for
                // the whole block.
                if (info)
                    for (const ImageInfo& image : info->images) solvedRow |= image.finishScale != image.scale;
                if (solvedRow) caption += "   (below: sizes when solved)";
                sheet.Caption(caption, kMargin, top + 6, kSheetWidth - 2 * kMargin, kCaptionHeight - 12, 34,
                              skin.imagesColor);
                // An unreadable level keeps its coloured block and caption, but is not counted in
                // `levels`.
                if (!info) continue;
                // A daily level's pictures come from its bundle, as in the level scene.
                Profile::currentLevel() = block.level;
                for (size_t p = 0; p < info->images.size(); ++p) {
                    const ImageInfo& image = info->images[p];
                    // Centre of the p-th cell: 25 + 250 * 0.5 = 150 for the first picture, 400 for
                    // the second.
                    const float x = kMargin + kCellWidth * (static_cast<float>(p) + 0.5f);
                    if (!sheet.Picture(image, x, top + kCaptionHeight + kPlayRowHeight * 0.5f, image.scale,
                                       skin)) {
                        err << "contact sheets: " << block.source << ": no picture \"" << image.path << "\"\n";
                        code = 1;
                    }
                    // The result is ignored here because a missing picture was already reported
                    // for the row above.
                    if (solvedRow)
                        sheet.Picture(image, x,
                                      top + kCaptionHeight + kPlayRowHeight + kSolvedRowHeight * 0.5f,
                                      image.finishScale * kSolvedFactor, skin);
                }
                // Releases the daily profile, so no level stays current once its block is drawn.
                Profile::currentLevel().reset();
                ++levels;
            }
            // The batch has to be closed before the frame, and the frame run before the
            // screenshot, which saves what was drawn.
            sheet.End();
            app.RunFrame();
            // Indices count from 0 and the file names from 1, hence the added ones.
            const std::filesystem::path file = outDir / SheetName(sheetId, first + 1, last + 1, count);
            std::string error;
            if (!app.SaveScreenshot(file.string(), error)) {
                err << "contact sheets: " << error << "\n";
                code = 1;
            } else {
                ++sheets;
            }
            sheet.Clear();
            // Runs a frame on the cleared world before the next sheet is built.
            app.RunFrame();
        }
    };
    for (const EpisodeInfo& episode : Info::episodes) {
        std::vector<SheetLevel> blocks;
        const int count = static_cast<int>(episode.levels.size());
        for (int i = 0; i < count; ++i) {
            const LevelIdInfo& level = episode.levels[static_cast<size_t>(i)];
            const std::string path = episode.path + "/" + level.path;
            // The caption numbers levels from 1; the asset path serves both for loading and as the
            // source named in errors.
            blocks.push_back({fmt::format("{} {}/{}   id {}   {}   {}", episode.title.GetValue("en"), i + 1, count,
                                          level.id, level.theme.empty() ? "-" : level.theme,
                                          level.title.GetValue("en")),
                              AssetFiles::LoadText(path), path, nullptr});
        }
        drawSheets(episode.id, blocks);
    }
    if (!dailySite.empty()) {
        std::vector<SheetLevel> blocks = DailyLevelsOf(dailySite, err);
        // A site was asked for but has no bundles, which counts as a failure; drawSheets then
        // draws nothing.
        if (blocks.empty()) code = 1;
        drawSheets("daily", blocks);
    }
    // The summary goes to the same stream as the errors and counts just the levels that parsed and
    // the sheets that were saved.
    err << "contact sheets: " << levels << " levels on " << sheets << " sheets in " << outDir.string()
        << "\n";
    Info::Reset();
    app.Shutdown();
    return code;
}

}  // namespace qv

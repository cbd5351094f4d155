// Level controller: chain rules, shuffle, sounds per pick, resets, the solved state and its stored
// text, the picture group's offsets, pictures, lines, camera and background.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Node.h"
#include "engine/storage/Preferences.h"
#include "game/catalogue/LevelInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/level/ConnectionLine.h"
#include "game/level/HandPointer.h"
#include "game/level/LevelBackground.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelImage3D.h"
#include "game/level/ShapeRenderer.h"
#include "tests/support/LevelTestSupport.h"
#include "game/level/TouchMessage.h"
#include "game/ui/SafeArea.h"

namespace qv::test {
namespace {

// Tests the level in two layers: plain tests call static rules with hand-made input and need no
// scene, while the fixture tests open a level, tap pictures through Pick and read the state left
// behind. The fixture's sound list grows with each pick, so a test that checks a later stretch
// clears it first. Frame and Seconds move the clock; several checks depend on animations going on
// while the game's time scale is 0. A test that opens a second level clears the world and runs a
// frame before it does so, and settings made through static calls are put back where they would
// leak.
TEST(LevelRules, ChainHoldsFromEitherEndOnly) {
    struct Case {
        // Picture indexes in the order they were tapped; with n pictures the two ends of the chain
        // are 0 and n - 1.
        std::vector<int> picks;
        int n;
        bool holds;
    };
    const Case cases[] = {
        {{3}, 6, true},               // a single pick is never wrong by itself
        {{0, 1, 2, 3, 4}, 5, true},   // forwards
        {{4, 3, 2, 1, 0}, 5, true},   // backwards
        {{2, 3}, 6, false},           // starts at neither end
        {{5, 3}, 6, false},           // after 5 comes 4
        {{0, 2}, 6, false},
        {{0, 1, 2, 4}, 7, false},
        {{6, 5, 4, 3, 2, 1, 0}, 7, true},
    };
    // The picks are printed on failure because every row fails at this same line.
    for (const Case& c : cases) EXPECT_EQ(Level::ChainHolds(c.picks, c.n), c.holds) << ::testing::PrintToString(c.picks);
}

TEST(LevelRules, SlotTablesKeepSlotsApart) {
    for (int n : {5, 6, 7}) {
        auto slots = Level::SlotTable(n);
        ASSERT_EQ(slots.size(), static_cast<size_t>(n));
        EXPECT_FLOAT_EQ(slots[0].x, 0);  // slot 0 at the top
        for (size_t i = 0; i < slots.size(); ++i)
            for (size_t j = i + 1; j < slots.size(); ++j) EXPECT_GT(Vec3::Distance(slots[i], slots[j]), 3.8f);
    }
    EXPECT_TRUE(Level::SlotTable(4).empty());
    EXPECT_TRUE(Level::SlotTable(8).empty());
}

// Replays each shuffle draw by draw and asks whether a better slot was still free at that moment.
// A slot is bad for a picture when it is the picture's own index, which is its place in the solved
// order, or the slot it already has. The seeds are fixed, so the counts are the same on each run.
TEST(LevelRules, ShuffleAvoidsTheAnswerAndTheOldSlot) {
    int placements = 0, avoidable = 0, avoidableMisses = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        Random::Seed(seed);
        for (int n : {5, 6, 7}) {
            std::vector<int> current(static_cast<size_t>(n));
            // The old arrangement is a rotation by the seed: with n = 5 and seed 7, picture 0 sits
            // in slot 2 and picture 4 in slot 1. When n divides the seed, old slot and answer
            // coincide and just one slot is bad.
            for (int i = 0; i < n; ++i) current[static_cast<size_t>(i)] = (i + seed) % n;
            auto result = Level::DrawArrangement(current);
            ASSERT_EQ(result.size(), static_cast<size_t>(n));
            std::set<int> pictures, slots;
            std::set<int> freeSlots;
            // Holds the slots not yet given out. The replay works because the result lists the
            // placements in the order they were drawn; sorting it by picture would make the free
            // set wrong.
            for (int i = 0; i < n; ++i) freeSlots.insert(i);
            for (const auto& p : result) {
                pictures.insert(p.picture);
                slots.insert(p.slot);
                ASSERT_TRUE(freeSlots.count(p.slot)) << "a slot was given twice";
                const bool bad = p.slot == p.picture || p.slot == current[static_cast<size_t>(p.picture)];
                // The last picture has a single slot left, and if that one is bad no draw could
                // have avoided it. Such forced cases must not count as misses.
                bool goodExisted = false;
                for (int s : freeSlots) goodExisted |= s != p.picture && s != current[static_cast<size_t>(p.picture)];
                ++placements;
                if (goodExisted) {
                    ++avoidable;
                    avoidableMisses += bad ? 1 : 0;
                }
                freeSlots.erase(p.slot);
            }
            // Sets drop duplicates, so n distinct pictures and n distinct slots together prove a
            // full permutation.
            EXPECT_EQ(pictures.size(), static_cast<size_t>(n));
            EXPECT_EQ(slots.size(), static_cast<size_t>(n));
        }
    }
    // Ten bad draws in a row while a good slot is free: at worst (1 good of 2 free) 1 in 1024.
    EXPECT_GT(avoidable, placements / 2);
    // There are 400 * 18 = 7200 placements. With more than half of them avoidable, this integer
    // division allows at least 18 misses and at most 36.
    EXPECT_LT(avoidableMisses, avoidable / 200) << avoidableMisses << " of " << avoidable;
    EXPECT_GT(avoidableMisses, 0) << "the tenth draw is taken whatever it is, so misses happen";
}

// Without a banner the height is ignored, so 150 still gives 0. With one, a height of 100 lifts
// the group by 0.7, the same step the scene test further down measures on the node.
TEST(LevelRules, OffsetsForBanner) {
    EXPECT_FLOAT_EQ(Level::BannerOffset(false, 150), 0);
    EXPECT_NEAR(Level::BannerOffset(true, 100) - Level::BannerOffset(false, 100), 0.7f, 1e-5f);
}

// A screen taller than 9:16 keeps its half width of 5.4 and gains height: 5.4 * 2340 / 1080 =
// 11.7. A wider one would come to 5.4 * 2048 / 1536 = 7.2, but the half height does not drop below
// 9.6.
TEST(LevelRules, CameraHalfHeightOnThreeShapes) {
    EXPECT_NEAR(LevelCamera::HalfHeight({1080, 1920}), 9.6f, 1e-4f);
    EXPECT_NEAR(LevelCamera::HalfHeight({1080, 2340}), 11.7f, 0.01f);
    EXPECT_NEAR(LevelCamera::HalfHeight({1536, 2048}), 9.6f, 1e-4f);
}

// A flip is a negative scale on one axis, x for horizontal and y for vertical. It has to be in the
// finish scale as well, or the picture would turn over while it grows into its solved size.
TEST(LevelRules, PictureStartScaleWithFlips) {
    ImageInfo info;
    info.scale = 0.5f;
    info.finishScale = 1.2f;
    info.flip = ImageInfo::Flip::Horizontal;
    EXPECT_EQ(LevelImage::StartScale(info), (Vec3{-0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(LevelImage::FinishScale(info), (Vec3{-1.2f, 1.2f, 1.2f}));
    info.flip = ImageInfo::Flip::Vertical;
    EXPECT_EQ(LevelImage::StartScale(info), (Vec3{0.5f, -0.5f, 0.5f}));
    info.flip = ImageInfo::Flip::None;
    EXPECT_EQ(LevelImage::StartScale(info), (Vec3{0.5f, 0.5f, 0.5f}));
}

TEST(LevelRules, LayerStackLengthFollowsDistanceToVanishingPoint) {
    // At distance 30 the stack reaches 1 unit; from 600 on it is capped at 20.
    for (auto [d, expected] : {std::pair{30.0f, 1.0f}, std::pair{600.0f, 20.0f}, std::pair{900.0f, 20.0f}}) {
        // Places the picture straight above the vanishing point, so the stack must run along
        // negative y and its length can be checked apart from its direction.
        Vec3 p = LevelImage3D::kVanishingPoint + Vec3{0, d, 0};
        Vec3 pos;
        float factor = 0;
        LevelImage3D::LayerPlacement(p, 0, 20, 20, pos, factor);
        EXPECT_NEAR(pos.Length(), expected, 1e-3f);
        // The factor is the share of the distance that remains at the end of the stack, which
        // gives the perspective shrink: 29/30 at distance 30, 580/600 at 600 and 880/900 at 900.
        EXPECT_NEAR(factor, (d - expected) / d, 1e-5f);
        EXPECT_LT(pos.y, 0) << "the stack points down towards the vanishing point";
    }
    // A tilt turns the stack back so that it still points at the vanishing point.
    Vec3 pos;
    float factor = 0;
    // Placement is in the picture's own turned space. Down is (0, -1), and turning it back by the
    // 90 degree tilt gives (-1, 0); the length of 1 is that of distance 30, as in the first row
    // above.
    LevelImage3D::LayerPlacement({0, 28, 0}, 90, 10, 10, pos, factor);
    EXPECT_NEAR(pos.x, -1.0f, 1e-4f);
    EXPECT_NEAR(pos.y, 0.0f, 1e-4f);
}

TEST(ShapeRendererTest, TriangulatesAConcavePolygonIntoItsArea) {
    // An L shape of area 3.
    std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    auto tri = ShapeRenderer::Triangulate(l);
    // Six corners make four triangles, so twelve indexes.
    ASSERT_EQ(tri.size(), 12u);
    float area = 0;
    for (size_t i = 0; i < tri.size(); i += 3) {
        Vec2 a = l[tri[i]], b = l[tri[i + 1]], c = l[tri[i + 2]];
        // Half the cross product is the signed area, positive for counter-clockwise corners.
        // Requiring each to be positive rules out flipped and flat triangles; the sum of 3 rules
        // out a filled notch, since the hull of the L has area 3.5.
        const float t = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        EXPECT_GT(t, 0);
        area += t;
    }
    EXPECT_NEAR(area, 3, 1e-5f);
    // Reversing the outline makes it clockwise, which would turn every corner test round if the
    // winding were not taken into account.
    std::reverse(l.begin(), l.end());
    EXPECT_EQ(ShapeRenderer::Triangulate(l).size(), 12u) << "either winding";
}

// ---- the scene

TEST_F(LevelFixture, ForwardAndBackwardChainsSolveWithTheirSounds) {
    for (bool backwards : {false, true}) {
        sounds_.clear();
        Level* level = OpenLevel("1");
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->images.size(), 5u);
        EXPECT_EQ(Time::timeScale(), 1) << "time runs once the slide-in ends";
        for (int k = 0; k < 5; ++k) Pick(backwards ? 4 - k : k);
        // The first right pick plays select_2 and each further one the next number. The pick that
        // completes the chain plays correct in place of its own step.
        EXPECT_EQ(sounds_,
                  (std::vector<std::string>{"select_2", "select_3", "select_4", "select_5", "correct"}));
        EXPECT_TRUE(level->completed);
        // Removes the solved level so that the backward round starts on a fresh one.
        world_.Clear();
        Frame();
    }
}

TEST_F(LevelFixture, EachRightPickOfASevenPictureChainSoundsOneStepHigher) {
    Level* level = OpenLevel("3");
    ASSERT_EQ(level->images.size(), 7u);
    // The sound steps follow the chain length: six picks run up to select_7, and the seventh
    // completes the chain.
    for (int k = 0; k < 7; ++k) Pick(k);
    EXPECT_EQ(sounds_, (std::vector<std::string>{"select_2", "select_3", "select_4", "select_5", "select_6",
                                                "select_7", "correct"}));
}

// Follows one wrong pick through its whole reset. The selection is emptied at once, while the
// broken line, the flash and the move to new slots play out afterwards, so the checks are staged
// over 0.6 seconds.
TEST_F(LevelFixture, WrongSecondPickResetsAndReshuffles) {
    Level* level = OpenLevel("2");
    ASSERT_EQ(level->images.size(), 6u);
    std::vector<int> before;
    for (int i = 0; i < 6; ++i) before.push_back(Picture(i)->positionIndex);
    // Picture 2 is at neither end of six, yet it is accepted because a single pick is not judged.
    // The mistake shows with the second pick.
    Pick(2);
    Pick(3);
    EXPECT_EQ(sounds_, (std::vector<std::string>{"select_2", "wrong"}));
    EXPECT_TRUE(level->selectedImages.empty());
    // The wrong moment: the broken link shows a moment, shakes and fades, while nothing is selected.
    ConnectionLine* broken = level->lines[0].Get();
    EXPECT_FALSE(broken->shown);
    EXPECT_EQ(broken->pointCount(), 2);
    EXPECT_NEAR(Picture(3)->spriteRenderer->color.g, LevelImage::kWrongColor.g, 0.02f)
        << "the wrong pick flashes";
    EXPECT_NEAR(Picture(3)->spriteRenderer->color.b, LevelImage::kWrongColor.b, 0.02f);
    Seconds(0.2f);
    // Both points must still be there while the alpha falls; removing them at once would leave
    // nothing to fade.
    EXPECT_EQ(broken->pointCount(), 2);
    EXPECT_LT(broken->lineRenderer->startColor.a, 0.7f);
    EXPECT_EQ(level->resetsCountToHint, 1);
    EXPECT_FALSE(level->completed);
    Seconds(0.4f);
    int moved = 0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(Picture(i)->currentState);
        moved += Picture(i)->positionIndex != before[static_cast<size_t>(i)] ? 1 : 0;
        EXPECT_NEAR(Vec3::Distance(Picture(i)->node()->localPosition(),
                                   level->imagePositions[static_cast<size_t>(Picture(i)->positionIndex)]),
                    0, 1e-4f);
    }
    // One of the six may keep its slot: the last picture drawn has to take the slot that is left,
    // even if it is its old one.
    EXPECT_GE(moved, 5);
    for (auto& line : level->lines) {
        EXPECT_FALSE(line->shown);
        EXPECT_EQ(line->pointCount(), 0);
    }
    // Lines and pictures are used again after a reset, so the warning colour must not stay on
    // them.
    EXPECT_EQ(broken->lineRenderer->startColor, Info::skins[0].selectionColor);
    EXPECT_EQ(Picture(3)->spriteRenderer->color, Picture(3)->unselectedColor());

    sounds_.clear();
    // 5 is the last of six pictures and so a valid start for a backward chain.
    Pick(5);
    Pick(3);  // after 5 must come 4
    EXPECT_EQ(sounds_, (std::vector<std::string>{"select_2", "wrong"}));
    EXPECT_EQ(level->resetsCountToHint, 2);
}

// Drives the pointers by hand instead of through Pick, because both presses have to arrive within
// the same input frame.
TEST_F(LevelFixture, TwoFingersLandingTogetherPickOnlyTheFirstPicture) {
    OpenLevel("2");
    Input::SetMultiTouchEnabled(false);  // as the start-up sets it
    const Vec2 a = Picture(0)->circleCollider->ScreenRect().center();
    const Vec2 b = Picture(1)->circleCollider->ScreenRect().center();
    Input::BeginFrame();
    Input::PressPointer(1, a);
    Input::PressPointer(2, b);
    world_.Frame(1.0f / 60);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{0});
    Input::BeginFrame();
    Input::ReleasePointer(2, b);  // the ignored finger lifts, the first stays down
    // The first finger has to be seen as still held in the frame where the second lifts. The lift
    // of an ignored finger must neither pick its picture nor end the first touch.
    Input::MovePointer(1, a);
    world_.Frame(1.0f / 60);
    Input::BeginFrame();
    Input::ReleasePointer(1, a);
    world_.Frame(1.0f / 60);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{0});
    EXPECT_EQ(sounds_, std::vector<std::string>{"select_2"});
    Pick(1);  // with the first finger up, the next lands
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0, 1}));
}

TEST_F(LevelFixture, TappingASelectedPictureChangesNothing) {
    OpenLevel("1");
    Pick(0);
    // With the list emptied, silence shows that the second tap counted neither as a right pick nor
    // as a wrong one.
    sounds_.clear();
    Pick(0);
    EXPECT_TRUE(sounds_.empty());
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{0});
}

TEST_F(LevelFixture, SolvedStateStoresCompletedAndGathersThePictures) {
    Level* level = OpenLevel("1");
    // Solves backwards on purpose: the pictures gathered below must stand in description order,
    // not in the order they were picked.
    for (int k = 4; k >= 0; --k) Pick(k);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Level::instance()->touchMask->activeSelf());
    // The stored text is compared exactly, including the comma after each s value, so a change in
    // the written format shows up here.
    EXPECT_EQ(Preferences::Instance().GetString("LevelsList.Info"),
              R"({"lvs":[{"id":"1","s":1,},{"id":"2","s":0,},{"id":"3","s":0,},{"id":"h1","s":0,}]})");
    EXPECT_EQ(Profile::levelsList()->GetLevel("1")->state(), LevelState::Completed);
    Seconds(1.1f);  // real time runs on while the game's time stands
    for (int i = 0; i < 5; ++i) {
        LevelImage* p = Picture(i);
        EXPECT_EQ(p->positionIndex, i) << "gathered in description order";
        EXPECT_NEAR(Vec3::Distance(p->node()->localPosition(), level->imagePositions[static_cast<size_t>(i)]), 0, 1e-4f);
        // A solved picture rests at the middle of its tilt range. A range of -45 to -45 gives (-45
        // - 45) / 2 = -45, so a fixed tilt is kept.
        EXPECT_NEAR(p->node()->localRotation(), (p->info.minAngle + p->info.maxAngle) / 2, 1e-3f);
    }
    EXPECT_EQ(Picture(1)->spriteRenderer->node()->localScale(), (Vec3{-1, 1, 1})) << "finish scale keeps the flip";
    EXPECT_NEAR(level->titleCanvasGroup->alpha, 1, 1e-4f);
    EXPECT_NEAR(level->buttonsCanvasGroup->alpha, 0, 1e-4f);
    EXPECT_EQ(level->title->text(), "Small to big");
    EXPECT_TRUE(Picture(4)->currentParticlesState);

    // The continue hand comes after 5 s of real time at its fixed place.
    EXPECT_FALSE(level->handPointer->visible());
    // 1.1 seconds have passed since the solve, so 4 more cross the 5 second mark.
    Seconds(4.0f);
    EXPECT_TRUE(level->handPointer->visible());
    EXPECT_EQ(level->handPointer->node()->localPosition(), HandPointer::kContinuePosition);
}

// Plays in Theme mode, where the solve completes the level on screen but leaves the list's state
// alone. The missing key shows that nothing was written at all, not even an unchanged list.
TEST_F(LevelFixture, SolvingStoresTheStateOnlyInNormalAndDaily) {
    OpenLevel("1", GameMode::Theme);
    for (int k = 0; k < 5; ++k) Pick(k);
    EXPECT_TRUE(Level::instance()->completed);
    EXPECT_EQ(Profile::levelsList()->GetLevel("1")->state(), LevelState::Uncompleted);
    EXPECT_FALSE(Preferences::Instance().HasKey("LevelsList.Info"));
}

TEST_F(LevelFixture, GroupStandsHigherWithBannerAndInBlitz) {
    Level* level = OpenLevel("1");
    const float plain = level->node()->localPosition().y;
    AdsManager::OnBannerCreated(100);  // 100 device pixels on a 1080x1920 screen: 100 canvas units
    // The open level moves as soon as the banner is loaded and drops back when it is hidden, with
    // no reload in between.
    AdsManager::OnBannerLoaded();
    EXPECT_NEAR(level->node()->localPosition().y - plain, 0.7f, 1e-4f);
    AdsManager::HideBanner();
    EXPECT_NEAR(level->node()->localPosition().y, plain, 1e-4f);
    world_.Clear();
    Frame();
    Level* blitz = OpenLevel("1", GameMode::Blitz);
    EXPECT_NEAR(blitz->node()->localPosition().y - plain, 0.2f, 1e-4f);
}

TEST_F(LevelFixture, GroupStandsAboveTheMiddleOfTheSafeArea) {
    const float plain = OpenLevel("1")->node()->localPosition().y;
    EXPECT_NEAR(plain, 0.6f, 1e-3f) << "a screen without insets: 0.6 above its middle";
    world_.Clear();
    Frame();
    // Insets of 192 pixels below and 96 above on the 1920-pixel-high screen.
    SafeArea::SetDeviceSafeAreaSource([] { return Rect{0, 192, 1080, 1920 - 192 - 96}; });
    Level* level = OpenLevel("1");
    const float halfHeight = LevelCamera::HalfHeight();
    // In numbers: the safe area is 1632 pixels high and its middle lies at 192 + 816 = 1008 pixels
    // from the bottom. That is -9.6 + 19.2 * 1008 / 1920 = 0.48 units, so the group stands at
    // 1.08.
    const float safeMiddle = -halfHeight + 2 * halfHeight * (192 + (1920 - 192 - 96) / 2.0f) / 1920;
    EXPECT_NEAR(level->node()->localPosition().y, safeMiddle + 0.6f, 1e-3f);
    // The source is set through a static call and would otherwise give its insets to the tests
    // that follow.
    SafeArea::SetDeviceSafeAreaSource(nullptr);
}

TEST_F(LevelFixture, SlideInHoldsTimeAndRisesFromBelow) {
    // The last argument leaves the slide-in still to run, so the start position, 24 units below
    // the resting place, can be seen.
    Level* level = OpenLevel("1", GameMode::Normal, false);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_NEAR(level->node()->localPosition().y, 0.6f - 24, 1e-3f);
    Seconds(0.4f);
    EXPECT_EQ(level->showFactor, 0) << "the slide-in waits 0.5 s";
    // 1.4 seconds in all cover the wait and the slide. The slide has to run on real time, since it
    // is what holds the game's time at 0.
    Seconds(1.0f);
    EXPECT_EQ(level->showFactor, 1);
    EXPECT_NEAR(level->node()->localPosition().y, 0.6f, 1e-3f);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelFixture, LastPickLeansTheGroupAway) {
    Level* level = OpenLevel("1");
    Pick(0);
    Seconds(0.8f);
    // The position is read relative to the group, so the lean of the group itself does not disturb
    // the expected direction.
    const Vec3 p = Picture(0)->node()->localPosition();
    // The lean is a unit vector from the picture towards the group's centre and beyond. Its length
    // says nothing about how far out the picture is; the shift is a fixed 0.4 along it.
    const Vec3 expected = -(p / p.Length());
    EXPECT_NEAR(level->offsetNormal.x, expected.x, 1e-3f);
    EXPECT_NEAR(level->offsetNormal.y, expected.y, 1e-3f);
    EXPECT_NEAR(level->node()->localPosition().x, 0.4f * expected.x, 1e-3f);
}

// Picture 0 has no colour of its own and takes the skin's, picture 2 brings one. Both are followed
// through selection, a wrong pick and the reset, where each must return to its own starting
// colour.
TEST_F(LevelFixture, PicturesTakeSkinColoursAndHalos) {
    OpenLevel("1");
    LevelImage* plain = Picture(0);
    LevelImage* coloured = Picture(2);
    const SkinInfo& skin = Info::skins[0];
    EXPECT_EQ(plain->spriteRenderer->color, skin.imagesColor);
    EXPECT_EQ(coloured->spriteRenderer->color, coloured->info.color);
    EXPECT_FALSE(plain->haloVisible());
    Pick(0);
    Seconds(0.2f);
    // A selected picture is blended halfway to white, so the result still depends on the skin.
    EXPECT_EQ(plain->spriteRenderer->color, Color::Lerp(skin.imagesColor, Color::White(), 0.5f));
    EXPECT_TRUE(plain->haloVisible());
    EXPECT_NEAR(plain->selectionRenderer->node()->localScale().x, 1, 1e-4f);
    EXPECT_EQ(plain->selectionRenderer->color, skin.selectionColor);
    Pick(2);  // wrong after 0: the pick flashes the warning colour, everything deselects
    EXPECT_NEAR(coloured->spriteRenderer->color.g, LevelImage::kWrongColor.g, 0.02f);
    EXPECT_NEAR(coloured->spriteRenderer->color.b, LevelImage::kWrongColor.b, 0.02f);
    EXPECT_TRUE(coloured->haloVisible());
    // Alpha is set to 1 before comparing because the halo is fading; just the hue is checked.
    EXPECT_EQ(coloured->selectionRenderer->color.WithAlpha(1), LevelImage::kWrongColor);
    Seconds(0.6f);
    EXPECT_FALSE(plain->haloVisible());
    EXPECT_FALSE(coloured->haloVisible());
    EXPECT_EQ(plain->spriteRenderer->color, skin.imagesColor);
    EXPECT_EQ(coloured->spriteRenderer->color, coloured->info.color) << "a coloured picture keeps its colour";
    Pick(2);
    Seconds(0.2f);
    EXPECT_EQ(coloured->selectionRenderer->color, skin.selectionColor) << "the next halo is the skin's again";
    // A fixed tilt range tilts by exactly that angle, arrangement after arrangement.
    EXPECT_NEAR(Picture(3)->node()->localRotation(), -45, 1e-3f);
}

TEST_F(LevelFixture, TheHaloAndTheSparksStayOffTheArtwork) {
    OpenLevel("1");
    Pick(0);
    // Leaves time for sparks to appear, which the count check below depends on.
    Seconds(0.5f);
    LevelImage* picture = Picture(0);
    const int haloOrder = picture->selectionRenderer->sortingOrder;
    const int sparksOrder = picture->particles->sortingOrder;
    const int pictureOrder = picture->spriteRenderer->sortingOrder;
    EXPECT_LT(haloOrder, pictureOrder);
    EXPECT_LT(sparksOrder, pictureOrder);
    // An empty list would let the loop below pass without checking anything; the particle count is
    // guarded for the same reason.
    ASSERT_FALSE(picture->image3D->layers.empty());
    for (auto& layer : picture->image3D->layers) {
        const int order = layer->GetComponent<SpriteRenderer>()->sortingOrder;
        EXPECT_LT(haloOrder, order) << "the halo lies under the picture's layers too";
        EXPECT_LT(sparksOrder, order);
    }
    ParticleSystem* sparks = picture->particles.Get();
    ASSERT_GT(sparks->particleCount(), 0);
    // World coordinates, to match those of the particles. They may come up to 0.3 units inside the
    // collider's radius.
    const Vec2 centre = picture->node()->position().xy();
    for (int i = 0; i < sparks->particleCount(); ++i)
        EXPECT_GE(Vec2::Distance(sparks->particlePosition(i), centre), picture->circleCollider->radius - 0.3f)
            << "sparks fly around the picture, not over it";
}

TEST_F(LevelFixture, LayersAndLinesFollowThePicks) {
    Level* level = OpenLevel("1");
    LevelImage3D* layers = Picture(0)->image3D.Get();
    EXPECT_TRUE(layers->inited);
    EXPECT_EQ(layers->layers.size(), 20u);
    EXPECT_EQ(Picture(2)->image3D->layers.size(), 10u) << "coloured pictures have ten layers";
    // Five pictures have four links between neighbours, so the last line carries index 3.
    EXPECT_EQ(level->lines.size(), 4u);
    EXPECT_EQ(level->lines[3]->node()->name(), "Line3");
    Pick(0);
    Pick(1);
    ConnectionLine* line = level->lines[0].Get();
    EXPECT_TRUE(line->shown);
    // The line is shown from the pick on but grows to its length first; it counts as complete
    // within the next quarter second.
    EXPECT_FALSE(line->showCompleted);
    Seconds(0.25f);
    EXPECT_TRUE(line->showCompleted);
    const float d = Vec3::Distance(Picture(0)->node()->localPosition(), Picture(1)->node()->localPosition());
    // Each end stops kCutBack short of its picture's centre, hence twice that amount.
    EXPECT_NEAR(Vec3::Distance(line->point(0), line->point(1)), d - 2 * ConnectionLine::kCutBack, 1e-3f);
    EXPECT_FALSE(level->lines[1]->shown);
}

// Builds a line on its own, without a level, so that its two end points can be chosen. The skin is
// set first because the line takes its colour from it.
TEST_F(LevelFixture, LineCutBackGrowthAndRegrowth) {
    Profile::SetCurrentSkin(&Info::skins[0]);
    Node* node = world_.CreateRoot("Line");
    auto* line = node->AddComponent<ConnectionLine>();
    line->lineRenderer = node->AddComponent<LineRenderer>();
    Frame();
    EXPECT_EQ(line->lineRenderer->startColor, Info::skins[0].selectionColor);
    // The centres are 5 apart (3, 4, 5), and with 1.31 cut off at each end the full length is 5 -
    // 2.62 = 2.38.
    line->SetPositions({0, 0, 0}, {3, 4, 0});
    EXPECT_EQ(line->pointCount(), 2);
    EXPECT_NEAR(Vec3::Distance(line->point(0), line->point(1)), 0, 1e-5f) << "a new line starts at length 0";
    Seconds(0.1f);
    // Taken in the middle of the growth, so just a range is checked: well above 0 and still short
    // of 2.38.
    const float half = Vec3::Distance(line->point(0), line->point(1));
    EXPECT_GT(half, 0.5f);
    EXPECT_LT(half, 2.38f);
    Seconds(0.15f);
    EXPECT_NEAR(Vec3::Distance(line->point(0), line->point(1)), 2.38f, 1e-4f);
    // A complete line moves both points at once without growing again.
    line->SetPositions({0, 0, 0}, {0, 5, 0});
    // The completed state is what lets a line follow moving pictures at once; growing again on
    // each change would make it flicker behind them.
    EXPECT_NEAR(line->point(1).y, 5 - 1.31f, 1e-4f);
    line->Hide();
    EXPECT_EQ(line->pointCount(), 0);
    line->SetPositions({0, 0, 0}, {0, 5, 0});
    EXPECT_FALSE(line->showCompleted);
    EXPECT_NEAR(line->point(1).y, 1.31f, 1e-4f) << "after Hide it grows again from length 0";
    // Closer than 2.62 units the ends cross over.
    line->Hide();
    line->SetPositions({0, 0, 0}, {2, 0, 0});
    // From x = 0 to 2 the cut ends lie at 1.31 and 2 - 1.31 = 0.69, so the first is the further
    // one.
    EXPECT_GT(line->position1.x, line->position2.x);
}

TEST_F(LevelFixture, CameraAndBackgroundFollowScreenBannerAndMode) {
    OpenLevel("1");
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->orthographicSize, 9.6f, 1e-4f);
    EXPECT_EQ(camera->backgroundColor, Info::skins[0].backgroundColor);
    Node* background = nullptr;
    for (auto& root : world_.sceneRoots())
        if (root->name() == "hills") background = root.get();
    ASSERT_NE(background, nullptr);
    auto* scenery = background->GetComponent<LevelBackground>();
    ASSERT_EQ(scenery->layers.size(), 2u);
    const float bottom = scenery->bottom->localPosition().y;
    // Without a banner the scenery stands on the lower edge of the view, which is minus the half
    // height.
    EXPECT_NEAR(bottom, -9.6f, 1e-4f);
    AdsManager::OnBannerCreated(150);
    AdsManager::OnBannerLoaded();
    // The scenery rises by the banner's true height: 150 pixels of 1920 over 19.2 units are 1.5.
    // The picture group moves by less for the same banner.
    EXPECT_NEAR(scenery->bottom->localPosition().y - bottom, 1.5f, 1e-4f);
    // Layer 0 never leans; layer 1 leans by a tenth of the group's offset.
    Pick(0);
    Seconds(0.8f);
    const Vec3 lean = Level::instance()->offsetNormal;
    EXPECT_EQ(scenery->layers[0]->localPosition(), (Vec3{0, -0.2f, 0}));
    EXPECT_NEAR(scenery->layers[1]->localPosition().x, 0.1f * lean.x, 1e-4f);
    EXPECT_EQ(LevelBackground::LayerPosition(2, 0, {}), (Vec3{0, -12.2f, 0}));

    world_.Clear();
    Frame();
    // Clearing the world does not clear the ad state. Without this restart the banner from above
    // would still lift the scenery in the Blitz round.
    game_.Restart<AdsManager::State>();
    OpenLevel("1", GameMode::Blitz);
    for (auto& root : world_.sceneRoots())
        if (root->name() == "hills") background = root.get();
    // Blitz raises the scenery by 0.7 with no banner at all. The node had to be looked up again,
    // since the earlier one went with the cleared world.
    EXPECT_NEAR(background->GetComponent<LevelBackground>()->bottom->localPosition().y, -9.6f + 0.7f, 1e-4f);
}

TEST_F(LevelFixture, TallScreenWidensTheVisibleHeight) {
    // Set before the level opens, so this covers the first fit; the next test changes the size
    // while a level is open.
    UiSystem::SetScreenSize(Vec2{1080, 2340});
    OpenLevel("3");
    EXPECT_NEAR(Camera::main()->orthographicSize, 11.7f, 0.01f);
    EXPECT_EQ(Level::instance()->images.size(), 7u);
}

TEST_F(LevelFixture, AScreenThatChangesShapeRefitsTheLevel) {
    OpenLevel("1");
    Node* background = nullptr;
    for (auto& root : world_.sceneRoots())
        if (root->name() == "hills") background = root.get();
    ASSERT_NE(background, nullptr);
    const float groupY = Level::instance()->node()->localPosition().y;
    // As a window that goes fullscreen on a tall display: camera, group and scenery follow.
    UiSystem::SetScreenSize(Vec2{1080, 2340});
    // The refit comes with the next frame. A pixel is now 23.4 / 2340 = 0.01 units, so the 85
    // pixels put the scenery at -11.7 + 0.85 = -10.85.
    Frame();
    EXPECT_NEAR(Camera::main()->orthographicSize, 11.7f, 0.01f);
    EXPECT_NE(Level::instance()->node()->localPosition().y, groupY);
    // A screen narrower than 9:16 keeps 85 pixels at the bottom, which the scenery stands on.
    EXPECT_NEAR(background->GetComponent<LevelBackground>()->bottom->localPosition().y, -11.7f + 2 * 11.7f * 85 / 2340,
                1e-3f);
    UiSystem::SetScreenSize(Vec2{1080, 1920});
    Frame();
    EXPECT_NEAR(Camera::main()->orthographicSize, 9.6f, 0.01f);
    // Going back must restore the old height exactly, which holds if the place is worked out anew
    // from the screen instead of shifted by the difference.
    EXPECT_NEAR(Level::instance()->node()->localPosition().y, groupY, 1e-4f);
}

TEST_F(LevelFixture, FinishMessagesDoNotRepeatWithinTwentyOneSolves) {
    std::vector<std::string> keys;
    for (int run = 0; run < 25; ++run) {
        OpenLevel("1");
        for (int k = 0; k < 5; ++k) Pick(k);
        keys.push_back(Level::instance()->recordMessages->lastKey());
        EXPECT_NE(keys.back(), "");
        // The level goes after each solve, so the record of messages already used has to outlast
        // it.
        world_.Clear();
        Frame();
    }
    // Compares each key with the 20 after it, which makes 21 solves in a row without a repeat.
    // Keys 0 and 21 may be equal.
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size() && j <= i + 20; ++j) EXPECT_NE(keys[i], keys[j]) << i << " and " << j;
}

TEST_F(LevelFixture, AFinishMessageShowsItsTextAndGoesAway) {
    OpenLevel("1");
    for (int k = 0; k < 5; ++k) Pick(k);
    Frame();
    Node* messages = Level::instance()->recordMessages->node();
    Node* shown = messages->Find("Message");
    ASSERT_NE(shown, nullptr);
    // The first 19 characters of the key are a prefix; what follows is the part that tells the
    // messages apart and appears in the expected text.
    EXPECT_EQ(shown->GetComponent<Text>()->text(),
              "Well done " + Level::instance()->recordMessages->lastKey().substr(19));
    Seconds(3.0f);
    // The node itself must be gone, not just invisible, or messages would pile up under the
    // parent.
    EXPECT_EQ(messages->Find("Message"), nullptr);
}

TEST_F(LevelFixture, AfterASolveThePromptToContinueFadesInAndPulses) {
    Level* level = OpenLevel("1");
    TouchMessage* prompt = level->touchMessage.Get();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->label->text(), "Tap to continue");
    auto alpha = [&] { return prompt->content->alpha; };
    // Longer than the whole delay used after the solve, so this shows that the solve starts the
    // prompt and not the opening of the level.
    Seconds(6);
    EXPECT_EQ(alpha(), 0) << "nothing before the solve";
    for (int k = 0; k < 5; ++k) Pick(k);
    Seconds(2.9f);
    EXPECT_EQ(alpha(), 0) << "a moment after the praise";
    // 5.1 seconds after the solve the fade-in is over and the alpha is near its peak.
    Seconds(2.2f);
    EXPECT_NEAR(alpha(), 1, 0.02f);
    // The low point of the pulse falls on no fixed frame, so the smallest value over 120 frames is
    // taken.
    float lowest = 1;
    for (int i = 0; i < 120; ++i) {
        Frame();
        lowest = std::min(lowest, alpha());
    }
    EXPECT_NEAR(lowest, 0.25f, 0.03f) << "it breathes";
    prompt->Hide();
    Seconds(0.4f);
    EXPECT_EQ(alpha(), 0);
    // A second wait, because a pulse that kept running after Hide would bring the alpha back up.
    Seconds(3);
    EXPECT_EQ(alpha(), 0) << "and stays hidden";
}

TEST_F(LevelFixture, LevelWithoutALayoutShowsNoPictures) {
    sandbox_.Write("Levels/Easy/1",
                   R"({"ims": [{"p": "a"}, {"p": "b"}, {"p": "c"}, {"p": "d"}, {"p": "e"}]})");
    Profile::currentLevel() = Profile::levelsList()->LoadLevelInfo("1");
    // A description that somehow holds four pictures cannot be laid out: no pictures, no crash.
    auto info = std::make_shared<LevelInfo>(*Profile::currentLevel()->info);
    // Works on a copy, since the description is held by a shared pointer and others may hold the
    // same one. Five pictures were loaded, and dropping one gives the count of four that has no
    // slot table.
    info->images.pop_back();
    Profile::currentLevel()->info = info;
    Profile::SetCurrentSkin(&Info::skins[0]);
    // The scene is loaded directly, so the altered description stays the current one.
    world_.scenes().Load("Level");
    Frame(3);
    ASSERT_NE(Level::instance(), nullptr);
    EXPECT_TRUE(Level::instance()->images.empty());
    EXPECT_TRUE(Level::instance()->lines.empty());
}

}  // namespace
}  // namespace qv::test

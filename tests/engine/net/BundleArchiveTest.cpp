// BundleArchive: entries by name and picture, and the archives it must reject.
#include "engine/net/BundleArchive.h"

#include <gtest/gtest.h>

#include "tests/support/TestZip.h"

namespace qv {
namespace {

using test::MakeZip;

// Packs small archives in memory with MakeZip, opens them with BundleArchive and checks either the
// entries or the error. Names passed as the second argument of Open are required and count as
// data, which keeps them out of the sprite lookup. The rejection tests vary entry names, counts
// and sizes, then damage the bytes of an archive that opened. After a failed Open they expect no
// entries, so a caller cannot pick up half an archive.
TEST(BundleArchive, GivesEntriesByNameAndPicture) {
    auto bytes = MakeZip({{"level", R"({"name":"daily"})"}, {"cat.svg", "<svg/>"}, {"dog", "png bytes"}});
    BundleArchive bundle = BundleArchive::Open(bytes, {"level"});
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    EXPECT_EQ(bundle.Text("level"), R"({"name":"daily"})");
    EXPECT_EQ(bundle.EntryNames(), (std::vector<std::string>{"level", "cat.svg", "dog"}));
    EXPECT_EQ(bundle.FindSprite("cat"), "cat.svg");
    EXPECT_EQ(bundle.FindSprite("dog"), "dog");
    EXPECT_EQ(bundle.FindSprite("cow"), std::nullopt);
    EXPECT_EQ(bundle.Text("dog"), "png bytes");
    EXPECT_EQ(bundle.Entry("missing"), std::nullopt);
    // The sizes are those of the contents before compression, without the names: 16 for the JSON,
    // 6 for the svg and 9 for "png bytes", 31 in all.
    EXPECT_EQ(bundle.UnpackedBytes(), 16u + 6u + 9u);
    EXPECT_EQ(bundle.FindSprite("level"), std::nullopt) << "a required entry holds data, not a picture";
}

TEST(BundleArchive, RequiredEntriesAreTheCallersChoice) {
    auto pictures = MakeZip({{"cat.svg", "<svg/>"}, {"level", "{}"}});
    BundleArchive withoutRule = BundleArchive::Open(MakeZip({{"cat.svg", "<svg/>"}}));
    EXPECT_TRUE(withoutRule.ok()) << "no entry is required unless the caller says so";
    // The same entry that the first test hides from FindSprite is found here, because this call
    // does not list it as required.
    EXPECT_EQ(BundleArchive::Open(pictures).FindSprite("level"), "level");

    BundleArchive missing = BundleArchive::Open(MakeZip({{"cat.svg", "<svg/>"}}), {"level"});
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "bundle has no level entry");
    EXPECT_TRUE(missing.EntryNames().empty());
    // "level" is present, so the error has to name the one that is absent.
    BundleArchive oneOfTwo = BundleArchive::Open(pictures, {"level", "sound"});
    EXPECT_EQ(oneOfTwo.error(), "bundle has no sound entry");
}

TEST(BundleArchive, RejectsUnsafeOrOversizedArchives) {
    test::ZipEntries tooMany;
    // The <= makes one entry more than the limit. Dropping the last one further down leaves
    // exactly the limit, which must open.
    for (size_t i = 0; i <= BundleArchive::kMaxEntries; ++i)
        tooMany.push_back({"e" + std::to_string(i), "x"});
    // Each half fits on its own, but two of them pass the total by one or two bytes, so only a
    // running sum over the entries catches them.
    const std::string half(BundleArchive::kMaxUnpackedBytes / 2 + 1, 'z');
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* errorPart;
    };
    const Case cases[] = {
        {"path entry", MakeZip({{"level", "{}"}, {"Images/cat.png", "x"}}), "is a path"},
        {"folder entry", MakeZip({{"level", "{}"}, {"Images/", ""}}), "is a path"},
        {"parent entry", MakeZip({{"level", "{}"}, {"..", "x"}}), ".."},
        {"absolute entry", MakeZip({{"/etc/passwd", "x"}}), "is a path"},
        {"backslash entry", MakeZip({{"..\\evil", "x"}}), "is a path"},
        {"too many entries", MakeZip(tooMany), "more than 256"},
        {"entry over the total", MakeZip({{"big", std::string(BundleArchive::kMaxUnpackedBytes + 1, 'z')}}),
         "more than"},
        {"entries over the total", MakeZip({{"a", half}, {"b", half}}), "more than"},
        {"not a zip", std::vector<std::uint8_t>(100, 7), "not a valid zip"},
        {"empty", {}, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No entry is required here, so a missing "level" cannot be the cause of a failure; the
        // message must match the case's own fault.
        BundleArchive bundle = BundleArchive::Open(c.bytes);
        EXPECT_FALSE(bundle.ok());
        EXPECT_NE(bundle.error().find(c.errorPart), std::string::npos) << bundle.error();
        EXPECT_TRUE(bundle.EntryNames().empty());
    }
    // At the limits exactly, the archive opens.
    tooMany.pop_back();
    EXPECT_TRUE(BundleArchive::Open(MakeZip(tooMany)).ok());
    EXPECT_TRUE(
        BundleArchive::Open(MakeZip({{"big", std::string(BundleArchive::kMaxUnpackedBytes, 'z')}})).ok());
}

TEST(BundleArchive, RejectsDamagedOrTruncatedData) {
    std::string text;
    // The text comes to 18,890 bytes: 6 fixed characters on each of 2000 lines, plus 6,890 digits.
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
    auto bytes = MakeZip({{"level", text}});
    ASSERT_TRUE(BundleArchive::Open(bytes).ok());

    auto damaged = bytes;
    damaged[damaged.size() / 3] ^= 0x5a;  // inside the compressed data
    EXPECT_FALSE(BundleArchive::Open(damaged).ok());

    // A zip keeps its directory at the end, so the first half of the file has lost it.
    auto truncated =
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    EXPECT_FALSE(BundleArchive::Open(truncated).ok());

    // Headers that understate the unpacked size, as a zip bomb would: the entry must not unpack past it.
    auto lying = bytes;
    // Writes 10 as a four-byte little-endian number, the form in which zip headers store sizes.
    auto patchSize = [&](size_t at) {
        lying[at] = 10, lying[at + 1] = 0, lying[at + 2] = 0, lying[at + 3] = 0;
    };
    // These checks confirm that the archive starts with a local header, where the unpacked size is
    // at offset 22. If MakeZip laid it out differently, the patch would hit other bytes and the
    // test would prove nothing.
    ASSERT_EQ(lying[0], 'P');
    ASSERT_EQ(lying[2], 3);  // local header
    patchSize(22);
    // The directory at the end repeats the size, 24 bytes after its own signature. Both copies are
    // patched so that they agree, and a mere comparison of the two headers cannot reject the
    // archive.
    for (size_t i = 0; i + 4 < lying.size(); ++i)
        if (lying[i] == 'P' && lying[i + 1] == 'K' && lying[i + 2] == 1 && lying[i + 3] == 2)
            patchSize(i + 24);
    BundleArchive bomb = BundleArchive::Open(lying);
    EXPECT_FALSE(bomb.ok());
    EXPECT_EQ(bomb.Entry("level"), std::nullopt);
}

}  // namespace
}  // namespace qv

// Libraries opened on demand: the reason when one cannot be, and a preload that a use waits for.
#include "engine/os/SharedLibrary.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace qv {
namespace {

TEST(SharedLibrary, AMissingLibraryGivesItsReasonAndNoFunctions) {
    SharedLibrary missing("libquorvel-nothing.so.0");
    EXPECT_EQ(missing.Find<void (*)()>("anything"), nullptr);
    EXPECT_EQ(missing.handle(), nullptr);
    EXPECT_FALSE(missing.ready());
    EXPECT_TRUE(missing.error().starts_with("cannot open libquorvel-nothing.so.0: ")) << missing.error();
    EXPECT_EQ(missing.WhyMissing("anything"), missing.error());
    missing.Preload();  // nothing to wait for, and nothing breaks
    missing.Settle();
    EXPECT_EQ(missing.handle(), nullptr);
}

TEST(SharedLibrary, APreloadedLibraryIsReadyAndFindsItsFunctions) {
    SharedLibrary zlib("libz.so.1");
    zlib.Preload();
    zlib.Preload();                                                         // one preload at most
    const auto version = zlib.Find<decltype(&zlibVersion)>("zlibVersion");  // waits for the preload
    ASSERT_NE(version, nullptr) << zlib.error();
    EXPECT_TRUE(zlib.ready());
    EXPECT_STREQ(version(), ZLIB_VERSION);  // the header this was built with, from the same package
    EXPECT_EQ(zlib.error(), "");
    EXPECT_EQ(zlib.Find<void (*)()>("quorvel_nothing"), nullptr);
    EXPECT_EQ(zlib.WhyMissing("quorvel_nothing"), "libz.so.1 has no quorvel_nothing");
}

}  // namespace
}  // namespace qv

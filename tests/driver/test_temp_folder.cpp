// The tests' own temporary folders go when their test ends, however it ends.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/TempFolder.h"

namespace {

std::string seen;  // the folder of the last case (the failure checks see only statics)

void useAndFail() {
    const test_support::TempFolder folder("ends-early");
    seen = folder.path();
    std::filesystem::create_directories(folder / "save");
    std::ofstream(folder / "save/prefs.db") << "x";
    ASSERT_TRUE(false) << "the test ends here";
}

TEST(TempFolder, IsFreshAndGoesWithEverythingInItWhenAnAssertionEndsTheTest) {
    EXPECT_FATAL_FAILURE(useAndFail(), "the test ends here");
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(std::filesystem::exists(seen)) << seen;
}

TEST(TempFolder, TwoOfTheSameNameAreTwoFolders) {
    const test_support::TempFolder a("twin"), b("twin");
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(std::filesystem::is_directory(a.path()));
    EXPECT_TRUE(std::filesystem::is_empty(b.path()));
}

}  // namespace

/*
 * Checks how the resource folder is chosen: Candidates builds the ordered list of paths from the
 * executable's folder and the build tree, and Find returns the first one that exists on disk. A
 * folder given explicitly replaces that search altogether. When nothing fits, Find returns no
 * value and logs an error.
 */
#include "engine/sdl/ResourceLocator.h"
#include "common/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {
struct TempTree {
    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("tw_locator_" + std::to_string(::getpid()));
    TempTree() { fs::create_directories(root / "bin"); }
    ~TempTree() {
        // The overload with an error code does not throw, and an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};
} // namespace

TEST(ResourceLocator, TriesBesideTheExecutableThenThePrefixThenTheBuildTree) {
    // The prefix is the parent of the executable's folder: /opt/tw/bin gives /opt/tw.
    const auto c = ResourceLocator::Candidates("/opt/tw/bin", "/src/build/resources");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], "/opt/tw/bin/resources");
    EXPECT_EQ(c[1], "/opt/tw/share/tintwork/resources");
    EXPECT_EQ(c[2], "/src/build/resources");
}

TEST(ResourceLocator, TakesTheFirstFolderThatExists) {
    TempTree t;
    const std::string exe = (t.root / "bin").string();
    fs::create_directories(t.root / "share" / "tintwork" / "resources");
    // bin/resources does not exist yet, so the search goes on to the prefix; once it is created
    // below, it wins by its earlier place.
    EXPECT_EQ(ResourceLocator::Find(std::nullopt, exe, ""), (t.root / "share/tintwork/resources").string());
    fs::create_directories(t.root / "bin" / "resources");
    EXPECT_EQ(ResourceLocator::Find(std::nullopt, exe, ""), (t.root / "bin/resources").string());
}

TEST(ResourceLocator, AnExplicitFolderWinsAndMustExist) {
    TempTree t;
    fs::create_directories(t.root / "bin" / "resources");
    const std::string exe = (t.root / "bin").string();
    // An explicit folder is returned as given, with no "resources" added.
    EXPECT_EQ(ResourceLocator::Find(t.root.string(), exe, ""), t.root.string());
    Cobaltine::LogCapture cap;
    // A missing explicit folder is an error even though bin/resources exists: there is no
    // fallback.
    EXPECT_FALSE(ResourceLocator::Find((t.root / "nope").string(), exe, ""));
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Error, "[ResourceLocator] The resource folder " +
                                                             (t.root / "nope").string() + " does not exist"));
}

TEST(ResourceLocator, NothingFoundListsThePlacesTried) {
    TempTree t;
    Cobaltine::LogCapture cap;
    EXPECT_FALSE(ResourceLocator::Find(std::nullopt, (t.root / "bin").string(), ""));
    const auto errors = cap.Texts(Cobaltine::LogLevel::Error);
    // One message covers the whole search, not one for each place.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((t.root / "bin" / "resources").string()), std::string::npos);
    EXPECT_NE(errors[0].find("pass --resources DIR"), std::string::npos);
}

TEST(ResourceLocator, KnowsWhereThisExecutableIs) {
    const auto dir = ResourceLocator::ExecutableDir();
    ASSERT_TRUE(dir);
    EXPECT_TRUE(fs::exists(fs::path(*dir)));
}

TEST(ResourceLocator, TheBuildTreeIsNotTriedTwice) {
    // Beside the executable is /src/build/resources, the same path as the build tree's, so it is
    // listed once along with /src/share/tintwork/resources.
    const auto c = ResourceLocator::Candidates("/src/build", "/src/build/resources");
    EXPECT_EQ(c.size(), 2u);
}

// Whole-file reads, as the resources, the background resource requests and the data directory use
// them: every byte (NULs and high bytes included) in one container, an empty file as an empty one,
// and none for what is not a readable regular file.
#include "engine/WholeFile.h"

#include "engine/Resources.h"
#include "engine/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Each test starts from a fresh folder with one filled file, one empty file and a subfolder.
struct WholeFileTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tw-wholefile-" + std::to_string(::getpid()));
    // The resource root is shared by the whole process, so it is noted before a test changes it
    // and put back in TearDown.
    std::string previousRoot = Engine::Resources::Root();
    // The length 5 is needed, since without it the string would end at the NUL after "ab". With
    // the filling and "end" the file has 70008 bytes, more than 64 KiB, so a read that stops after
    // one block of that size or less would lose the tail.
    const std::string bytes = std::string("ab\0\xff\n", 5) + std::string(70000, 'x') + "end";

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        std::ofstream(dir / "data.bin", std::ios::binary) << bytes;
        std::ofstream(dir / "empty.bin", std::ios::binary);
    }
    void TearDown() override {
        Engine::Resources::SetRoot(previousRoot);
        fs::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

} // namespace

TEST_F(WholeFileTest, EveryByteOfTheFileInEitherContainer) {
    const auto text = Engine::ReadWholeFile<std::string>(Path("data.bin"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, bytes);
    const auto data = Engine::ReadWholeFile<std::vector<uint8_t>>(Path("data.bin"));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);
}

TEST_F(WholeFileTest, AnEmptyFileIsEmptyAndWhatIsNotAFileIsNone) {
    const auto empty = Engine::ReadWholeFile<std::string>(Path("empty.bin"));
    // An empty file still gives a value, which sets it apart from the failures below.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(Engine::ReadWholeFile<std::string>(Path("missing.bin")));
    // Linux lets a folder be opened for reading, so a successful open alone does not show that the
    // path is a file.
    EXPECT_FALSE(Engine::ReadWholeFile<std::vector<uint8_t>>(Path("folder")));
    EXPECT_FALSE(Engine::ReadWholeFile<std::string>(""));
}

TEST_F(WholeFileTest, TheDataDirectoryAndTheResourcesReadTheSameBytes) {
    EXPECT_EQ(Engine::Storage::ReadFile(Path("data.bin")), bytes);
    EXPECT_FALSE(Engine::Storage::ReadFile(Path("folder")));
    Engine::Resources::SetRoot(dir.string());
    const auto resource = Engine::Resources::ReadBytes("data.bin");
    ASSERT_TRUE(resource);
    EXPECT_EQ(std::string(resource->begin(), resource->end()), bytes);
    // Comparing with an empty string also fails for none, so this checks both that there is a
    // result and that it is empty.
    EXPECT_EQ(Engine::Resources::ReadText("empty.bin"), std::string());
    EXPECT_FALSE(Engine::Resources::ReadText("folder"));
    // With the root moved down a level, ../data.bin names a file that exists, so the refusal
    // cannot come from a missing file.
    Engine::Resources::SetRoot((dir / "folder").string());
    EXPECT_FALSE(Engine::Resources::ReadText("../data.bin")) << "a path out of the root is refused";
}

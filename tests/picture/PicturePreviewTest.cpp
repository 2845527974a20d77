/*
 * Checks the two ends of the preview tool: opening a level from a descriptor path, a bytes path or
 * a bare id, and generating the script that colours it. The opening tests first write their files
 * into a ResourceRoot's levels directory and then compare what OpenLevel returns, or the reason it
 * leaves in error. The script test needs no files and works on a LevelFileData in memory.
 */
#include "picture/PicturePreview.h"

#include "PictureFixture.h"
#include "game/GameManager.h"
#include "levels/LevelFileWriter.h"
#include "picture/PreviewScript.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace PictureTest;

namespace {
// The stream is a temporary, so it is flushed and closed when the statement ends and the bytes are
// on disk before the next call opens the file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
// Each call builds an equal value, so a test can compare the level it read with a fresh Small().
LevelFileData Small() {
    LevelFileData file;
    file.imageWidth = 20;
    file.imageHeight = 10;
    file.colors = {RgbaColor(1, 0, 0)};
    file.regions = {RectRegion(0, 0, 1, 1, 9, 9)};
    return file;
}
} // namespace

TEST(PicturePreviewOpen, OpensADescriptorABinaryFileOrAPackagedId) {
    ResourceRoot resources;
    const auto bytes = LevelFileWriter::Write(Small());
    // The compiler's output layout: OUT/levels/<id>.txt and OUT/levels/<id>_bytes.
    WriteBytes(resources.dir + "/levels/boat_bytes", bytes);
    // The second line names the level data relative to the resource root and without its suffix:
    // levels/boat stands for levels/boat_bytes.
    std::ofstream(resources.dir + "/levels/boat.txt") << "boat\nlevels/boat";
    std::string error;
    struct Case {
        std::string path;
        std::string id;
    } cases[] = {
        {resources.dir + "/levels/boat.txt", "boat"},
        {resources.dir + "/levels/boat_bytes", "boat"},
        {"boat", "boat"},
    };
    for (const Case& c : cases) {
        auto level = PicturePreview::OpenLevel(c.path, error);
        ASSERT_TRUE(level) << c.path << ": " << error;
        EXPECT_EQ(level->Id(), c.id) << c.path;
        ASSERT_NE(level->LevelFileData(), nullptr);
        EXPECT_EQ(*level->LevelFileData(), Small()) << c.path;
    }
}

TEST(PicturePreviewOpen, RefusesMissingAndDamagedFilesWithTheReason) {
    ResourceRoot resources;
    std::string error;
    EXPECT_FALSE(PicturePreview::OpenLevel(resources.dir + "/levels/none.txt", error));
    EXPECT_NE(error.find("cannot read the level descriptor"), std::string::npos) << error;

    std::ofstream(resources.dir + "/levels/one_line.txt") << "one_line";
    EXPECT_FALSE(PicturePreview::OpenLevel(resources.dir + "/levels/one_line.txt", error));
    EXPECT_NE(error.find("no second line"), std::string::npos) << error;

    auto bytes = LevelFileWriter::Write(Small());
    // One byte short is enough. The file still exists and can be read, so the refusal has to come
    // from parsing it.
    bytes.resize(bytes.size() - 1);
    WriteBytes(resources.dir + "/levels/cut_bytes", bytes);
    EXPECT_FALSE(PicturePreview::OpenLevel(resources.dir + "/levels/cut_bytes", error));
    EXPECT_NE(error.find("does not parse"), std::string::npos) << error;
}

TEST(PreviewScript, TargetsLandInTheirRegionWithAMarginAndSkipUncolourableOnes) {
    LevelFileData file = Small();
    file.imageWidth = file.imageHeight = 40;
    // Pixels on the square's diagonal belong to neither triangle: the target must avoid it.
    file.regions[0] = RectRegion(0, 0, 1, 1, 29, 29);
    file.regions.push_back(RectRegion(1, -1, 31, 1, 39, 9)); // never coloured: no target
    Region thin = RectRegion(2, 0, 0, 0, 39, 0);             // a sliver with no pixel strictly inside
    file.regions.push_back(thin);
    const auto targets = PreviewScript::Targets(file);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].region, 0);
    EXPECT_EQ(targets[0].margin, PreviewScript::WantedMargin);
    // All 25 pixels of the 5 x 5 block around the target must be in the region, so a tap that
    // lands up to two pixels off still hits it.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_TRUE(GameManager::IsPixelInRegion(file.regions[0], targets[0].x + dx, targets[0].y + dy));
    const std::string script = PreviewScript::ColourEveryRegion(file, "shot");
    // The script counts colours from 1, so colour index 0 becomes 1. The newline in the pattern
    // keeps 10 or 12 from matching.
    EXPECT_NE(script.find("tap-colour 1\n"), std::string::npos);
    EXPECT_NE(script.find("tap-picture " + std::to_string(targets[0].x) + " " + std::to_string(targets[0].y)),
              std::string::npos);
    // Matching the last three commands as one string checks their order as well.
    EXPECT_NE(script.find("screenshot shot-end.png\nexpect-finished\nquit\n"), std::string::npos);
}

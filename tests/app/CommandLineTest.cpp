/*
 * Feeds argument lists to CommandLine::Parse and checks what comes back. A list that parses gives
 * a result that tests true and whose fields are read through it; a refused one gives a result that
 * tests false and leaves the reason in the caller's error string. The tests cover flags, export
 * requests, defaults and refusal messages, and share no state.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using Cobaltine::Tintwork::CommandLine;

TEST(CommandLine, ReadsEveryFlag) {
    std::string error;
    auto c = CommandLine::Parse({"--headless", "--size", "320x480", "--resources", "/r", "--data-dir", "/d",
                                 "--script", "s.txt", "--scene", "ui-gallery"},
                                error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->width, 320);
    EXPECT_EQ(c->height, 480);
    EXPECT_EQ(c->resources, "/r");
    EXPECT_EQ(c->dataDir, "/d");
    EXPECT_EQ(c->script, "s.txt");
    EXPECT_EQ(c->scene, "ui-gallery");
}

TEST(CommandLine, ExportsALevelToAPng) {
    std::string error;
    auto c = CommandLine::Parse({"--level", "fox", "--export-png", "/tmp/fox.png"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->level, "fox");
    EXPECT_EQ(c->exportPng, "/tmp/fox.png");
    // sizeGiven records that --size was passed, which width and height can't show: an explicit
    // 540x960 has the same numbers as the default.
    EXPECT_FALSE(c->sizeGiven);
    c = CommandLine::Parse({"--size", "600x600", "--level", "fox", "--export-png", "/tmp/fox.png"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->sizeGiven);
}

TEST(CommandLine, ExportsATimeLapseAsAGifAndAsFrames) {
    std::string error;
    auto c = CommandLine::Parse({"--level", "fox", "--export-gif", "/tmp/fox.gif"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->exportGif, "/tmp/fox.gif");
    EXPECT_FALSE(c->exportFrames);
    // One export target is enough for Exporting(); exportFrames was left unset and tests false.
    EXPECT_TRUE(c->Exporting());
    c = CommandLine::Parse(
        {"--level", "fox", "--size", "256x256", "--export-frames", "/tmp/fox", "--export-gif", "f.gif"},
        error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->exportFrames, "/tmp/fox");
    EXPECT_EQ(c->exportGif, "f.gif");
    EXPECT_TRUE(c->sizeGiven);
    // A level without an export target still parses, so the dependency runs one way: exports need
    // --level, but --level needs no export.
    EXPECT_FALSE(CommandLine::Parse({"--level", "fox"}, error)->Exporting());
}

TEST(CommandLine, DefaultsToAPortraitWindow) {
    std::string error;
    auto c = CommandLine::Parse({}, error);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->headless);
    EXPECT_EQ(c->width, 540);
    EXPECT_EQ(c->height, 960);
    EXPECT_FALSE(c->resources);
}

TEST(CommandLine, RefusesWhatItCannotRead) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "540"}, "--size wants WIDTHxHEIGHT (16..8192 each), not 540"},
        {{"--size", "0x960"}, "--size wants WIDTHxHEIGHT (16..8192 each), not 0x960"},
        {{"--size", "99999x960"}, "--size wants WIDTHxHEIGHT (16..8192 each), not 99999x960"},
        {{"--size", "540x960px"}, "--size wants WIDTHxHEIGHT (16..8192 each), not 540x960px"},
        {{"--script"}, "--script needs a value"},
        {{"--fullscreen"}, "unknown argument --fullscreen"},
        {{"--export-png", "x.png"}, "--export-png needs --level"},
        {{"--level", "fox", "--export-png"}, "--export-png needs a value"},
        {{"--export-gif", "fox.gif"}, "--export-gif needs --level"},
        {{"--export-frames", "frames"}, "--export-frames needs --level"},
        {{"--level", "fox", "--export-gif"}, "--export-gif needs a value"},
        {{"--level", "fox", "--export-frames", ""}, "--export-frames needs a file or folder name"},
    };
    // Each row gets a fresh error string, so a message left by the row before can't satisfy the
    // next one.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.error;
        // The whole message is compared, limits and echoed value included: 0x960 falls below 16,
        // 99999x960 goes above 8192, and 540x960px fails on the text after the height.
        EXPECT_EQ(error, c.error);
    }
}

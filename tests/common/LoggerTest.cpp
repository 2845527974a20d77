/*
 * Checks a static logging front that writes tagged lines to the program log and, when a registered
 * component asks for it, also to an on-screen text. The program log gets its line at once from any
 * thread. The text is changed on the main thread only: lines from elsewhere wait for the next
 * frame or the next main-thread line. Only one component is registered at a time, and logging
 * works without one.
 */
#include "common/components/Logger.h"
#include "common/Log.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Cobaltine;

namespace {
// The capture is declared before the scene and so destroyed after it, which lets it take lines
// logged while the scene's objects go away.
struct LoggerFixture : ::testing::Test {
    LogCapture cap;
    Engine::Scene scene;
    Engine::FixedClock clock;

    Logger& AddLogger(Logger::Config config, const char* name = "logger") {
        return scene.CreateObject(name).AddComponent<Logger>(config);
    }
};
} // namespace

TEST_F(LoggerFixture, WritesTagAndMessageAtTheMatchingLevelWithoutALoggerComponent) {
    Logger::Log("AdMob", "Showing banner ad");
    Logger::LogWarning("AdMob", "slow");
    // The braces must come out unchanged: the message is plain text, not a format string.
    Logger::LogError("MobileAdsManager", "failed: {0}");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "[AdMob] Showing banner ad"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "[AdMob] slow"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[MobileAdsManager] failed: {0}"));
    EXPECT_EQ(cap.Lines().size(), 3u);
}

TEST_F(LoggerFixture, OnScreenTextGetsEveryLineAfterALineFeedWithColouredWarningsAndErrors) {
    Logger::Config config;
    config.showOnScreen = true;
    config.colorLogs = true;
    config.warningColor = RgbaColor::FromBytes(255, 204, 0, 255);
    // The alpha byte 128 is 80 in hexadecimal, which gives the FF000080 tag expected below.
    config.errorColor = RgbaColor::FromBytes(255, 0, 0, 128);
    Logger& logger = AddLogger(config);
    int changes = 0;
    std::string lastSeen;
    // Listeners receive the whole text so far, not just the added line, so the last call must
    // equal the complete expected text.
    logger.LogTextChanged.Add([&](const std::string& text) {
        ++changes;
        lastSeen = text;
    });

    Logger::Log("AdMob", "Interstitial Ad loaded");
    Logger::LogWarning("AdMob", "Nothing will happen");
    Logger::LogError("AdMob", "Interstitial Ad failed to load");
    const std::string expected = "\n[AdMob] Interstitial Ad loaded"
                                 "\n<color=#FFCC00FF>[AdMob] Nothing will happen</color>"
                                 "\n<color=#FF000080>[AdMob] Interstitial Ad failed to load</color>";
    EXPECT_EQ(logger.LogText(), expected);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(lastSeen, expected);
    // The program log gets the plain lines.
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "[AdMob] Nothing will happen"));
}

TEST_F(LoggerFixture, WithoutColouringWarningsAreAppendedPlain) {
    Logger::Config config;
    config.showOnScreen = true;
    Logger& logger = AddLogger(config);
    Logger::LogWarning("Ads", "w");
    Logger::LogError("Ads", "e");
    EXPECT_EQ(logger.LogText(), "\n[Ads] w\n[Ads] e");
}

TEST_F(LoggerFixture, WithoutAnOnScreenLogTheTextStaysEmpty) {
    Logger& logger = AddLogger({});
    Logger::Log("Ads", "x");
    EXPECT_EQ(logger.LogText(), "");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "[Ads] x"));
}

// The second component keeps its on-screen setting but is never registered, so new lines go to the
// first one alone.
TEST_F(LoggerFixture, SecondLoggerWarnsAndStaysUnregistered) {
    Logger::Config config;
    config.showOnScreen = true;
    Logger& first = AddLogger(config, "first");
    Logger& second = AddLogger(config, "second");
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "[Logger] There is more than one Logger in the scene."));
    EXPECT_EQ(Logger::Instance(), &first);
    Logger::Log("Ads", "x");
    EXPECT_EQ(first.LogText(), "\n[Ads] x");
    EXPECT_EQ(second.LogText(), "");
}

TEST_F(LoggerFixture, DestroyedLoggerUnregisters) {
    Logger::Config config;
    config.showOnScreen = true;
    Logger& logger = AddLogger(config);
    EXPECT_EQ(Logger::Instance(), &logger);
    // The test steps a frame after Destroy before it expects the instance to be null; the
    // reference must not be used from then on.
    logger.Object().Destroy();
    scene.Step(clock);
    EXPECT_EQ(Logger::Instance(), nullptr);
    Logger::Log("Ads", "after");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "[Ads] after"));
}

TEST_F(LoggerFixture, LinesFromOtherThreadsReachTheTextOnTheMainThreadNextFrame) {
    Logger::Config config;
    config.showOnScreen = true;
    Logger& logger = AddLogger(config);
    // Joining first makes sure the line has been posted, so the empty text below shows a
    // deliberate delay and not a race.
    std::thread([] { Logger::Log("SDK", "from a thread"); }).join();
    EXPECT_EQ(logger.LogText(), "");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "[SDK] from a thread"));
    scene.Step(clock);
    EXPECT_EQ(logger.LogText(), "\n[SDK] from a thread");
    // A later main-thread line comes after it even before the next frame.
    std::thread([] { Logger::Log("SDK", "second"); }).join();
    // Logging from the main thread first takes in the waiting line, so "second" stays ahead of
    // "third" without a step in between.
    Logger::Log("Main", "third");
    EXPECT_EQ(logger.LogText(), "\n[SDK] from a thread\n[SDK] second\n[Main] third");
}

TEST(LoggerHex, ChannelsAreClampedAndRounded) {
    EXPECT_EQ(Logger::HexRgba({1, 1, 1, 1}), "FFFFFFFF");
    EXPECT_EQ(Logger::HexRgba({0, 0, 0, 0}), "00000000");
    // 0.5 * 255 is 127.5 and rounds to 128, hex 80; -1 is clamped to 00 and 2 to FF; 0.2 * 255 is
    // 51, hex 33.
    EXPECT_EQ(Logger::HexRgba({0.5f, -1, 2, 0.2f}), "8000FF33");
}

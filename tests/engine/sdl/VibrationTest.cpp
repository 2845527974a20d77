// Vibration on a desktop without a rumble device: a log line, once per app run; the player's
// switch (the filter) drops vibrations silently.
#include "common/Log.h"
#include "engine/sdl/Device.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
constexpr const char* NoMotor = "[Device] Vibrate 30 ms (no vibration motor on this device)";

size_t Lines(const Cobaltine::LogCapture& cap) {
    size_t n = 0;
    for (const std::string& line : cap.Texts(Cobaltine::LogLevel::Info))
        n += line.rfind("[Device] Vibrate", 0) == 0;
    return n;
}
} // namespace

TEST(Vibration, WithoutARumbleDeviceItSaysSoOnceARun) {
    Device::ResetVibration();
    Cobaltine::LogCapture cap;
    for (int i = 0; i < 3; ++i) {
        Device::Vibrate(30);
        EXPECT_FALSE(Device::VibrationPlayed());
    }
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Info, NoMotor));
    EXPECT_EQ(Lines(cap), 1u);
    Device::ResetVibration(); // a new run says it again
    Device::Vibrate(30);
    EXPECT_EQ(Lines(cap), 2u);
}

TEST(Vibration, AFilterThatSaysNoDropsTheVibrationSilently) {
    Device::ResetVibration();
    Cobaltine::LogCapture cap;
    bool allowed = false;
    Device::SetVibrationFilter([&] { return allowed; });
    Device::Vibrate(30);
    EXPECT_EQ(Lines(cap), 0u);
    allowed = true;
    Device::Vibrate(30);
    EXPECT_EQ(Lines(cap), 1u);
    Device::SetVibrationFilter(nullptr);
    Device::ResetVibration();
}

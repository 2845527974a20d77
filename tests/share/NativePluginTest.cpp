/*
 * Checks how the static NativePlugin calls behave when no share plugin is set: each operation
 * answers false and the error text stays empty.
 */
#include "share/NativePlugin.h"
#include "common/Log.h"
#include "share/ISharePlugin.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

TEST(NativePlugin, WithoutAPluginNothingExistsAndEveryOperationFails) {
    // The plugin is set through a static call, so one from an earlier test could still be in
    // place; clearing it makes the result independent of test order.
    NativePlugin::SetPlugin(nullptr);
    LogCapture cap;
    EXPECT_FALSE(NativePlugin::Exists());
    EXPECT_FALSE(NativePlugin::Exists());
    EXPECT_EQ(cap.Count(LogLevel::Error), 2u); // once per call
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[NativePlugin] SharePlugin has not been imported."));
    EXPECT_FALSE(NativePlugin::TryShareToTwitter("/p.png"));
    EXPECT_FALSE(NativePlugin::TryShareToInstagram("/p.png"));
    EXPECT_FALSE(NativePlugin::ShareToOther("/p.png"));
    EXPECT_FALSE(NativePlugin::HasPhotosPermission());
    EXPECT_FALSE(NativePlugin::SaveImageToPhotos("/p.png", "n", "d"));
    EXPECT_FALSE(NativePlugin::ShowImagePicker("o", "m", "/p.png"));
    EXPECT_EQ(NativePlugin::LastError(), "");
}

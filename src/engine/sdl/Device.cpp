#include "engine/sdl/Device.h"

#include "common/Log.h"
#include "engine/Storage.h"
#include "engine/ui/Display.h"

namespace Engine {

namespace {
bool quitRequested = false;
}

float Device::Dpi() {
    return Display::Dpi();
}

void Device::Vibrate(int milliseconds) {
    Cobaltine::LogInfo("[Device] Vibrate " + std::to_string(milliseconds) +
                       " ms (no vibration motor on this device)");
}

void Device::Quit() {
    quitRequested = true;
}
bool Device::QuitRequested() {
    return quitRequested;
}
void Device::ResetQuit() {
    quitRequested = false;
}
void Device::SetDataDir(const std::string& dir) {
    Storage::SetDataDir(dir);
}
const std::string& Device::DataDir() {
    return Storage::DataDir();
}

} // namespace Engine

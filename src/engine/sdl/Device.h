#pragma once
// The device as the game sees it: DPI, vibration, quitting, the data directory. On the desktop a
// vibration is a log line. Quit asks the frame loop to stop after the current frame. Main thread.
#include <string>

namespace Engine {

class Device {
public:
    static float Dpi();
    static void Vibrate(int milliseconds = 40);
    static void Quit();
    static bool QuitRequested();
    // Forgets a quit request (a new app run in the same process, e.g. in tests).
    static void ResetQuit();
    // The persistent data directory (--data-dir); see Engine::Storage.
    static void SetDataDir(const std::string& dir);
    static const std::string& DataDir();
};

} // namespace Engine

#pragma once
// The device as the game sees it: DPI, vibration, quitting, the data directory. Quit asks the frame
// loop to stop after the current frame. Main thread.
//
// Vibration is the platform's: a phone backend drives its motor. On the desktop the first
// vibration of an app run looks for a haptic device with rumble (a game controller) through SDL's
// haptic subsystem and plays the rumble on it; when there is none (or the app is headless, or no
// app runs) it says so once in the log and every vibration of the run does nothing.
#include <functional>
#include <string>

namespace Engine {

class Device {
public:
    static float Dpi();
    static void Vibrate(int milliseconds = 40);
    // Asked before every vibration (the player's vibration switch); false drops it silently. None:
    // every vibration goes ahead.
    static void SetVibrationFilter(std::function<bool()> filter);
    // Whether the last vibration reached a rumble device (false on a desktop without one).
    static bool VibrationPlayed();
    // Starts a new app run's vibration: the next vibration looks for a device again and may say so
    // once again. App calls it when it starts (headless: no device is looked for) and stops.
    static void ResetVibration(bool allowHaptics = false);
    static void Quit();
    static bool QuitRequested();
    // Forgets a quit request (a new app run in the same process, e.g. in tests).
    static void ResetQuit();
    // The persistent data directory (--data-dir); see Engine::Storage.
    static void SetDataDir(const std::string& dir);
    static const std::string& DataDir();
};

} // namespace Engine

#pragma once
// The tagged logger: Logger::Log/LogWarning/LogError(tag, message) write "[tag] message" to the
// program log at the matching level. When a Logger component with an on-screen log is registered,
// the line is also appended to its log text after a line feed; with colouring enabled, warnings
// and errors are appended as "<color=#RRGGBBAA>line</color>" in the configured colours.
//
// Registration: the first Logger component created becomes the instance; a second one logs
// "[Logger] There is more than one Logger in the scene." and stays unregistered (its text never
// changes). The static functions work with or without an instance.
//
// Threads: the static functions may be called from any thread. The log text belongs to the main
// thread: a line logged on another thread reaches the text (and LogTextChanged) in the instance's
// next frame, after the lines the main thread appended before then.
#include "common/Callback.h"
#include "common/Types.h"
#include "engine/Scene.h"

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Cobaltine {

class Logger : public Engine::Component {
public:
    struct Config {
        bool showOnScreen = false; // keep an on-screen log text
        bool colorLogs = false;    // wrap warnings and errors in colour tags
        RgbaColor warningColor = RgbaColor(1, 0.92f, 0.016f, 1);
        RgbaColor errorColor = RgbaColor(1, 0, 0, 1);
    };

    Logger() = default;
    explicit Logger(Config config) : config(config) {}

    static void Log(std::string_view tag, std::string_view message);
    static void LogWarning(std::string_view tag, std::string_view message);
    static void LogError(std::string_view tag, std::string_view message);

    // The registered logger, or null.
    static Logger* Instance();

    // The on-screen log so far (main thread). Empty unless showOnScreen is set.
    const std::string& LogText() const { return logText; }
    void ClearLogText();
    // Raised on the main thread with the new text whenever it changes.
    Callback<const std::string&> LogTextChanged;

    const Config& Settings() const { return config; }
    // "RRGGBBAA", upper-case hex, each channel clamped to 0..1 and rounded to 0..255.
    static std::string HexRgba(RgbaColor color);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static void Write(int level, std::string_view tag, std::string_view message);
    void Append(const std::string& line);
    void FlushPending();

    Config config;
    std::string logText;
    std::thread::id mainThread;
    std::vector<std::string> pending; // lines from other threads, not yet in logText (RegistryLock)
};

} // namespace Cobaltine

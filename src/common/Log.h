#pragma once
// One logging sink for the whole program. Everything logs through LogInfo/LogWarning/LogError;
// the sink writes to stderr by default, and tests swap it for a capture (LogCapture).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Cobaltine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAt(LogLevel level, std::string_view message);

// Replaces the sink; returns the previous one. Thread-safe: workers may log.
LogSink SetLogSink(LogSink sink);
std::string_view LogLevelName(LogLevel level);

// Captures every line logged while it lives (and still forwards nothing to stderr).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // Texts of the lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Line> lines;
    LogSink previous;
};

} // namespace Cobaltine

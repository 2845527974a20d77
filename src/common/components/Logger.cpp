/*
 * Writes tagged lines to the program log and mirrors them into the text of one registered
 * component. The static log calls funnel into Write, which logs first, then appends at once on the
 * main thread or parks the line in `pending`. OnUpdate later moves parked lines into the text
 * through FlushPending. The registry lock is released before listeners run, because the mutex is
 * not recursive and a listener may log again.
 */
#include "common/components/Logger.h"

#include "common/Format.h"
#include "common/Log.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Cobaltine {
namespace {
// Guards `registered` and the registered logger's pending lines. Written only on the main thread
// (creation and destruction of the component); other threads read under it.
std::mutex& RegistryLock() {
    static std::mutex m;
    return m;
}
Logger* registered = nullptr;

enum Level { Info, Warning, Error };
} // namespace

Logger* Logger::Instance() {
    std::lock_guard lock(RegistryLock());
    return registered;
}

void Logger::Log(std::string_view tag, std::string_view message) {
    Write(Info, tag, message);
}
void Logger::LogWarning(std::string_view tag, std::string_view message) {
    Write(Warning, tag, message);
}
void Logger::LogError(std::string_view tag, std::string_view message) {
    Write(Error, tag, message);
}

std::string Logger::HexRgba(RgbaColor c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {c.r, c.g, c.b, c.a}) {
        // NaN needs its own test, since clamp would pass it through and lround has no defined
        // value for it.
        const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
        // 0.92 gives 234.6, rounded to 235: high digit 14 is E, low digit 11 is B, so "EB".
        const int byte = int(std::lround(clamped * 255.0f));
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

void Logger::Write(int level, std::string_view tag, std::string_view message) {
    const std::string line = Format("[{0}] {1}", tag, message);
    LogAt(level == Warning ? LogLevel::Warning : level == Error ? LogLevel::Error : LogLevel::Info, line);

    Logger* target = nullptr;
    std::string shown;
    {
        std::lock_guard lock(RegistryLock());
        if (!registered || !registered->config.showOnScreen)
            return;
        target = registered;
        shown = line;
        if (level != Info && target->config.colorLogs)
            shown = Format(
                "<color=#{0}>{1}</color>",
                HexRgba(level == Warning ? target->config.warningColor : target->config.errorColor), line);
        // Colour tags are already applied here, so a parked line needs no more formatting when it
        // is flushed.
        if (std::this_thread::get_id() != target->mainThread) {
            target->pending.push_back(std::move(shown));
            return;
        }
    }
    // Main thread: the logger cannot be destroyed under us. Earlier lines of other threads first.
    target->FlushPending();
    target->Append(shown);
    target->LogTextChanged.Invoke(target->logText);
}

void Logger::Append(const std::string& line) {
    logText += '\n';
    logText += line;
}

void Logger::FlushPending() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(RegistryLock());
        // The swap empties `pending` under the lock, so appending and notifying can go on without
        // it.
        lines.swap(pending);
    }
    for (const auto& l : lines)
        Append(l);
    // Listeners get one call per batch, however many lines it held.
    if (!lines.empty())
        LogTextChanged.Invoke(logText);
}

void Logger::ClearLogText() {
    {
        std::lock_guard lock(RegistryLock());
        // Parked lines go too, or the next frame would bring back text logged before the clear.
        pending.clear();
    }
    if (logText.empty())
        return;
    logText.clear();
    LogTextChanged.Invoke(logText);
}

void Logger::OnCreate() {
    {
        std::lock_guard lock(RegistryLock());
        if (!registered) {
            // Set before the pointer is published, because Write compares thread ids as soon as it
            // sees an instance.
            mainThread = std::this_thread::get_id();
            registered = this;
            return;
        }
    }
    Cobaltine::LogWarning("[Logger] There is more than one Logger in the scene.");
}

void Logger::OnUpdate() {
    if (Instance() == this)
        FlushPending();
}

void Logger::OnDestroy() {
    std::lock_guard lock(RegistryLock());
    // Destroying an unregistered duplicate leaves the registered logger in place.
    if (registered == this)
        registered = nullptr;
}

} // namespace Cobaltine

/*
 * Sends each message to one replaceable sink, or to stderr while none is set, and offers a capture
 * that installs itself as that sink. One mutex covers both the swap and the call, so messages from
 * several threads reach the sink one at a time. Each capture puts back the sink it replaced, so
 * nested captures must end in reverse order of creation.
 */
#include "common/Log.h"

#include <cstdio>

namespace Cobaltine {
namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void LogAt(LogLevel level, std::string_view message) {
    // Held while the sink runs: a sink that logs or swaps the sink would lock this non-recursive
    // mutex twice.
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    // A view need not end in NUL, so the precision bounds the read.
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level).data(), int(message.size()), message.data());
}

void LogInfo(std::string_view message) { LogAt(LogLevel::Info, message); }
void LogWarning(std::string_view message) { LogAt(LogLevel::Warning, message); }
void LogError(std::string_view message) { LogAt(LogLevel::Error, message); }

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

LogCapture::LogCapture() {
    previous = SetLogSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex);
        lines.push_back({level, std::string(text)});
    });
}

// The swap waits for a running log call, so the lambda is no longer using the members when they
// are destroyed.
LogCapture::~LogCapture() { SetLogSink(std::move(previous)); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.level == level)
            out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    for (const auto& l : lines)
        if (l.level == level && l.text == text)
            return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (const auto& l : lines)
        n += l.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

} // namespace Cobaltine

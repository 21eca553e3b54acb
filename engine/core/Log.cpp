/*
 * Delivers each log entry to one process-wide sink that can be swapped at run time. Write copies
 * the sink under a mutex and calls that copy afterwards, while a LogCapture installs a sink that
 * appends to its own list and puts the earlier one back in its destructor. Each capture guards its
 * entries with a mutex of its own.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

// Local statics are built on first use, so logging already works while other files' globals are
// being initialised.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = &Log::WriteToStderr;
    return sink;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text)};
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    // Called after the lock is released, so a sink may call SetSink without deadlocking. An empty
    // sink drops the entry.
    if (sink) sink(entry);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::WriteToStderr(const LogEntry& entry) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(entry.level), entry.text.c_str());
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    // The lambda holds this, so the capture has to stay at one address while installed.
    previous_ = Log::SetSink([this](const LogEntry& entry) {
        if (echo_) Log::WriteToStderr(entry);
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(entries_.size());
    for (const auto& e : entries_) texts.push_back(e.text);
    return texts;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& e : entries_) n += e.text == text ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    // An empty fragment matches any entry, so the result is then false only when nothing was
    // captured.
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine

#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The one log sink of the program. Thread-safe: the ads SDK logs from its own threads.
// By default entries go to stderr; a front end or a test installs its own sink.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Replaces the sink; returns the previous one so that it can be restored.
    static Sink SetSink(Sink sink);
    static void WriteToStderr(const LogEntry& entry);
    static const char* LevelName(LogLevel level);
};

// Collects every log entry while it lives (tests read it back). Nested captures restore
// the previous sink in reverse order.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Texts() const;
    // How many entries have exactly this text.
    int Count(std::string_view text) const;
    // Whether some entry contains this fragment.
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
    bool echo_;
};

}  // namespace engine

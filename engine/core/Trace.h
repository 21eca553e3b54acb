#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a run can be asked to trace. Each channel is routed on its own, so a hook of a channel
// that is off costs one load and one branch.
enum class TraceChannel : std::uint8_t { Sound, Anim, Scene, Prefs };
inline constexpr int kTraceChannelCount = 4;

// A set of channels, one bit per channel.
using TraceChannels = std::uint8_t;
constexpr TraceChannels TraceBit(TraceChannel channel) {
    return static_cast<TraceChannels>(1u << static_cast<unsigned>(channel));
}
inline constexpr TraceChannels kAllTraceChannels = (1u << kTraceChannelCount) - 1;

// "sound", "anim", "scene", "prefs".
const char* TraceChannelName(TraceChannel channel);
std::optional<TraceChannel> TraceChannelNamed(std::string_view name);

// Receives traced events, one call per event; the text is one line without its time (the sink
// knows the clock). Events come from the main thread, except preference writes, which another
// thread may make.
class TraceSink {
public:
    virtual void Event(TraceChannel channel, std::string_view text) = 0;
    // Where an asset came from ("audio/voice/en/cow.ogg"), or "" when the sink cannot tell.
    virtual std::string AssetPath(const void* /*asset*/) { return {}; }

protected:
    ~TraceSink() = default;
};

class Trace {
public:
    // The sink of a channel, or null when the channel is off.
    static TraceSink* To(TraceChannel channel) {
        return sinks_[static_cast<int>(channel)].load(std::memory_order_acquire);
    }
    // Sends the given channels to `sink` (null turns them off); the others keep their sinks.
    static void Route(TraceChannels channels, TraceSink* sink);

private:
    static inline std::atomic<TraceSink*> sinks_[kTraceChannelCount] = {};
};

// Routes channels to a sink while it lives, then turns them off again.
class TraceScope {
public:
    TraceScope(TraceChannels channels, TraceSink& sink) : channels_(channels) {
        Trace::Route(channels, &sink);
    }
    ~TraceScope() { Trace::Route(channels_, nullptr); }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    TraceChannels channels_;
};

// Builds the text of one event: words separated by spaces. Values are escaped so that one
// event stays one short line: a value with spaces, quotes, '=', control characters or bytes
// that are not UTF-8 is quoted with C-style escapes, and a long value is cut with the number
// of bytes left out.
class TraceText {
public:
    static constexpr std::size_t kMaxValueBytes = 80;

    explicit TraceText(std::string_view verb) : text_(verb) {}

    // A value of the game's (an object path, a name): escaped.
    TraceText& Value(std::string_view value);
    // key=value, both escaped.
    TraceText& Field(std::string_view key, std::string_view value);
    TraceText& Int(std::string_view key, std::int64_t value);
    TraceText& Bool(std::string_view key, bool value);
    // The shortest text that reads back as the same float.
    TraceText& Float(std::string_view key, float value);
    // Rounded to `decimals` places, trailing zeros left out ("0.7", "1").
    TraceText& Decimal(std::string_view key, double value, int decimals);
    // A word of the trace's own ("once", "durable"): written as it is.
    TraceText& Word(std::string_view word);

    const std::string& str() const { return text_; }
    void SendTo(TraceSink& sink, TraceChannel channel) const { sink.Event(channel, text_); }

    // The escaping used for values, on its own (tests and other writers use it).
    static void AppendEscaped(std::string& out, std::string_view value);

private:
    std::string text_;
};

}  // namespace engine

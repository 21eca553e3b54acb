/*
 * Plays the game without a window by moving a manual clock and the world on by the same frame
 * length, and records what is logged meanwhile. The constructor takes over the log sink, so
 * entries flow through Write into the transcript, the stored lines and the counters, under one
 * mutex. Run needs a booted host and sums up the end state with a hash; Finish then shuts the host
 * down and refreshes the counts.
 */
#include "cli/HeadlessRunner.h"

#include <cstdio>
#include <iomanip>
#include <mutex>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/PreferenceKeys.h"

namespace cli {

namespace {

// FNV-1a, 64 bits: stable across runs and platforms.
class Hasher {
public:
    // The closing zero byte keeps neighbouring texts apart: without it "ab", "c" and "a", "bc"
    // would feed the same bytes and hash alike.
    void Add(std::string_view text) {
        for (unsigned char c : text) {
            value_ ^= c;
            value_ *= 0x100000001b3ull;
        }
        Add('\0');
    }
    void Add(char c) {
        value_ ^= static_cast<unsigned char>(c);
        value_ *= 0x100000001b3ull;
    }
    // Hashes the printed text, not the bits, so differences below the fourth decimal vanish:
    // 1.00001 and 1.00002 both go in as "1.0000".
    void Add(float f) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", static_cast<double>(f));
        Add(std::string_view(text));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace

HeadlessRunner::HeadlessRunner(GameHost& host, std::ostream& transcript)
    : host_(host), transcript_(transcript) {
    // The sink captures this, so the former one is kept and put back by the destructor before the
    // members go.
    previous_ = engine::Log::SetSink([this](const engine::LogEntry& e) { Write(e); });
}

HeadlessRunner::~HeadlessRunner() { engine::Log::SetSink(std::move(previous_)); }

void HeadlessRunner::Write(const engine::LogEntry& e) {
    std::lock_guard lock(transcriptMutex_);
    // Stored without time stamp or level, so neither reaches the state hash.
    lines_.push_back(e.text);
    if (e.level == engine::LogLevel::Error) ++errors_;
    if (e.level == engine::LogLevel::Warning) ++warnings_;
    // While the host shuts down its world is going: the run's last time stands.
    const double now = host_.running() ? host_.world().time().exactTime : endTime_;
    transcript_ << std::fixed << std::setprecision(2) << "[" << now << "s] "
                << (e.level == engine::LogLevel::Info ? "" : engine::Log::LevelName(e.level))
                << (e.level == engine::LogLevel::Info ? "" : ": ") << e.text << "\n";
}

void HeadlessRunner::Finish(Summary& summary) {
    // The time has to be saved before Shutdown, as Write falls back on it once the world is gone.
    // The lock ends with this block: Shutdown logs through Write, which takes the same
    // non-recursive mutex.
    if (host_.running()) {
        std::lock_guard lock(transcriptMutex_);
        endTime_ = host_.world().time().exactTime;
    }
    host_.Shutdown();
    std::lock_guard lock(transcriptMutex_);
    summary.errors = errors_;
    summary.warnings = warnings_;
}

void HeadlessRunner::Trace(std::uint8_t channels, std::ostream* out) {
    // The old writer goes before a new one is made, so there are never two at once. The new one
    // shares the mutex that guards the transcript.
    trace_.reset();
    if (channels)
        trace_ = std::make_unique<TraceWriter>(host_, out ? *out : transcript_, transcriptMutex_,
                                               channels);
}

// Everything is fed in a fixed order, so the same objects walked in another order give another
// hash. Of a position only x and y count.
std::uint64_t HeadlessRunner::StateHash(engine::World& world, const std::vector<std::string>& log) {
    Hasher h;
    // Only reads: each transform up the chains is compared once for the whole walk.
    const engine::Transform::SteadyReads steady;
    world.ForEachObject([&](engine::GameObject& o) {
        h.Add(o.Path());
        h.Add(o.activeSelf() ? '1' : '0');
        engine::Vec3 p = o.transform()->position();
        h.Add(p.x);
        h.Add(p.y);
        for (const auto& c : o.components()) h.Add(std::string_view(c->type().name));
    });
    using namespace game::PrefKeys;
    for (const char* key : {Language, AgreePolice, CompletedLevelsInSession, IsShowBanner, RateApp})
        h.Add(std::to_string(engine::PlayerPrefs::GetInt(key, -1)));
    for (const char* key : {VolumeSounds, VolumeMusic}) h.Add(engine::PlayerPrefs::GetFloat(key, -1));
    for (const char* key : {SessionDateTime, Version}) h.Add(engine::PlayerPrefs::GetString(key));
    for (int level = 1; level <= 8; ++level)
        h.Add(std::to_string(engine::PlayerPrefs::GetInt(CompleteLevel(level), 0)));
    for (const std::string& line : log) h.Add(std::string_view(line));
    return h.value();
}

HeadlessRunner::Summary HeadlessRunner::Run(double seconds, const std::function<bool()>& until) {
    engine::World& world = host_.world();
    host_.UseManualClock();
    Summary summary;
    std::size_t firstLine = 0;
    {
        std::lock_guard lock(transcriptMutex_);
        firstLine = lines_.size();
    }
    auto onLoad = [&] { summary.scenesVisited.push_back(world.activeScene().name()); };
    world.sceneLoaded.Subscribe(&summary, onLoad);

    const double frame = host_.options().frameLength;
    // Summed frame lengths drift: ten frames of 0.1 add up to 0.9999999999999999, and without this
    // margin a run of 1 second would play an eleventh. The limit is compared with the world's own
    // time, so a second Run continues towards it rather than counting from zero.
    const double end = seconds - 1e-9;
    while (world.time().exactTime < end) {
        // The clock moves first, so ad answers that have come due arrive before the frame that
        // should see them.
        host_.AdvanceManualClock(frame);
        world.Frame(frame);
        ++summary.frames;
        if (world.quitRequested()) {
            summary.quit = true;
            break;
        }
        if (until && until()) break;
    }

    // The handler refers to locals of this call, so it must be gone before Run returns.
    world.sceneLoaded.Unsubscribe(&summary);
    summary.gameSeconds = world.time().exactTime;
    summary.finalScene = world.activeScene().name();
    // Held until the return, so StateHash must not log on this thread: Write would wait for the
    // same mutex.
    std::lock_guard lock(transcriptMutex_);
    // The hash covers what the run logged, not start-up: the same run hashes the same
    // whatever the store said when it opened.
    summary.stateHash = StateHash(
        world, std::vector<std::string>(lines_.begin() + static_cast<std::ptrdiff_t>(firstLine),
                                        lines_.end()));
    // Unlike the hash, these counts include start-up.
    summary.errors = errors_;
    summary.warnings = warnings_;
    return summary;
}

void PrintSummary(const HeadlessRunner::Summary& s, std::ostream& out) {
    out << "summary: " << s.frames << " frames, " << std::fixed << std::setprecision(2)
        << s.gameSeconds << " s of game time" << (s.quit ? ", quit by the game" : "") << "\n";
    out << "scenes: ";
    for (std::size_t i = 0; i < s.scenesVisited.size(); ++i)
        out << (i ? " -> " : "") << s.scenesVisited[i];
    out << (s.scenesVisited.empty() ? "(none)" : "") << "\n";
    out << "final scene: " << (s.finalScene.empty() ? "(none)" : s.finalScene) << "\n";
    out << "log: " << s.errors << " errors, " << s.warnings << " warnings\n";
    // Padded to 16 digits, so 0xab prints as 00000000000000ab; base and fill are then put back for
    // later output.
    out << "state hash: " << std::hex << std::setw(16) << std::setfill('0') << s.stateHash
        << std::dec << std::setfill(' ') << "\n";
}

}  // namespace cli

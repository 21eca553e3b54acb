/*
 * Throws particle bursts without simulating them: Play() stores a Series with the start time, the
 * random directions and speeds and a copy of the current fields, and readers work out the
 * particles from the clock. BurstsOf() and ForEachAlive() turn a series and a time into burst
 * counts and ages, and the counting and listing methods build on them. Just the last series can
 * still be emitting, because Play() closes it before adding another. Series dropped by Play() or
 * Clear() first add their bursts to retiredBursts_, so burstsEmitted() still includes them.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-7;  // as the scheduler allows
constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr float kShortestCycle = 0.01f;  // a looping system with no duration bursts this often
}  // namespace

double ParticleSystem::Now() const { return gameObject()->world().time().exactTime; }

void ParticleSystem::Awake() {
    auto warn = [&](const std::string& what) { Log::Warning(DebugName() + ": " + what); };
    // Negating >= also catches NaN, which fails the comparison and becomes 0 as well.
    if (!(duration >= 0)) {
        warn("duration " + std::to_string(duration) + " must not be negative; using 0");
        duration = 0;
    }
    if (!(startLifetime >= 0)) {
        warn("startLifetime " + std::to_string(startLifetime) + " must not be negative; using 0");
        startLifetime = 0;
    }
    if (burstCount < 0) {
        warn("burstCount " + std::to_string(burstCount) + " must not be negative; using 0");
        burstCount = 0;
    }
    startSpeedRandomness = std::isnan(startSpeedRandomness) ? 0.0f
                                                            : Clamp01(startSpeedRandomness);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && !isDestroying() && !gameObject()->isDestroying()) Play();
}

// Nothing is left to resume: after enabling again the system stays empty until Play(), which
// OnEnable() calls when playOnAwake is set.
void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

// The min keeps an end that is already earlier, so ending a closed series again never prolongs it.
void ParticleSystem::EndEmission(double now) {
    if (!series_.empty()) series_.back().until = std::min(series_.back().until, now);
}

void ParticleSystem::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Play on " + DebugName() +
                     " ignored: the system is disabled or its object is inactive");
        return;
    }
    const double now = Now();
    // With the tolerance, a burst due right now still belongs to the old series: cycle 1 started
    // at 0 and replayed at 3 keeps its bursts at 0, 1, 2 and 3.
    EndEmission(now + kTimeTolerance);  // the new cycle takes over from the one under way
    // Forget series whose particles are all gone.
    auto gone = [&](const Series& s) { return s.until + s.lifetime <= now; };
    for (const Series& s : series_)
        if (gone(s)) retiredBursts_ += BurstsOf(s, now);
    series_.erase(std::remove_if(series_.begin(), series_.end(), gone), series_.end());

    // Fields are copied, so changing them later affects the next Play() and not particles in
    // flight. They may have changed since Awake(), hence the clamping here again.
    Series s;
    s.start = now;
    // A cycle of 0 means a single burst, so a looping system with duration 0 is raised to 0.01
    // seconds to keep repeating.
    s.cycle = loop ? std::max(duration, kShortestCycle) : 0;
    s.until = loop ? kForever : now + kTimeTolerance;
    s.lifetime = std::max(startLifetime, 0.0f);
    s.size = startSize;
    s.color = startColor;
    s.gravity = gravityModifier * kGravity;
    s.fade = fadeOut;
    // With startSpeed 5 and randomness 0.4, speeds are drawn from 3 to 5.
    const float slowest = startSpeed * (1 - Clamp01(startSpeedRandomness));
    s.seeds.reserve(static_cast<std::size_t>(std::max(burstCount, 0)));
    for (std::int32_t i = 0; i < burstCount; ++i) {
        float angle = Random::RangeFloat(0, 2 * std::numbers::pi_v<float>);
        float speed = Random::RangeFloat(slowest, startSpeed);
        s.seeds.push_back({{std::cos(angle), std::sin(angle)}, speed});
    }
    series_.push_back(std::move(s));
    playedAt_ = now;
    playing_ = true;
}

void ParticleSystem::Stop() {
    if (!playing_) return;
    const double now = Now();
    EndEmission(now + kTimeTolerance);
    playing_ = false;
    stoppedAt_ = now;
}

void ParticleSystem::Clear() {
    const double now = gameObject() ? Now() : 0;
    for (const Series& s : series_) retiredBursts_ += BurstsOf(s, now);
    series_.clear();
}

// playing_ stays true when a single burst runs out, so the clock decides: played at 10 with
// duration 1 and startLifetime 2, it reads true until just before 13.
bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    if (loop && !series_.empty() && series_.back().cycle > 0) return true;
    return Now() + kTimeTolerance < playedAt_ + duration + startLifetime;
}

// Counts bursts from the clock alone: start 0, cycle 2 and now 5 give floor(2.5) = 2, so three
// bursts, at 0, 2 and 4.
std::int64_t ParticleSystem::BurstsOf(const Series& s, double now) const {
    double last = std::min(now + kTimeTolerance, s.until);
    if (last < s.start) return 0;
    if (s.cycle <= 0) return 1;
    // Bursts at start + k cycle for k >= 0 while that is before `until` (and not after now).
    double k = std::floor((last - s.start) / s.cycle);
    // `until` is exclusive, so a burst falling exactly on it is taken back.
    if (s.start + k * s.cycle >= s.until) k -= 1;
    return static_cast<std::int64_t>(k) + 1;
}

template <class F>
void ParticleSystem::ForEachAlive(double now, F&& visit) const {
    for (const Series& s : series_) {
        std::int64_t bursts = BurstsOf(s, now);
        if (bursts == 0) continue;
        // Only the latest bursts can still have particles in flight.
        std::int64_t first = 0;
        if (s.cycle > 0) {
            // With start 0, cycle 1, lifetime 2.5 and now 10 this gives 8, so bursts 8, 9 and 10
            // are visited. The small subtraction keeps rounding from skipping a burst; the age
            // test below drops one too many.
            double oldest = std::ceil((now - s.lifetime - s.start) / s.cycle - 1e-9);
            first = std::max<std::int64_t>(0, static_cast<std::int64_t>(oldest));
        }
        for (std::int64_t k = first; k < bursts; ++k) {
            double age = now - (s.start + static_cast<double>(k) * s.cycle);
            // BurstsOf() may count a burst slightly ahead of now, which has a negative age and is
            // not shown yet.
            if (age < 0 || age + kTimeTolerance >= s.lifetime) continue;
            for (const Seed& seed : s.seeds) visit(s, seed, static_cast<float>(age));
        }
    }
}

int ParticleSystem::particleCount() const {
    int n = 0;
    ForEachAlive(Now(), [&](const Series&, const Seed&, float) { ++n; });
    return n;
}

bool ParticleSystem::isAlive() const { return isPlaying() || particleCount() > 0; }

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.clear();
    ForEachAlive(Now(), [&](const Series& s, const Seed& seed, float age) {
        Particle p;
        Vec2 v0 = seed.direction * seed.speed;
        // Position comes straight from the age, with no stepping: speed 5 straight up under
        // gravity 9.81 gives y = 5 - 4.905 = 0.095 after one second.
        p.position = {v0.x * age, v0.y * age - 0.5f * s.gravity * age * age};
        p.velocity = {v0.x, v0.y - s.gravity * age};
        p.size = s.size;
        p.color = s.color;
        // The fade is linear and scales the start alpha: at age 1 of 4, 75% is left.
        if (s.fade && s.lifetime > 0) p.color.a *= 1 - age / s.lifetime;
        p.age = age;
        p.lifetime = s.lifetime;
        out.push_back(p);
    });
}

std::int64_t ParticleSystem::burstsEmitted() const {
    std::int64_t n = retiredBursts_;
    const double now = Now();
    for (const Series& s : series_) n += BurstsOf(s, now);
    return n;
}

void RegisterParticleTypes() { TypeOf<ParticleSystem>(); }

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Name("ParticleSystem");
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSpeedRandomness", &ParticleSystem::startSpeedRandomness);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("burstCount", &ParticleSystem::burstCount);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("fadeOut", &ParticleSystem::fadeOut);
    t.Operation("Play", &ParticleSystem::Play);
    t.Operation("Stop", &ParticleSystem::Stop);
}

}  // namespace engine

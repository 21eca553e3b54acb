#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// One particle as a renderer draws it, in the particle system's own space (draw it through
// the system object's transform).
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float size = 0;
    Color color;
    float age = 0;  // seconds since it was emitted
    float lifetime = 0;
};

// A burst emitter: each Play() throws out `burstCount` particles at once from the object's
// origin, in directions and at speeds drawn from engine::Random when Play() is called. A
// looping system repeats that same burst every `duration` seconds until stopped.
//
// Particles fly in straight lines (bent by gravity when gravityModifier is set) and are worked
// out from the game clock whenever they are read, so a system costs nothing per frame and
// reading it never draws random numbers: a run with the same seed shows the same particles.
//
// Play() while playing throws a new burst and starts a new cycle; particles already in flight
// go on. That is what a firework show needs: one system bursts once in every second of it.
class ParticleSystem : public Component {
public:
    static constexpr float kGravity = 9.81f;

    float duration = 1;  // seconds of one cycle
    bool loop = false;
    bool playOnAwake = false;
    float startLifetime = 1;  // seconds each particle lives
    float startSpeed = 5;     // units per second
    // 0..1: speeds are drawn from [startSpeed x (1 - r), startSpeed].
    float startSpeedRandomness = 0;
    float startSize = 0.1f;
    Color startColor;
    std::int32_t burstCount = 30;
    float gravityModifier = 0;  // pulls particles down at kGravity x this
    bool fadeOut = true;        // alpha falls to 0 over each particle's life

    void Play();
    // Stops emitting; particles in flight live out their lifetime.
    void Stop();
    // Removes the particles in flight.
    void Clear();

    // From Play() until Stop(), or until duration + startLifetime have passed when not looping.
    bool isPlaying() const;
    // Playing, or particles still in flight.
    bool isAlive() const;
    int particleCount() const;
    // The particles alive now (replaces the contents of `out`).
    void GetParticles(std::vector<Particle>& out) const;
    // Bursts thrown so far, counting every cycle of a looping system.
    std::int64_t burstsEmitted() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ParticleSystem>& t);

private:
    struct Seed {
        Vec2 direction;
        float speed;
    };
    // The bursts of one Play(): at start, then every `cycle` seconds before `until`.
    struct Series {
        double start = 0;
        double until = 0;
        double cycle = 0;  // 0: a single burst
        float lifetime = 0;
        float size = 0;
        Color color;
        float gravity = 0;
        bool fade = true;
        std::vector<Seed> seeds;
    };

    double Now() const;
    std::int64_t BurstsOf(const Series& s, double now) const;
    template <class F>
    void ForEachAlive(double now, F&& visit) const;
    void EndEmission(double now);

    std::vector<Series> series_;
    double playedAt_ = 0;
    double stoppedAt_ = 0;
    bool playing_ = false;
    std::int64_t retiredBursts_ = 0;  // of series that are gone
};

// Makes the particle system type known by name to content (particles need no engine system).
void RegisterParticleTypes();

}  // namespace engine

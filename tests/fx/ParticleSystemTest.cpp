/*
 * Checks a particle system's bursts, flight and lifetime by stepping a test world in frames of 0.1
 * s. Most tests build the same firework, run one frame, call Play, advance the time and then
 * compare counts or particles read back with values worked out by hand. Play bursts at once, so
 * counts can be checked before any time has passed. Playing and being alive are tested apart,
 * since a stopped system may still have particles in flight. The last tests reach the component
 * through activation and through reflection instead of direct calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    TestWorld tw{0.1};
    // Chosen for easy sums: a cycle of 0.5 s, a life of 1 s, and speeds drawn between 4 * (1 -
    // 0.5) = 2 and 4.
    ParticleSystem* Firework(const char* name = "Firework") {
        auto* p = tw->CreateObject(name)->AddComponent<ParticleSystem>();
        p->duration = 0.5f;
        p->startLifetime = 1;
        p->burstCount = 20;
        p->startSpeed = 4;
        p->startSpeedRandomness = 0.5f;
        return p;
    }
    std::vector<Particle> Read(const ParticleSystem& p) {
        std::vector<Particle> out;
        p.GetParticles(out);
        return out;
    }
};

// With a burst at 0, the particles live until 1.0 and the system plays until 0.5 + 1 = 1.5.
TEST_F(ParticleSystemTest, ABurstPlaysForDurationPlusLifetime) {
    ParticleSystem* p = Firework();
    EXPECT_FALSE(p->isPlaying());
    tw.Frame();
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 20);
    tw.Advance(0.9);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 20);
    tw.Advance(0.1);  // lifetime over: the particles are gone, the cycle not yet
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isPlaying());
    tw.Advance(0.5);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isAlive());
    EXPECT_EQ(p->burstsEmitted(), 1);
}

TEST_F(ParticleSystemTest, ParticlesFlyStraightOutAtTheirDrawnSpeeds) {
    // A fixed seed makes the draws repeatable, so the check below for both slow and fast particles
    // cannot pass or fail by chance.
    Random::InitState(1);
    ParticleSystem* p = Firework();
    p->startColor = Color(1, 0.5f, 0, 1);
    p->startSize = 0.3f;
    tw.Frame();
    p->Play();
    tw.Advance(0.5);
    auto particles = Read(*p);
    ASSERT_EQ(particles.size(), 20u);
    bool anySlow = false, anyFast = false;
    for (const Particle& q : particles) {
        float speed = q.velocity.Length();
        EXPECT_GE(speed, 2 - 1e-4);
        EXPECT_LE(speed, 4 + 1e-4);
        // 3 is the middle of the range 2 to 4; particles on both sides of it show that the speeds
        // really vary.
        anySlow |= speed < 3;
        anyFast |= speed > 3;
        // Without gravity the distance from the origin is speed times age: a particle at speed 3
        // is 1.5 away after 0.5 s.
        EXPECT_NEAR(q.position.Length(), speed * 0.5f, 1e-4);
        EXPECT_NEAR(q.age, 0.5f, 1e-5);
        EXPECT_NEAR(q.color.a, 0.5f, 1e-4);  // half its life: half faded
        // Fading touches alpha alone; the green channel stays exactly as set.
        EXPECT_EQ(q.color.g, 0.5f);
        EXPECT_EQ(q.size, 0.3f);
    }
    EXPECT_TRUE(anySlow && anyFast);
}

TEST_F(ParticleSystemTest, GravityBendsTheFlightDown) {
    ParticleSystem* p = Firework();
    p->gravityModifier = 1;
    // One particle, so index 0 is the same one in both readings.
    p->burstCount = 1;
    tw.Frame();
    p->Play();
    // Read at age zero, this gives the launch velocity that the expected position is built from.
    auto start = Read(*p);
    tw.Advance(0.5);
    auto later = Read(*p);
    ASSERT_EQ(later.size(), 1u);
    Vec2 v0 = start[0].velocity;
    EXPECT_NEAR(later[0].position.x, v0.x * 0.5f, 1e-4);
    // The drop is 0.5 * 9.81 * 0.5² = 1.226. Adding up velocity in 0.1 s steps would give about
    // 1.47 or 0.98, so the tolerance demands the closed formula's result.
    EXPECT_NEAR(later[0].position.y, v0.y * 0.5f - 0.5f * 9.81f * 0.25f, 1e-4);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndReadingDrawsNothing) {
    // Each call has its own world and reseeds, so the two runs differ only in the extra reads.
    // Equal results also require GetParticles to replace the vector's contents, as appending would
    // make the second list longer.
    auto run = [](bool readOften) {
        TestWorld w{0.1};
        Random::InitState(42);
        auto* p = w->CreateObject("F")->AddComponent<ParticleSystem>();
        p->burstCount = 5;
        w.Frame();
        p->Play();
        std::vector<Particle> out;
        for (int i = 0; i < 3; ++i) {
            if (readOften) p->GetParticles(out);
            w.Frame();
        }
        p->GetParticles(out);
        std::vector<float> xs;
        for (const Particle& q : out) xs.push_back(q.position.x);
        // An extra draw made by reading would shift this value even if every position still
        // matched.
        xs.push_back(static_cast<float>(Random::NextBits()));  // where the sequence stands
        return xs;
    };
    EXPECT_EQ(run(false), run(true));
}

TEST_F(ParticleSystemTest, PlayingAgainBurstsAgainAndKeepsTheParticlesInFlight) {
    ParticleSystem* p = Firework();
    tw.Frame();
    p->Play();
    tw.Advance(0.5);
    p->Play();
    // 20 from the first burst, now halfway through its life, and 20 new ones.
    EXPECT_EQ(p->particleCount(), 40);
    tw.Advance(0.5);
    EXPECT_EQ(p->particleCount(), 20);  // the first burst's life is over
    EXPECT_TRUE(p->isPlaying());
    // The second Play came at 0.5, so its cycle and life end at 0.5 + 0.5 + 1 = 2.0, which is now.
    tw.Advance(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->burstsEmitted(), 2);
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsEveryCycleUntilStopped) {
    ParticleSystem* p = Firework();
    p->loop = true;
    tw.Frame();
    p->Play();
    tw.Advance(1.2);  // bursts at 0, 0.5 and 1.0; the first is over
    EXPECT_EQ(p->burstsEmitted(), 3);
    EXPECT_EQ(p->particleCount(), 40);
    tw.Advance(10);
    EXPECT_TRUE(p->isPlaying());
    // The time is now 11.2, and bursts at 0, 0.5 and so on up to 11.0 make 23.
    EXPECT_EQ(p->burstsEmitted(), 23);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isAlive());  // the last bursts still fly
    // The last burst, at 11.0, is over at 12.0, and the clock now stands at 12.2.
    tw.Advance(1);
    EXPECT_FALSE(p->isAlive());
    EXPECT_EQ(p->burstsEmitted(), 23);
}

TEST_F(ParticleSystemTest, DisablingClearsAndPlayOnAwakePlaysOnEnable) {
    GameObject* o;
    {
        // The fields are set while the batch is open, so that they are in place when the component
        // is enabled at its end.
        World::Batch batch(tw.world());
        o = tw->CreateObject("Sparkles");
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = true;
        p->duration = -1;
    }
    auto* p = o->GetComponent<ParticleSystem>();
    EXPECT_TRUE(tw.log().Contains("ParticleSystem on 'Sparkles': duration -1.000000 must not be "
                                  "negative; using 0"));
    // Even with a duration of zero the system plays on while its burst lives.
    EXPECT_TRUE(p->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(p->isAlive());
    p->Play();
    EXPECT_TRUE(tw.log().Contains("Play on ParticleSystem on 'Sparkles' ignored"));
    o->SetActive(true);
    // Just one burst's worth, of the default size: disabling removed the first burst's particles.
    EXPECT_EQ(p->particleCount(), 30);
    // One burst for each time the object was enabled; the ignored Play added none.
    EXPECT_EQ(p->burstsEmitted(), 2);
}

TEST_F(ParticleSystemTest, ContentSetsTheFieldsAndCallsPlayByName) {
    RegisterParticleTypes();
    const TypeInfo* type = TypeRegistry::Find("ParticleSystem");
    // Lookup by name must yield the very same type object as the static one, not an equal copy.
    ASSERT_EQ(type, &TypeOf<ParticleSystem>());
    for (const char* field : {"duration", "loop", "playOnAwake", "startLifetime", "startSpeed",
                              "startSpeedRandomness", "startSize", "startColor", "burstCount",
                              "gravityModifier", "fadeOut"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
    // The count is written through the field's reflected address, as loaded content would do it,
    // and the burst of 7 proves that the address is the live member.
    auto* p = tw->CreateObject("Salut")->AddComponent<ParticleSystem>();
    *static_cast<std::int32_t*>(type->FindField("burstCount")->Address(p)) = 7;
    EXPECT_TRUE(p->CallOperation("Play"));
    EXPECT_EQ(p->particleCount(), 7);
    EXPECT_TRUE(p->CallOperation("Stop"));
    EXPECT_FALSE(p->isPlaying());
}

}  // namespace

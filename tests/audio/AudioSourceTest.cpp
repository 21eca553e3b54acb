/*
 * Checks when a source counts as playing and which events its voices leave in the null device's
 * log. The main clip and the one-shots are followed separately: isPlaying answers for the main
 * clip, oneShotCount for the others, and Stop ends both. An End event means a clip ran out, a Stop
 * event that it was cut short. Time is the world's clock, moved on by frames of a chosen length,
 * so expected times are computed rather than waited for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::NullAudio;
using testing_support::SilentClip;
using testing_support::TestWorld;
using Kind = AudioEvent::Kind;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    TestWorld tw;
    NullAudioDevice& device() { return NullAudio(tw); }
    AudioSource* Speaker(const std::string& name = "Speaker", GameObject* parent = nullptr) {
        return tw->CreateObject(name, parent)->AddComponent<AudioSource>();
    }
    double now() { return tw->time().exactTime; }
    // Reduces the log to its sequence of kinds, so one comparison checks order and count together.
    std::vector<Kind> Kinds() {
        std::vector<Kind> kinds;
        for (const AudioEvent& e : device().events()) kinds.push_back(e.kind);
        return kinds;
    }
};

TEST_F(AudioSourceTest, OneShotsOverlapTheMainClipAndDoNotMakeTheSourcePlaying) {
    AudioSource* s = Speaker();
    s->SetClip(SilentClip("Music", 10));
    tw.Frame();
    s->PlayOneShot(SilentClip("Bang", 0.5));
    EXPECT_FALSE(s->isPlaying());  // one-shots never count
    tw.Frame();
    s->Play();
    s->PlayOneShot(SilentClip("Bang", 0.5));
    EXPECT_TRUE(s->isPlaying());
    // The first bang began one frame ago and is still inside its 0.5 s, so both count.
    EXPECT_EQ(s->oneShotCount(), 2);
    // Restarting the main clip leaves the one-shots alone.
    tw.Frame();
    // Playing again while the main clip runs logs a Stop for the old pass and then a new Play;
    // event 3 below is that Stop.
    s->Play();
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::OneShot, Kind::Play, Kind::OneShot, Kind::Stop,
                                          Kind::Play}));
    EXPECT_EQ(device().events()[3].clip, "Music");

    // Stop ends the main clip and every one-shot of the source, at the same moment.
    device().ClearEvents();
    // Moves the clock past the last restart, so the stop times below cannot be mistaken for start
    // times.
    tw.Frame();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_EQ(device().liveVoiceCount(), 0u);
    // One Stop for the main clip and one for each of the two bangs.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Stop, Kind::Stop, Kind::Stop}));
    for (const AudioEvent& e : device().events()) EXPECT_DOUBLE_EQ(e.time, now());
}

TEST_F(AudioSourceTest, StopOfOneSourceLeavesTheOthersPlaying) {
    AudioSource* a = Speaker("A");
    AudioSource* b = Speaker("B");
    tw.Frame();
    a->PlayOneShot(SilentClip("Bang", 1));
    b->PlayOneShot(SilentClip("Bang", 1));
    a->Stop();
    EXPECT_EQ(b->oneShotCount(), 1);
    EXPECT_EQ(device().liveVoiceCount(), 1u);
}

struct TimingCase {
    double frame;
    double clip;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimingCase; without it a failing case would be shown as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << "frames of " << c.frame << " s, clip of " << c.clip << " s";
}

class PlayingTimeTest : public AudioSourceTest,
                        public ::testing::WithParamInterface<TimingCase> {};

// Whatever the frame length, the clip is playing exactly while the clock is short of its
// end, and its end is logged at the exact end time, not at the frame that passes it.
TEST_P(PlayingTimeTest, PlaysUntilExactlyItsLength) {
    const TimingCase c = GetParam();
    tw.SetFrameLength(c.frame);
    AudioSource* s = Speaker();
    s->SetClip(SilentClip("Voice", c.clip));
    tw.Frame();
    const double start = now();
    s->Play();
    // Uses the clip's own length rather than the requested one, so any rounding to whole samples
    // is part of the expected end.
    const double end = start + s->clip()->lengthSeconds();
    // Runs on for two frames past the end, so the finished state is checked as well, even where
    // one frame outlasts the clip.
    while (now() < end + 2 * c.frame) {
        tw.Frame();
        // Summed frame lengths carry rounding error: 25 frames of 0.02 s may land a hair short of
        // 0.5 s, and that frame must already count as the end.
        EXPECT_EQ(s->isPlaying(), now() < end - 1e-7) << "at " << now();
        if (s->isPlaying()) {
            EXPECT_NEAR(s->time(), now() - start, 1e-5);
        }
    }
    auto ends = device().EventsOf(Kind::End);
    ASSERT_EQ(ends.size(), 1u);
    // With 0.3 s frames and a 1.0 s clip, play starts at 0.3 and ends at 1.3. The clip still plays
    // at 1.2 and is over at 1.5, but the log must say 1.3.
    EXPECT_DOUBLE_EQ(ends[0].time, end);
    EXPECT_EQ(s->time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, PlayingTimeTest,
                         ::testing::Values(TimingCase{1.0 / 60, 0.5}, TimingCase{1.0 / 60, 1.2},
                                           TimingCase{1.0 / 30, 0.25}, TimingCase{0.02, 0.5},
                                           TimingCase{0.25, 0.1},     // one long frame
                                           TimingCase{0.3, 1.0}));    // ends inside a frame

// A routine that plays a clip and waits its length finds it over, on the same clock.
class PlayAndWait : public Component {
public:
    Asset<AudioClip> clip;
    bool playingBefore = false, playingAfter = false, done = false;
    // Run reads clip at once, so Start has to come after the test has assigned it.
    void Start() override { StartCoroutine(Run()); }
    Routine Run() {
        auto* source = GetComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        // The two waits add up to the clip's length: for 1.2 s, one look at 1.18 s and one at 1.2
        // s.
        co_await WaitForSeconds(clip->length() - 0.02f);
        playingBefore = source->isPlaying();
        co_await WaitForSeconds(0.02f);
        playingAfter = source->isPlaying();
        done = true;
    }
};

TEST_F(AudioSourceTest, ARoutineWaitingTheClipLengthSeesItEnded) {
    GameObject* o = tw->CreateObject("Guide");
    o->AddComponent<AudioSource>();
    auto* waiter = o->AddComponent<PlayAndWait>();
    waiter->clip = SilentClip("Hello", 1.2);
    tw.Advance(2);
    ASSERT_TRUE(waiter->done);
    EXPECT_TRUE(waiter->playingBefore);
    EXPECT_FALSE(waiter->playingAfter);
}

TEST_F(AudioSourceTest, LoopingPlaysOnAndSwitchingItOffFinishesThePassUnderWay) {
    AudioSource* s = Speaker();
    s->SetClip(SilentClip("Loop", 0.5));
    s->SetLoop(true);
    tw.SetFrameLength(0.1);
    tw.Frame();
    const double start = now();
    s->Play();
    tw.Advance(1.2);  // in its third pass
    EXPECT_TRUE(s->isPlaying());
    // Two passes of 0.5 s are done, and time() gives the position within the current pass: 1.2 -
    // 1.0 = 0.2.
    EXPECT_NEAR(s->time(), 0.2, 1e-5);
    // The third pass ends 1.5 s after the start, so the clip still plays at 1.4 and is over at
    // 1.6.
    s->SetLoop(false);
    tw.Advance(0.2);
    EXPECT_TRUE(s->isPlaying());
    tw.Advance(0.2);
    EXPECT_FALSE(s->isPlaying());
    auto ends = device().EventsOf(Kind::End);
    // Wrapping round to a new pass logs no End; the single one belongs to the last pass.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_DOUBLE_EQ(ends[0].time, start + 1.5);
}

TEST_F(AudioSourceTest, PlayWithoutAClipOnlyStopsTheMainClip) {
    AudioSource* s = Speaker();
    s->SetClip(SilentClip("Music", 5));
    s->Play();
    s->SetClip(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
    // A missing clip is accepted silently here, whereas PlayOneShot(nullptr) logs a warning.
    EXPECT_FALSE(tw.log().Contains("AudioSource"));
}

TEST_F(AudioSourceTest, AnEmptyClipEndsAtOnceEvenWhenLooping) {
    AudioSource* s = Speaker();
    s->SetClip(SilentClip("Nothing", 0));
    s->SetLoop(true);
    s->Play();
    // Already over before a frame has run. A looping clip of no length must not go round for ever,
    // so the loop flag gives way and a single End is logged.
    EXPECT_FALSE(s->isPlaying());
    tw.Frame();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::End}));
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsEverything) {
    struct Case {
        const char* name;
        void (*act)(TestWorld&, AudioSource&);
    };
    const Case cases[] = {
        {"disable", [](TestWorld&, AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate parent",
         [](TestWorld&, AudioSource& s) { s.gameObject()->parent()->SetActive(false); }},
        {"destroy object",
         [](TestWorld& tw, AudioSource& s) {
             // The frame lets the destruction be carried out before the checks.
             Destroy(s.gameObject());
             tw.Frame();
         }},
        {"destroy source",
         [](TestWorld& tw, AudioSource& s) {
             Destroy(&s);
             tw.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so the two Stops expected below are not mixed with those of
        // earlier cases.
        TestWorld w;
        NullAudioDevice& dev = *AudioSystem::For(w.world()).nullDevice();
        GameObject* box = w->CreateObject("Box", w->CreateObject("Room"));
        auto* s = box->AddComponent<AudioSource>();
        s->SetClip(SilentClip("Music", 5));
        s->Play();
        s->PlayOneShot(SilentClip("Bang", 5));
        // This may have destroyed the source, so from here on use dev and not s.
        c.act(w, *s);
        EXPECT_EQ(dev.liveVoiceCount(), 0u);
        EXPECT_EQ(dev.EventsOf(Kind::Stop).size(), 2u);
    }
}

TEST_F(AudioSourceTest, PlayingADisabledSourceIsRefusedWithAWarning) {
    AudioSource* s = Speaker("Box");
    s->SetClip(SilentClip("Music", 5));
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(SilentClip("Bang", 1));
    EXPECT_TRUE(device().events().empty());
    EXPECT_TRUE(tw.log().Contains("Play on AudioSource on 'Box' ignored"));
    EXPECT_TRUE(tw.log().Contains("PlayOneShot on AudioSource on 'Box' ignored"));
    // Enabled again so that the next warning is about the missing clip. The calls refused earlier
    // are not made up for: the log stays empty.
    s->SetEnabled(true);
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(tw.log().Contains("PlayOneShot on AudioSource on 'Box' was given no clip"));
    EXPECT_TRUE(device().events().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
    GameObject* o;
    {
        World::Batch batch(tw.world());
        o = tw->CreateObject("Music");
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(SilentClip("Theme", 30));
        s->SetLoop(true);
        s->SetPlayOnAwake(true);
    }
    auto* s = o->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    // Deactivating stops the voice and activating starts the clip afresh, hence Play, Stop, Play.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play}));
}

// A duplicate of a persistent music player destroys itself when created; its source must not
// start the music for the moment it still exists.
class DestroyOwnObjectOnAwake : public Component {
public:
    void Awake() override { Destroy(gameObject()); }
};

TEST_F(AudioSourceTest, ASourceWhoseObjectIsAlreadyBeingDestroyedDoesNotPlayOnAwake) {
    {
        World::Batch batch(tw.world());
        GameObject* o = tw->CreateObject("MusicCopy");
        o->AddComponent<DestroyOwnObjectOnAwake>();
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(SilentClip("Theme", 30));
        s->SetPlayOnAwake(true);
    }
    tw.Frame();
    // An empty log rules out a start that was quickly stopped as well, since that would leave a
    // Play and a Stop.
    EXPECT_TRUE(device().events().empty());
}

}  // namespace

/*
 * Checks which mixer group and which volume the game's audio sources end up with, and how long the
 * menu music lives. The tests change settings through GamePreferences or AccountData, step a
 * TestWorld by frames and read the result back from the AudioSource. A language change reaches
 * voiced sources at once, while a volume is applied by a regulator at a physics step, so the
 * volume tests run a frame between a change and its check. The last test loads scenes from a small
 * catalogue instead, to follow one music player across them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/RunContext.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentService.h"
#include "engine/data/EngineTypes.h"
#include "game/app/AccountData.h"
#include "game/app/AppTypes.h"
#include "game/app/AudioMixerContainer.h"
#include "game/app/GamePreferences.h"
#include "game/app/MusicController.h"
#include "game/app/PreferenceKeys.h"
#include "game/app/VoicedSource.h"
#include "game/app/VolumeRegulator.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"

using namespace game;
using engine::AudioSource;
using engine::GameObject;
using engine::World;

namespace {

// A component that follows the voiced-source setup, as the level's voiced components do.
class Voiced : public engine::Component {
public:
    void Awake() override { voice.Setup(*this); }
    // Pairs with Setup and ends the following of the language together with the component; a test
    // below changes the language after one has been destroyed.
    void OnDestroy() override { voice.Release(); }
    VoicedSource voice;
};

class AudioRoutingTest : public ::testing::Test {
protected:
    // Declared before the world, so it is in place first and goes last: members are destroyed in
    // reverse order.
    testing_support::FreshRun run;
    // A frame of 0.02 s holds one physics step, and the regulator tests count on that when they
    // count frames.
    testing_support::TestWorld tw{0.02};
    void SetUp() override {
        engine::RegisterEngineTypes();
        RegisterAppTypes();
        engine::ContentPack::Open(SF_SOURCE_DIR "/content")->ServiceFor(tw.world());
    }
    // Gives a readable name when a source has no group, so a failed comparison prints "(none)" and
    // no null group is dereferenced.
    std::string GroupOf(AudioSource* s) {
        auto g = s->outputAudioMixerGroup();
        return g ? g->name : "(none)";
    }
};

TEST_F(AudioRoutingTest, MixerGroupFollowsTheLanguage) {
    const std::pair<GameLanguage, const char*> cases[] = {
        {GameLanguage::English, "English"}, {GameLanguage::Russian, "Russian"},
        {GameLanguage::Spanish, "Spanish"}, {GameLanguage::Italian, "Italian"},
        {GameLanguage::Chinese, "English"}, {GameLanguage::German, "English"},
    };
    // Chinese and German have no group of their own and fall back to English. Chinese comes right
    // after Italian, so finding English there shows a real fallback and not a group left over from
    // the case before.
    for (auto [language, group] : cases) {
        GamePreferences::CurrentLanguage(language);
        ASSERT_TRUE(AudioMixerContainer::GetMixer());
        EXPECT_EQ(AudioMixerContainer::GetMixer()->name, group);
    }
    // The resource is cloned once: one live container, kept across scene loads.
    tw.Frame();
    EXPECT_EQ(tw->FindObjectsOfType<AudioMixerContainer>().size(), 1u);
    EXPECT_EQ(tw->FindObjectOfType<AudioMixerContainer>()->gameObject()->scene(),
              &tw->persistentScene());
}

TEST_F(AudioRoutingTest, VoicedSourcesFollowALanguageChangeAndOthersKeepTheirGroup) {
    GamePreferences::CurrentLanguage(GameLanguage::English);
    auto* voiced = tw->CreateObject("Guide")->AddComponent<Voiced>();
    auto* plain = tw->CreateObject("Plain")->AddComponent<AudioSource>();
    // Given today's group by hand and not through a VoicedSource, so nothing moves it when the
    // language changes.
    plain->SetOutputAudioMixerGroup(AudioMixerContainer::GetMixer());
    EXPECT_EQ(GroupOf(voiced->voice.source()), "English");
    EXPECT_NE(voiced->GetComponent<VolumeRegulator>(), nullptr);

    GamePreferences::CurrentLanguage(GameLanguage::Spanish);
    EXPECT_EQ(GroupOf(voiced->voice.source()), "Spanish");
    EXPECT_EQ(GroupOf(plain), "English");
    // A source made after the change starts on the new group.
    auto* later = tw->CreateObject("Later")->AddComponent<Voiced>();
    EXPECT_EQ(GroupOf(later->voice.source()), "Spanish");

    engine::Destroy(voiced->gameObject());
    // Destruction is completed at the end of a frame, so one has to pass before the language
    // changes again.
    tw.Frame();
    GamePreferences::CurrentLanguage(GameLanguage::Russian);  // no handler of the dead one runs
    EXPECT_EQ(GroupOf(later->voice.source()), "Russian");
}

TEST_F(AudioRoutingTest, RegulatorsApplyTheVolumesEachPhysicsStep) {
    struct Case {
        SliderRegulator::TypeSound type;
        float sounds, music, expected;
    };
    // Music is scaled by 0.4 on top of its setting: 1.0 gives 0.4, and 0.4 gives 0.16. Sounds are
    // taken as they are, and the music setting of 0.4 in that row must have no effect on the 0.7.
    const Case cases[] = {
        {SliderRegulator::TypeSound::Music, 1.0f, 1.0f, 0.4f},
        {SliderRegulator::TypeSound::Music, 1.0f, 0.4f, 0.16f},
        {SliderRegulator::TypeSound::Sounds, 0.7f, 0.4f, 0.7f},
    };
    for (const auto& c : cases) {
        GameObject* o = tw->CreateObject("Source");
        auto* source = o->AddComponent<AudioSource>();
        auto* regulator = o->AddComponent<VolumeRegulator>();
        regulator->TypeSound = c.type;
        AccountData::VolumeSounds(c.sounds);
        AccountData::VolumeMusic(c.music);
        tw.Frame();  // one physics step of 0.02 s
        EXPECT_FLOAT_EQ(source->volume(), c.expected);
    }
}

// The setting wins at every step, whatever else set the source in between; a setting
// outside 0..1 plays clamped.
TEST_F(AudioRoutingTest, RegulatorsTakeTheSourceBackToTheSettingAtTheNextStep) {
    struct Case {
        float setting, setBetween, expected;
    };
    // In the second case the source is set to the volume it already has, which must change
    // nothing. Of the clamped ones, 1.5 plays at 1 and -0.5 at 0.
    for (const Case& c : {Case{0.25f, 0.9f, 0.25f}, Case{0.25f, 0.25f, 0.25f},
                          Case{1.5f, 0.5f, 1.0f}, Case{-0.5f, 0.5f, 0.0f}}) {
        SCOPED_TRACE(c.setting);
        GameObject* o = tw->CreateObject("Source");
        auto* source = o->AddComponent<AudioSource>();
        o->AddComponent<VolumeRegulator>();
        AccountData::VolumeSounds(c.setting);
        tw.Frame();
        EXPECT_FLOAT_EQ(source->volume(), c.expected);
        source->SetVolume(c.setBetween);
        // A direct change takes hold at once and lasts until the next step puts the setting back.
        EXPECT_FLOAT_EQ(source->volume(), c.setBetween);
        tw.Frame();
        EXPECT_FLOAT_EQ(source->volume(), c.expected);
    }
}

// A regulator takes its usual step without looking its source up again: whatever changed
// since (the setting, the source's volume, which kind it follows, which source it has) is
// still followed within two steps (a new source is found at one step, set at the next).
TEST_F(AudioRoutingTest, RegulatorsFollowWhateverChangedSinceTheLastStep) {
    struct Case {
        const char* what;
        // Makes the change; returns the source that must now follow the setting.
        AudioSource* (*change)(testing_support::TestWorld& tw, VolumeRegulator& regulator,
                               AudioSource& source);
        float expected;
    };
    // The lambdas capture nothing, so they convert to plain function pointers; what they work on
    // comes in as arguments.
    const Case cases[] = {
        {"the setting",
         [](testing_support::TestWorld&, VolumeRegulator&, AudioSource& source) {
             AccountData::VolumeSounds(0.5f);
             return &source;
         },
         0.5f},
        {"the settings, reset for a new run",
         [](testing_support::TestWorld&, VolumeRegulator&, AudioSource& source) {
             AccountData::ResetForNewRun();
             return &source;
         },
         PrefKeys::VolumeSoundsDefault},
        {"the source's volume",
         [](testing_support::TestWorld&, VolumeRegulator&, AudioSource& source) {
             source.SetVolume(0.9f);
             return &source;
         },
         0.25f},
        {"the kind of volume",
         [](testing_support::TestWorld&, VolumeRegulator& regulator, AudioSource& source) {
             regulator.TypeSound = SliderRegulator::TypeSound::Music;
             return &source;
         },
         0.8f * VolumeRegulator::kMusicScale},
        {"the source, handed over",
         [](testing_support::TestWorld& world, VolumeRegulator& regulator, AudioSource&) {
             // The new source sits on another object, so the regulator can only reach it through
             // SetSource and not by looking on its own object.
             auto* other = world->CreateObject("Other")->AddComponent<AudioSource>();
             regulator.SetSource(other);
             return other;
         },
         0.25f},
        {"the source, gone and replaced",
         [](testing_support::TestWorld& world, VolumeRegulator& regulator, AudioSource& source) {
             // Only the source goes; its object and the regulator stay. Nobody hands the
             // replacement over, so the regulator has to notice the loss and find the new one
             // itself.
             world->Destroy(&source);
             world.Frame();  // gone at the end of this frame
             return regulator.gameObject()->AddComponent<AudioSource>();
         },
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, since the cases before may have changed or reset the settings.
        AccountData::VolumeSounds(0.25f);
        AccountData::VolumeMusic(0.8f);
        GameObject* o = tw->CreateObject("Source");
        auto* source = o->AddComponent<AudioSource>();
        auto* regulator = o->AddComponent<VolumeRegulator>();
        // One step finds the source and the next sets it, so the regulator is in its settled state
        // before the change is made.
        tw.Frames(2);
        ASSERT_FLOAT_EQ(source->volume(), 0.25f);
        AudioSource* followed = c.change(tw, *regulator, *source);
        tw.Frames(2);
        EXPECT_FLOAT_EQ(followed->volume(), c.expected);
    }
}

// The volumes are the current run's: a run begun (and ended) while the world goes on is
// followed at the next step.
TEST_F(AudioRoutingTest, RegulatorsFollowTheSettingsOfTheCurrentRun) {
    AccountData::VolumeSounds(0.25f);
    GameObject* o = tw->CreateObject("Source");
    auto* source = o->AddComponent<AudioSource>();
    o->AddComponent<VolumeRegulator>();
    tw.Frames(2);
    ASSERT_FLOAT_EQ(source->volume(), 0.25f);
    {
        // The inner run starts with its own settings at their defaults. When it ends, the outer
        // run's 0.25 counts again although nobody has written it a second time.
        engine::RunContext inner;
        tw.Frame();
        EXPECT_FLOAT_EQ(source->volume(), PrefKeys::VolumeSoundsDefault);
    }
    tw.Frame();
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}

TEST_F(AudioRoutingTest, RegulatorWithoutASourceLooksEveryStepAndSetsNothing) {
    GameObject* o = tw->CreateObject("Lonely");
    o->AddComponent<VolumeRegulator>();
    tw.Frames(3);
    AccountData::VolumeSounds(0.25f);
    auto* source = o->AddComponent<AudioSource>();
    tw.Frame();  // this step finds the source
    // The step that finds a source does not set it yet, so it still plays at its initial 1.0; the
    // following step brings it to 0.25.
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    tw.Frame();
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}

TEST_F(AudioRoutingTest, MenuMusicSurvivesMenuReloadsAndEndsWithALevel) {
    auto clip = engine::AudioClip::Silent("menu", 30);
    // Each load of the menu builds another player that would start on awake, so after a reload one
    // of the two has to give way.
    auto makeMenu = [clip](World& w) {
        GameObject* player = w.CreateObject("Music");
        auto* source = player->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(true);
        source->SetPlayOnAwake(true);
        player->AddComponent<MusicController>();
        return true;
    };
    tw->SetCatalog({{"Menu", makeMenu}, {"Level1", [](World&) { return true; }}});
    tw->LoadScene("Menu");
    tw.Frame();
    auto players = tw->FindObjectsOfType<MusicController>();
    ASSERT_EQ(players.size(), 1u);
    // Held as a Ref because it turns false once the source is destroyed, which is how the test
    // later sees that the music has ended.
    engine::Ref<AudioSource> music = players[0]->GetComponent<AudioSource>();
    ASSERT_TRUE(music->isPlaying());
    // Lets the clip run on for 2 s, so that a restart during the reload would show as a time near
    // 0 instead of above 1.9.
    tw.Advance(2);

    tw->LoadScene("Menu");
    tw.Frames(2);
    EXPECT_EQ(tw.log().Count("OnDisable"), 1);  // the copy in the reloaded menu
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(music->time(), 1.9f);  // not restarted
    EXPECT_EQ(tw->FindObjectsOfType<MusicController>().size(), 1u);

    tw->LoadScene("Level1");
    tw.Frame();
    // The level has no player of its own, and the one kept across menu loads is destroyed too; its
    // OnDisable brings the count from 1 to 2.
    EXPECT_FALSE(music);
    EXPECT_EQ(tw.log().Count("OnDisable"), 2);
    tw->LoadScene("Menu");  // the next menu's own player starts from the beginning
    tw.Frame();
    auto fresh = tw->FindObjectOfType<MusicController>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_LT(fresh->GetComponent<AudioSource>()->time(), 0.1f);
}

}  // namespace

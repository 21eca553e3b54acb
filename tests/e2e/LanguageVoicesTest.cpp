// Only the game language's voices are opened; a change of language mid-level opens the new
// language's and the next find speaks in it.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/AutoPlayer.h"
#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/data/ContentPack.h"
#include "game/app/GamePreferences.h"
#include "game/level/AnimalClick.h"

namespace {

using engine::AudioClip;
using game::AnimalClick;
using game::GameLanguage;

// Keeps every clip it was asked to play.
class RecordingDevice : public engine::NullAudioDevice {
public:
    // Notes the clip first and then hands the call to the null device, so its own handling of the
    // voice still takes place.
    void StartVoice(const engine::VoiceStart& start) override {
        started->push_back(start.clip);
        NullAudioDevice::StartVoice(start);
    }
    // Shared rather than owned, because the device itself is moved into the host: the test keeps a
    // second pointer to the same list and can read and clear it while the host plays.
    std::shared_ptr<std::vector<engine::Asset<AudioClip>>> started =
        std::make_shared<std::vector<engine::Asset<AudioClip>>>();
};

// Every voice of the level's finders in one language.
std::vector<const AudioClip*> Voices(engine::World& world,
                                     std::vector<AnimalClick::Clip> AnimalClick::*language) {
    // The member pointer picks which language's list is read from each finder. Empty slots are
    // skipped, and a clip used by two finders appears twice.
    std::vector<const AudioClip*> clips;
    for (const AnimalClick* finder : world.FindObjectsOfType<AnimalClick>(true))
        for (const auto& clip : finder->*language)
            if (clip) clips.push_back(clip.get());
    return clips;
}

TEST(LanguageVoicesTest, OnlyTheGameLanguageIsOpenedAndASwitchMidLevelSpeaksTheNewOne) {
    cli::Options options;
    options.headless = true;
    options.contentDir = SF_SOURCE_DIR "/content";
    options.language = "en";
    options.scene = "Level1";
    cli::GameHost host(options);
    auto device = std::make_unique<RecordingDevice>();
    // Must be taken before the move below, which leaves `device` null.
    const auto started = device->started;
    std::string error;
    ASSERT_TRUE(host.Boot(std::move(device), error)) << error;
    std::ostringstream transcript;
    cli::HeadlessRunner runner(host, transcript);
    runner.Run(1);  // the level is in
    engine::World& world = host.world();
    ASSERT_EQ(world.activeScene().name(), "Level1");
    engine::AssetCache& assets = host.contentIfBooted()->assets();

    // All three lists are collected before the switch, so the later checks look at the same clip
    // objects and show their state changing in place.
    const auto english = Voices(world, &AnimalClick::playClipsEng);
    const auto german = Voices(world, &AnimalClick::playClipsGerman);
    const auto spanish = Voices(world, &AnimalClick::playClipsSpanish);
    // Without a minimum size, the loops below would pass on an empty list.
    ASSERT_GT(german.size(), 5u);
    ASSERT_EQ(german.size(), english.size());
    for (const AudioClip* clip : english) EXPECT_TRUE(clip->isOpened()) << assets.PathOf(clip);
    for (const AudioClip* clip : german) EXPECT_FALSE(clip->isOpened()) << assets.PathOf(clip);

    // No frame runs between this call and the checks, so the German clips have to be open by the
    // time it returns.
    game::GamePreferences::CurrentLanguage(GameLanguage::German);
    for (const AudioClip* clip : german) {
        const std::string path = assets.PathOf(clip);
        SCOPED_TRACE(path);
        EXPECT_EQ(path.rfind("audio/voice/de/", 0), 0u);
        ASSERT_TRUE(clip->isOpened());
        // The file is opened a second time on its own, and the length and rate compared, to show
        // that the clip holds the data of its own path.
        const auto file = AudioClip::OpenFile(options.contentDir + "/" + path, &error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(clip->frameCount(), file->frameCount());
        EXPECT_EQ(clip->sampleRate(), file->sampleRate());
    }
    for (const AudioClip* clip : spanish) EXPECT_FALSE(clip->isOpened()) << assets.PathOf(clip);

    // The first find, after the change: its name is spoken in German, never in English.
    started->clear();
    // The clear above drops what was played before the switch, since an English clip left in the
    // list would fail the check below.
    cli::AutoPlayer player(host, transcript);
    runner.Run(world.time().exactTime + 20, [&] {
        player.Step();
        return player.taps() > 0;
    });
    ASSERT_GT(player.taps(), 0) << transcript.str();
    // The run above stops as soon as a tap is counted; this further second gives the sounds of the
    // find time to start.
    runner.Run(world.time().exactTime + 1);
    bool spokeGerman = false;
    for (const auto& clip : *started) {
        const std::string path = assets.PathOf(clip.get());
        EXPECT_NE(path.rfind("audio/voice/en/", 0), 0u) << path;
        spokeGerman = spokeGerman || path.rfind("audio/voice/de/", 0) == 0;
    }
    EXPECT_TRUE(spokeGerman) << transcript.str();
}

}  // namespace

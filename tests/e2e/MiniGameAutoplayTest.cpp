// The automatic play-through wins the mini games of the default content by taps, and the
// level's completion is stored only once its game is won.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/AutoPlayer.h"
#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/app/AccountData.h"
#include "game/app/PreferenceKeys.h"
#include "game/level/Level.h"
#include "game/menu/RateWindow.h"
#include "game/minigames/MiniGameForBothroom.h"
#include "game/minigames/PondMiniGame.h"

namespace {

// What one play-through leaves behind for the tests to judge. The flags are filled while the
// level's scene is active, the sound fields from the null audio device's events once the run is
// over.
struct LevelRun {
    cli::HeadlessRunner::Summary summary;
    std::string transcript;
    bool stored = false;
    // Latched: one bad frame keeps it true for the rest of the run.
    bool storedBeforeTheWin = false;
    bool arrowShown = false;
    int caught = 0;  // dragonflies
    // The sounds the game's objects started, and those not at the sounds volume.
    int sourcesChecked = 0;
    std::vector<std::string> offVolume;
    int instructions = 0;  // the guide's spoken instruction
};

// The search resumes one character past each hit, so overlapping matches count too.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// False also when the scene holds neither game, so a completion stored with no game present counts
// as stored too early.
bool GameWon(engine::World& world) {
    if (auto* game = world.FindObjectOfType<game::MiniGameForBothroom>()) return game->isComplete();
    if (auto* game = world.FindObjectOfType<game::PondMiniGame>()) return game->isComplete();
    return false;
}

// From the menu, with the levels before `level` complete, until the menu is back.
LevelRun PlayLevel(int level) {
    // The clock is shared by the whole process, so it is pinned for the run and handed back at the
    // end.
    game::RateWindow::SetClock([] { return engine::DateTime(2024, 5, 17, 10, 30, 0); });
    cli::Options options;
    options.headless = true;
    options.autoplay = true;
    options.contentDir = SF_SOURCE_DIR "/content";
    options.scene = "Menu";
    options.language = "en";  // else the machine's locale picks it
    cli::GameHost host(options);
    std::string error;
    EXPECT_TRUE(host.Boot(nullptr, error)) << error;
    // For level 6 this marks levels 1 to 5 and leaves the key of level 6 itself unset, so that
    // seeing it set later means this run stored it.
    for (int before = 1; before < level; ++before)
        engine::PlayerPrefs::SetInt(game::PrefKeys::CompleteLevel(before), 1);
    game::AccountData::VolumeSounds(0.3f);

    LevelRun run;
    std::ostringstream transcript;
    cli::HeadlessRunner runner(host, transcript);
    cli::AutoPlayer player(host, transcript);
    const std::string scene = "Level" + std::to_string(level);
    bool entered = false;
    // Called again and again during the run: it samples the scene, lets the player act, and ends
    // the run by returning true.
    run.summary = runner.Run(300, [&] {
        engine::World& world = host.world();
        // A copy taken before the player's step, so the sampling and the end condition below judge
        // the same scene.
        const std::string now = world.activeScene().name();
        if (now == scene) {
            entered = true;
            const bool stored =
                engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(level), 0) == 1;
            // Judged only at the change from not stored to stored; later frames, when the game may
            // already be gone, cannot raise the flag.
            if (stored && !run.stored && !GameWon(world)) run.storedBeforeTheWin = true;
            run.stored = stored;
            if (auto* l = world.FindObjectOfType<game::Level>(); l && l->NextArrow)
                run.arrowShown |= l->NextArrow->activeSelf();
            // Overwritten on each sample, so the last count seen in the level survives the return
            // to the menu.
            if (auto* game = world.FindObjectOfType<game::MiniGameForBothroom>())
                run.caught = game->_count;
        }
        player.Step();
        // The run starts in the menu, so without `entered` it would end on the very first call.
        return entered && now == "Menu";
    });
    run.transcript = transcript.str();
    // Without a null device no sound is counted, and the tests' demand for more than zero checked
    // sources fails rather than passing unheard.
    if (auto* device = engine::AudioSystem::For(host.world()).nullDevice()) {
        for (const auto& e : device->events()) {
            const bool started = e.kind == engine::AudioEvent::Kind::Play ||
                                 e.kind == engine::AudioEvent::Kind::OneShot;
            const bool ofTheGame = e.object.find("/TongueCatch") != std::string::npos ||
                                   e.object.find("/PondChoir") != std::string::npos;
            if (!started || !ofTheGame) continue;
            ++run.sourcesChecked;
            // A clip whose name starts with "mini_" adds one, any other adds zero.
            run.instructions += e.clip.rfind("mini_", 0) == 0;
            // Exact comparison works because the volume was set from the same float literal; the
            // event's text is kept so a failure names the sound.
            if (e.volume != 0.3f) run.offVolume.push_back(e.ToString());
        }
    }
    game::RateWindow::SetClock(nullptr);
    return run;
}

TEST(MiniGameAutoplayTest, TheTongueCatchIsWonByTapsTheSameWayTwice) {
    const LevelRun a = PlayLevel(6);
    SCOPED_TRACE(a.transcript);
    EXPECT_TRUE(a.stored);
    EXPECT_FALSE(a.storedBeforeTheWin);
    EXPECT_TRUE(a.arrowShown);
    EXPECT_EQ(a.caught, 5);
    EXPECT_EQ(a.instructions, 1);
    EXPECT_GT(a.sourcesChecked, 0);
    EXPECT_EQ(a.offVolume, std::vector<std::string>{}) << "every sound follows the sounds volume";
    // At least five, not exactly: a shot may miss, while the number caught must be exactly 5. The
    // line break in the pattern ties the match to the end of a log line.
    EXPECT_GE(Count(a.transcript, "] shoot the tongue in Level6\n"), 5);
    EXPECT_EQ(a.summary.errors, 0);
    const LevelRun b = PlayLevel(6);
    // The second run boots a new host in the same process, so state left over from the first would
    // show up here as well as any randomness.
    EXPECT_EQ(a.summary.stateHash, b.summary.stateHash);
    EXPECT_EQ(a.transcript, b.transcript);
}

TEST(MiniGameAutoplayTest, ThePondChoirIsWonByListeningAndSingingBackTheSameWayTwice) {
    const LevelRun a = PlayLevel(3);
    SCOPED_TRACE(a.transcript);
    EXPECT_TRUE(a.stored);
    EXPECT_FALSE(a.storedBeforeTheWin);
    EXPECT_TRUE(a.arrowShown);
    EXPECT_EQ(Count(a.transcript, "] sing frog "), 4) << "the melody once, without a slip";
    EXPECT_EQ(a.instructions, 1);
    EXPECT_GT(a.sourcesChecked, 0);
    EXPECT_EQ(a.offVolume, std::vector<std::string>{}) << "every sound follows the sounds volume";
    EXPECT_EQ(a.summary.errors, 0);
    const LevelRun b = PlayLevel(3);
    EXPECT_EQ(a.summary.stateHash, b.summary.stateHash);
    EXPECT_EQ(a.transcript, b.transcript);
}

}  // namespace

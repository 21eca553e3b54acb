#include "cli/MiniGamePlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/MiniGameForBothroom.h"
#include "game/minigames/PondMiniGame.h"

namespace cli {

namespace {

// How far (world units) a dragonfly's middle may be from the tongue's line for a try.
constexpr float kAimTolerance = 30;
// The canvas' width: dragonflies outside it cannot be seen.
constexpr float kCanvasWidth = 1920;
// Silence in the pond this long without a melody to sing back: ask the conductor again.
constexpr double kAskAgainSeconds = 3;

// The frog whose note looks like this one now; -1 for a grey note.
int FrogOfNote(const game::Note& note) {
    const auto* image = note.gameObject()->GetComponent<engine::Image>();
    if (!image || !image->sprite || image->sprite == note._greySprite) return -1;
    for (std::size_t k = 0; k < note._sprites.size(); ++k)
        if (note._sprites[k] == image->sprite) return static_cast<int>(k);
    return -1;
}

engine::Vec2 CentreOf(const engine::GameObject& object) {
    if (const auto* rect = engine::RectTransform::Of(&object)) {
        const auto corners = rect->GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    return object.transform()->position().xy();
}

}  // namespace

MiniGamePlayer::MiniGamePlayer(GameHost& host, SceneIndex& index, TapFunction tap,
                               ReachFunction reach)
    : host_(host), tongueGames_(index), pondGames_(index), tap_(std::move(tap)),
      reach_(std::move(reach)) {}

bool MiniGamePlayer::Play(const std::string& scene) {
    engine::World& world = host_.world();
    if (auto* game = tongueGames_.FirstActive(world))
        if (game->started() && !game->isComplete()) return PlayTongueCatch(*game, scene);
    if (auto* game = pondGames_.FirstActive(world))
        if (!game->isComplete()) return PlayPondChoir(*game, scene);
    return false;
}

bool MiniGamePlayer::PlayTongueCatch(game::MiniGameForBothroom& game, const std::string& scene) {
    if (game._frogAttacking) return true;
    engine::RectTransform* tip = game._endTongue.get();
    if (!tip || game.dif <= 0 || game._speed <= 0) return true;
    if (DragonflyInReach(game, *tip))
        tap_(CentreOf(*game._frog->gameObject()), "shoot the tongue in " + scene);
    return true;
}

bool MiniGamePlayer::DragonflyInReach(const game::MiniGameForBothroom& game,
                                      const engine::Transform& tip) {
    // Only reads: the tip and the dragonflies share most of their chains, compared once.
    const engine::Transform::SteadyReads steady;
    const engine::Vec3 from = tip.position();
    const float reach = game._speed * game.dif;  // world units a second
    const float frame = engine::Time::deltaTime();
    for (const auto& ref : game._dragonflies) {
        const game::Dragonfly* fly = ref.get();
        if (!fly || !fly->gameObject()->activeInHierarchy() || fly->_speed == 0) continue;
        const engine::Vec3 at = fly->transform()->position();
        if (at.x < 0 || at.x > kCanvasWidth || at.y <= from.y) continue;
        // The press lands in the next frame, the tongue grows from the end of that one, and
        // contacts are looked for at the start of a frame.
        const float seconds = 2 * frame + (at.y - from.y) / reach;
        const float meetX = at.x + fly->_speed * seconds;
        if (std::fabs(meetX - from.x) <= kAimTolerance) return true;
    }
    return false;
}

bool MiniGamePlayer::PlayPondChoir(game::PondMiniGame& game, const std::string& scene) {
    const double now = host_.world().time().exactTime;
    const std::size_t notes = game._notes.size();
    if (game.IsConductorSinging()) {
        if (!listening_) heard_.assign(notes, -1);
        listening_ = true;
        quietSince_ = -1;
        for (std::size_t i = 0; i < notes; ++i)
            if (const game::Note* note = game._notes[i].get())
                if (int frog = FrogOfNote(*note); frog >= 0) heard_[i] = frog;
        return true;
    }
    listening_ = false;
    const bool known = heard_.size() == notes && notes > 0 &&
                       std::find(heard_.begin(), heard_.end(), -1) == heard_.end();
    if (!known) {
        // Not heard yet (the conductor starts a second after the game) or missed: wait a
        // little, then ask the conductor to sing again.
        if (quietSince_ < 0) quietSince_ = now;
        if (now - quietSince_ < kAskAgainSeconds) return true;
        quietSince_ = -1;
        if (auto* conductor = game._conductor.get())
            if (auto point = reach_(*conductor->gameObject()))
                tap_(*point, "tap the conductor in " + scene);
        return true;
    }
    // The lit notes are the croaks sung back so far.
    std::size_t lit = 0;
    while (lit < notes && game._notes[lit] && FrogOfNote(*game._notes[lit]) >= 0) ++lit;
    if (lit >= notes) return true;
    const auto frog = static_cast<std::size_t>(heard_[lit]);
    if (frog >= game._frogs.size() || !game._frogs[frog]) return true;
    if (auto point = reach_(*game._frogs[frog]->gameObject()))
        tap_(*point, "sing frog " + std::to_string(frog + 1) + " in " + scene);
    return true;
}

}  // namespace cli

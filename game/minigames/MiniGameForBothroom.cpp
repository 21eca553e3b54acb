/*
 * Runs the catch from the first spawn to the win. StartMiniGame checks the content, parks the pool
 * and starts Spawning, which sends free dragonflies in for as long as it runs; a tap in Update
 * starts Attack, one at a time. During an attack Dragonfly reports a touch through Caught, and
 * Attack finds it in _caughtTransform, carries the insect back, counts it and calls Complete when
 * none are left.
 */
#include "game/minigames/MiniGameForBothroom.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace game {

namespace {
constexpr const char* kTongue = "Tongue";
}  // namespace

// _countText and _spawnPoints are not reported: a missing counter is skipped, and without spawn
// points nothing flies in.
std::vector<std::pair<std::string, std::string>> MiniGameForBothroom::ContentProblems() const {
    std::vector<std::pair<std::string, std::string>> problems;
    if (_dragonflies.empty())
        problems.push_back({"_dragonflies", "the pool is empty: there is nothing to catch"});
    for (std::size_t i = 0; i < _dragonflies.size(); ++i)
        if (!_dragonflies[i])
            problems.push_back({"_dragonflies[" + std::to_string(i) + "]", "not set"});
    const std::pair<const char*, bool> required[] = {
        {"_frog", static_cast<bool>(_frog)},
        {"_endTongue", static_cast<bool>(_endTongue)},
        {"_tongue", static_cast<bool>(_tongue)},
        {"_endPoint", static_cast<bool>(_endPoint)},
        {"_level", static_cast<bool>(_level)},
    };
    for (const auto& [field, set] : required)
        if (!set) problems.push_back({field, "not set"});
    return problems;
}

void MiniGameForBothroom::StartMiniGame() {
    MiniGame::StartMiniGame();
    // A second start would park the dragonflies in flight and run a second Spawning beside the
    // first.
    if (started_) return;
    // Content that cannot be played counts as won, so the level can go on. started_ stays false,
    // which keeps taps from reaching the unset references.
    if (ReportUnplayable(ContentProblems())) {
        Complete();
        return;
    }
    // Inactive does not move a dragonfly, so the scene has to place the pool outside the view
    // band; one that rests inside it is taken as in flight and not sent in.
    for (const auto& dragonfly : _dragonflies) {
        dragonfly->Init();
        dragonfly->Inactive();
    }
    // Measured while the tip is at rest. With the tip at y -3 and _endPoint at 5, dif is 8.
    dif = _endPoint->position().y - _endTongue->position().y;
    if (auto* text = _countText.get()) text->text = std::to_string(_dragonflies.size());
    _frog->gameObject()->SetActive(true);
    started_ = true;
    StartCoroutine(Spawning());
}

void MiniGameForBothroom::Complete() {
    _isComplete = true;
    if (auto* level = _level.get()) level->CompleteLevel(true);
}

// Only notes the catch; Attack acts on it in its next step.
void MiniGameForBothroom::Caught(engine::Transform* caught) { _caughtTransform = caught; }

void MiniGameForBothroom::Update() {
    if (!started_ || _isComplete || _frogAttacking) return;
    if (!input_) input_ = &engine::Input::For(gameObject()->world());
    if (!input_->pointerDownThisFrame()) return;
    // Set before the routine starts, so a further tap cannot launch a second tongue.
    _frogAttacking = true;
    StartCoroutine(Attack());
}

// Serves one spawn point a second, in list order: with three points a round takes about three
// seconds.
engine::Routine MiniGameForBothroom::Spawning() {
    co_await engine::WaitForEndOfFrame();
    for (;;) {
        for (std::size_t i = 0; i < _spawnPoints.size(); ++i) {
            co_await engine::WaitForSeconds(1);
            if (auto* point = _spawnPoints[i].get()) SpawnDragonFly(point->position());
        }
        // With an empty list this is the loop's one wait; without it the loop would never give
        // control back.
        co_await engine::WaitForEndOfFrame();
    }
}

void MiniGameForBothroom::SpawnDragonFly(engine::Vec3 position) {
    // The list has an element here, because Spawning calls this from inside its walk over the
    // points.
    const engine::Transform* edge = _spawnPoints.front().get();
    const float endPosX = edge ? edge->position().x : 0;
    for (const auto& ref : _dragonflies) {
        Dragonfly* dragonfly = ref.get();
        // Out of the band means free, whether it has not flown yet or has crossed the screen. If
        // the whole pool is in view, this turn sends nothing.
        if (!dragonfly || dragonfly->CheckView(endPosX)) continue;
        // Entry from the right flies left: with speed 4, a point at x 8 gives -4 and one at -8
        // gives 4. A point at exactly 0 flies right.
        dragonfly->Active(position, position.x > 0 ? -_speedDragonfly : _speedDragonfly);
        return;
    }
}

// v is the share of the full reach: with y0 -3 and dif 8, v 0.5 puts the tip at y 1. The tip has
// to move first, since the body's height is read from its new anchored y.
void MiniGameForBothroom::PlaceTongue(float v, float y0) {
    engine::RectTransform* tip = _endTongue.get();
    engine::Vec3 p = tip->position();
    tip->SetPosition({p.x, y0 + v * dif, p.z});
    _tongue->sizeDelta = {50, tip->anchoredPosition().y};
}

void MiniGameForBothroom::CarryCaught() {
    if (auto* caught = _caughtTransform.get()) caught->SetPosition(_endTongue->position());
}

engine::Routine MiniGameForBothroom::Attack() {
    _frog->SetBool(kTongue, true);
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
    _endTongue->gameObject()->SetActive(true);
    _tongue->gameObject()->SetActive(true);
    float v = 0;
    // Both ways are measured from this height, so it is read before the tip moves.
    const float y0 = _endTongue->position().y;
    co_await engine::WaitForEndOfFrame();

    for (;;) {
        // At _speed 2 the full reach takes half a second. v is not clamped and can end a little
        // above 1.
        v += engine::Time::deltaTime() * _speed;
        PlaceTongue(v, y0);
        // A catch ends the reach at once, and the way back starts from the v reached so far.
        if (_caughtTransform) {
            CarryCaught();
            break;
        }
        if (v >= 1) break;
        co_await engine::WaitForEndOfFrame();
    }
    // A dragonfly touched on the way back is caught too, since CarryCaught looks at the reference
    // in each step. It runs after PlaceTongue so that the insect sits at the tip's new place.
    while (v > 0) {
        co_await engine::WaitForEndOfFrame();
        v -= engine::Time::deltaTime() * _speedReturn;
        PlaceTongue(v, y0);
        CarryCaught();
    }

    _endTongue->gameObject()->SetActive(false);
    _tongue->gameObject()->SetActive(false);
    if (auto* caught = _caughtTransform.get()) {
        // The eaten dragonfly stays where the tongue left it. With the frog inside the view band,
        // CheckView takes it as in view and it is not sent in again.
        caught->gameObject()->SetActive(false);
        // A reference left set would end the next attack's reach on its first step.
        _caughtTransform = nullptr;
        _count += 1;
        // Signed arithmetic lets the test for 0 or less work; a pool of 5 after the fifth catch
        // gives 0 and wins.
        const auto left = static_cast<std::int64_t>(_dragonflies.size()) - _count;
        if (auto* text = _countText.get()) text->text = std::to_string(left);
        if (left <= 0) Complete();
    }
    _frogAttacking = false;
    _frog->SetBool(kTongue, false);
}

void MiniGameForBothroom::Describe(engine::TypeBuilder<MiniGameForBothroom>& t) {
    t.Name("MiniGameForBothroom");
    DescribeMiniGame(t);
    t.Field("_frog", &MiniGameForBothroom::_frog);
    t.Field("_speed", &MiniGameForBothroom::_speed);
    t.Field("_speedReturn", &MiniGameForBothroom::_speedReturn);
    t.Field("_endTongue", &MiniGameForBothroom::_endTongue);
    t.Field("_tongue", &MiniGameForBothroom::_tongue);
    t.Field("_endPoint", &MiniGameForBothroom::_endPoint);
    t.Field("_dragonflies", &MiniGameForBothroom::_dragonflies);
    t.Field("_speedDragonfly", &MiniGameForBothroom::_speedDragonfly);
    t.Field("_spawnPoints", &MiniGameForBothroom::_spawnPoints);
    t.Field("_countText", &MiniGameForBothroom::_countText);
    t.Operation("Complete", &MiniGameForBothroom::Complete);
    t.Check(&MiniGameForBothroom::ContentProblems);
}

}  // namespace game

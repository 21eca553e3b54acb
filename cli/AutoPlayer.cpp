#include "cli/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "game/app/PreferenceKeys.h"
#include "game/app/SceneType.h"
#include "game/level/AnimalClick.h"
#include "game/level/ChangeCanvasOrder.h"
#include "game/level/IconPopupController.h"
#include "game/level/Level.h"
#include "game/level/MoveScript.h"
#include "game/level/props/ShowOtherObject.h"
#include "game/menu/Menu.h"
#include "game/menu/RateWindow.h"
#include "game/menu/StartSceneButton.h"

namespace cli {

namespace {

constexpr int kLevelCount = 8;

using engine::Button;
using engine::GameObject;
using engine::Vec2;

bool Within(const GameObject* hit, const GameObject* object) {
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == object) return true;
    return false;
}

// The button can take a tap now: alive, active, enabled and interactable.
bool Tappable(const GameObject& object) {
    const auto* button = object.GetComponent<Button>();
    return button && button->CanReact();
}

// A bound call of the event to that operation of a component of type T, if there is one.
template <class T>
const engine::BoundEvent::Call* CallTo(const engine::BoundEvent& event, const char* operation) {
    for (const auto& call : event.calls) {
        if (!call.operation || call.operation->name != operation) continue;
        if (dynamic_cast<T*>(call.target.get())) return &call;
    }
    return nullptr;
}

bool IsLevelComplete(int level) {
    return engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(level), 0) == 1;
}

}  // namespace

// The finders of every item: AnimalClick, or ChangeCanvasOrder in its finding mode, named
// after the item (with or without the suffix that keeps their buttons), kept with the names
// and modes they were filed under so that a change to any of them files them again.
struct AutoPlayer::Finders {
    struct Of {
        std::vector<GameObject*> clicks, orders;  // in walk order, inactive ones too
    };
    std::unordered_map<std::string, Of> byItem;
    // As filed: each click's name, then each canvas-order finder's name (empty when it was
    // not in its finding mode).
    std::vector<std::string> clickNames, orderNames;

    Finders(const std::vector<game::AnimalClick*>& clicks,
            const std::vector<game::ChangeCanvasOrder*>& orders) {
        for (auto* finder : clicks) {
            clickNames.push_back(finder->AnimalName);
            Add(finder->AnimalName, finder->gameObject(), &Of::clicks);
        }
        for (auto* finder : orders) {
            orderNames.push_back(NameIfFinding(*finder));
            if (finder->ActionTypeAnimal == game::ActionType::ChangeOrder)
                Add(finder->AnimalName, finder->gameObject(), &Of::orders);
        }
    }

    static std::string NameIfFinding(const game::ChangeCanvasOrder& finder) {
        return finder.ActionTypeAnimal == game::ActionType::ChangeOrder ? finder.AnimalName
                                                                         : std::string();
    }

    // Filed from these finders with their names and modes as they are now.
    bool Matches(const std::vector<game::AnimalClick*>& clicks,
                 const std::vector<game::ChangeCanvasOrder*>& orders) const {
        if (clicks.size() != clickNames.size() || orders.size() != orderNames.size())
            return false;
        for (std::size_t i = 0; i < clicks.size(); ++i)
            if (clicks[i]->AnimalName != clickNames[i]) return false;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const bool finding = orders[i]->ActionTypeAnimal == game::ActionType::ChangeOrder;
            if (finding ? orders[i]->AnimalName != orderNames[i] : !orderNames[i].empty())
                return false;
        }
        return true;
    }

    // Under its name, and under the item's name without the suffix.
    void Add(const std::string& name, GameObject* finder, std::vector<GameObject*> Of::*list) {
        (byItem[name].*list).push_back(finder);
        const std::string_view suffix = game::Level::kStayButtonSuffix;
        if (name.size() > suffix.size() && name.ends_with(suffix))
            (byItem[name.substr(0, name.size() - suffix.size())].*list).push_back(finder);
    }

    // As a walk by type would list them: the clicks, then the canvas-order finders.
    std::vector<GameObject*> Get(const std::string& item, bool includeInactive) const {
        std::vector<GameObject*> found;
        const auto it = byItem.find(item);
        if (it == byItem.end()) return found;
        for (const auto* list : {&it->second.clicks, &it->second.orders})
            for (GameObject* o : *list)
                if (includeInactive || o->activeInHierarchy()) found.push_back(o);
        return found;
    }
};

AutoPlayer::AutoPlayer(GameHost& host, std::ostream& transcript)
    : AutoPlayer(host, transcript, Settings{}) {}

AutoPlayer::AutoPlayer(GameHost& host, std::ostream& transcript, Settings settings)
    : host_(host), transcript_(transcript), settings_(settings), levels_(index_),
      popups_(index_), clicks_(index_), orders_(index_), showProps_(index_), movers_(index_),
      menus_(index_), startButtons_(index_),
      miniGames_(host, index_, [this](Vec2 p, const std::string& line) { Tap(p, line); },
                 [this](GameObject& o) { return ReachablePoint(o); }) {}

AutoPlayer::~AutoPlayer() = default;

int AutoPlayer::CompletedLevels() {
    int complete = 0;
    for (int level = 1; level <= kLevelCount; ++level) complete += IsLevelComplete(level) ? 1 : 0;
    return complete;
}

std::string AutoPlayer::Outcome() const {
    const std::string levels = std::to_string(CompletedLevels()) + " of " +
                               std::to_string(kLevelCount) + " levels complete";
    return finished_ ? "autoplay: done, " + levels + ", " + std::to_string(taps_) + " taps"
                     : "autoplay: stopped before the end, " + levels + ", " +
                           std::to_string(taps_) + " taps";
}

const std::string& AutoPlayer::SceneName() const {
    return host_.world().activeScene().name();
}

void AutoPlayer::Say(const std::string& line) {
    transcript_ << std::fixed << std::setprecision(2) << "[" << host_.world().time().exactTime
                << "s] " << line << "\n";
}

void AutoPlayer::Tap(Vec2 canvasPoint, const std::string& line) {
    engine::World& world = host_.world();
    const engine::UiSystem& ui = engine::UiSystem::Of(world);
    const Vec2 pixel = engine::Screen::ToScreen(canvasPoint, ui.screenWidth(), ui.screenHeight());
    // Both at once: the press goes into the next frame and the release into the one after.
    engine::Input& input = engine::Input::For(world);
    input.FeedPointerDown(pixel);
    input.FeedPointerUp(pixel);
    ++taps_;
    if (settings_.tapPoints) {
        // The window front ends take an event at pixel (x, y) from the top as its centre
        // (x + 0.5, height - y - 0.5) with y up: this is the pixel whose centre is nearest.
        const int x = static_cast<int>(std::floor(pixel.x));
        const int y = static_cast<int>(std::floor(static_cast<float>(ui.screenHeight()) - pixel.y));
        Say(line + " @ " + std::to_string(x) + "," + std::to_string(y));
    } else {
        Say(line);
    }
    const double now = world.time().exactTime;
    lastAction_ = now;
    idleReported_ = false;
    nextDecision_ = now + settings_.thinkSeconds;
}

bool AutoPlayer::PopupShowing() {
    return popups_.FirstActive(host_.world()) != nullptr;
}

bool AutoPlayer::KnownPopupShowing() {
    const game::Level* level = lastLevel_.get();
    if (!level || !level->gameObject()->activeInHierarchy()) return false;
    game::IconPopupController* popup = knownPopup_.get();
    if (!popup || !popup->gameObject()->activeInHierarchy()) popup = level->LivePopup();
    if (!popup || !popup->gameObject()->activeInHierarchy()) return false;
    knownPopup_ = popup;
    return true;
}

void AutoPlayer::RefreshHits() const {
    if (hitsFresh_) return;
    engine::UiSystem::Of(host_.world()).RefreshHits();
    hitsFresh_ = true;
}

const AutoPlayer::Finders& AutoPlayer::FindersNow() {
    const engine::World& world = host_.world();
    const bool walked = !clicks_.Current(world) || !orders_.Current(world);
    const auto& clicks = clicks_.All(world);
    const auto& orders = orders_.All(world);
    // A new walk may list other finders at the same addresses: file them again.
    if (!finders_ || walked || !finders_->Matches(clicks, orders))
        finders_ = std::make_unique<Finders>(clicks, orders);
    return *finders_;
}

std::optional<Vec2> AutoPlayer::ReachablePoint(GameObject& object) const {
    if (!object.activeInHierarchy() || object.isDestroying()) return std::nullopt;
    const engine::RectTransform* rect = engine::RectTransform::Of(&object);
    if (!rect) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    const Vec2 origin = corners[0];
    const Vec2 across = corners[3] - corners[0];
    const Vec2 up = corners[1] - corners[0];
    RefreshHits();
    const engine::UiSystem& ui = engine::UiSystem::Of(host_.world());
    // The centre first, then further out: a child aims at the middle of what it sees.
    static constexpr float kSteps[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f};
    for (float v : kSteps) {
        for (float u : kSteps) {
            const Vec2 p = origin + across * u + up * v;
            const auto* hit = ui.HitTest(p);
            if (hit && Within(hit->graphic->gameObject(), &object)) return p;
        }
    }
    return std::nullopt;
}

bool AutoPlayer::Step() {
    if (finished_) return true;
    engine::World& world = host_.world();
    const double now = world.time().exactTime;
    if (now < nextDecision_) return false;

    if (host_.ads().CardShowing()) {
        host_.ads().CloseCard();
        Say("close the advertisement");
        lastAction_ = now;
        nextDecision_ = now + settings_.thinkSeconds;
        return false;
    }
    // What the last decision saw is gone: the frame since may have changed anything.
    hitsFresh_ = false;
    if (AnswerRatePrompt()) return false;

    bool done = false;
    if (SceneName() == game::Utils::kMenuSceneName) {
        done = InMenu();
    } else if (KnownPopupShowing()) {
        // Watched to the end, as InLevel would.
    } else if (auto* level = levels_.FirstActive(world)) {
        lastLevel_ = level;
        InLevel(*level);
    }
    if (done) {
        finished_ = true;
        Say("autoplay: every level is complete and the menu is back");
        return true;
    }
    if (!idleReported_ && nextDecision_ <= now &&
        now - lastAction_ >= settings_.idleReportSeconds) {
        idleReported_ = true;
        Say("nothing to tap in " + SceneName() + " for " +
            std::to_string(static_cast<int>(settings_.idleReportSeconds)) + " s");
    }
    return false;
}

bool AutoPlayer::AnswerRatePrompt() {
    auto* rate = game::RateWindow::Instance.get();
    GameObject* window = rate ? rate->window.get() : nullptr;
    if (!window || !window->activeInHierarchy()) return false;
    for (Button* button : window->GetComponentsInChildren<Button>()) {
        if (!CallTo<game::RateWindow>(button->onClick, "Close")) continue;
        if (auto point = ReachablePoint(*button->gameObject())) {
            Tap(*point, "tap \"later\" on the rate prompt in " + SceneName());
            return true;
        }
    }
    return false;  // nothing to answer with: the rest of the screen may still be reachable
}

void AutoPlayer::InLevel(game::Level& level) {
    // A find is still on show (or flying into the panel): watch it to the end.
    if (PopupShowing()) return;
    if (miniGames_.Play(SceneName())) return;
    if (level._EndLevel) {
        CatchFinalObject(level);
        return;
    }
    finalSeenSince_ = finalOutOfReachSince_ = -1;
    if (settings_.propTour && TourProps(level)) return;
    if (TapNextItem(level)) return;
    OpenHiddenItem(level);
}

bool AutoPlayer::TourProps(game::Level& level) {
    if (touredLevel_ != level.id()) {
        props_.Reset();
        touredLevel_ = level.id();
    }
    auto choice = props_.NextOnTour(host_.world(), [this](GameObject& o) { return ReachablePoint(o); });
    if (!choice) return false;
    Tap(choice->point, "tour: tap " + choice->prop->name() + " in " + SceneName());
    return true;
}

bool AutoPlayer::OpenHiddenItem(game::Level& level) {
    std::optional<std::vector<game::ShowOtherObject*>> props;  // once there is a finder
    const Finders* finders = nullptr;                            // once there is an item
    for (const game::AnimalObject& item : level.CurrentItems()) {
        if (item.IsShown) continue;
        if (!finders) finders = &FindersNow();
        for (GameObject* finder : finders->Get(item.AnimalName, true)) {
            // The opener looks at what covers a finder on show; a tap point looks for itself.
            if (finder->activeInHierarchy()) RefreshHits();
            if (!props) props = showProps_.Active(host_.world());
            auto choice = PropPlayer::OpenerOf(host_.world(), *props, *finder,
                                               [this](GameObject& o) { return ReachablePoint(o); });
            if (!choice) continue;
            Tap(choice->point, "open " + choice->prop->name() + " for " + item.AnimalName +
                                   " in " + SceneName());
            return true;
        }
    }
    return false;
}

bool AutoPlayer::TapNextItem(game::Level& level) {
    const Finders* finders = nullptr;  // once there is an item to find
    for (const game::AnimalObject& item : level.CurrentItems()) {
        if (item.IsShown) continue;
        if (!finders) finders = &FindersNow();
        for (GameObject* finder : finders->Get(item.AnimalName, false)) {
            if (!Tappable(*finder)) continue;
            if (auto point = ReachablePoint(*finder)) {
                Tap(*point, "tap " + item.AnimalName + " in " + SceneName());
                return true;
            }
        }
        // Covered, or not there yet (a group that comes later): the next item, then.
    }
    return false;
}

void AutoPlayer::CatchFinalObject(game::Level& level) {
    engine::World& world = host_.world();
    const double now = world.time().exactTime;
    struct Target {
        game::MoveScript* mover;
        engine::Vec3 at;
        float room;  // to the nearest other one
    };
    std::vector<Target> targets;
    for (game::MoveScript* mover : movers_.Active(world))
        if (!mover->gameObject()->isDestroying() && Tappable(*mover->gameObject()))
            targets.push_back({mover, {}, 0});
    if (targets.empty()) {
        // Not out yet, or all caught: the level moves on by itself.
        finalSeenSince_ = finalOutOfReachSince_ = -1;
        return;
    }
    if (finalSeenSince_ < 0) finalSeenSince_ = now;

    // Aim at the one with the most room around it, so that the press and the release land on
    // the same object while it passes another, and let them spread a little first, as a child
    // watches them fly.
    // Each position read once: a world position is worked out up the whole chain.
    {
        const engine::Transform::SteadyReads steady;  // they share their parents
        for (Target& t : targets) t.at = t.mover->transform()->position();
    }
    for (Target& t : targets) {
        t.room = std::numeric_limits<float>::max();
        for (const Target& other : targets)
            if (other.mover != t.mover)
                t.room = std::min(t.room, engine::Vec3::Distance(t.at, other.at));
    }
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.room > b.room; });
    if (targets.front().room < settings_.finalRoom &&
        now - finalSeenSince_ < settings_.finalSpreadSeconds)
        return;

    for (const Target& t : targets) {
        GameObject* object = t.mover->gameObject();
        auto point = ReachablePoint(*object);
        if (!point) continue;
        // Lead it by the frame and a half before the press and the release are taken.
        const float lead = 1.5f * static_cast<float>(host_.options().frameLength) *
                           static_cast<float>(t.mover->speed);
        const auto* image = object->GetComponent<engine::Image>();
        const std::string name = image && image->sprite ? image->sprite->name : object->name();
        finalOutOfReachSince_ = -1;
        Tap(*point + t.mover->dir * lead, "catch " + name + " in " + SceneName());
        return;
    }

    if (finalOutOfReachSince_ < 0) finalOutOfReachSince_ = now;
    if (now - finalOutOfReachSince_ < settings_.outOfReachSeconds) return;
    GameObject* arrow = level.NextArrow.get();
    if (!arrow || !Tappable(*arrow)) return;
    if (auto point = ReachablePoint(*arrow)) {
        finalOutOfReachSince_ = -1;
        Tap(*point, "tap the next arrow in " + SceneName() +
                        " (the end-of-level objects are out of reach)");
    }
}

}  // namespace cli

/*
 * Runs one level from the item panel to the change of scene. A tap on a finder reaches
 * OnAnimalClick, which shows a popup, starts timed sounds, marks the item as shown and counts what
 * remains. When a set is complete, CountRemaining moves on to the next group through OnNight, or
 * to CompleteLevel, which may put a mini game before EndLevel. CurrentCategory decides which item
 * list is in play, and currentIconPopupController which popup is open. The waits are coroutines
 * that can outlive the popup or sound source they were started for, so they hold these by Ref and
 * check them again after waiting.
 */
#include "game/level/Level.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdvertisingManager.h"
#include "game/app/PreferenceKeys.h"
#include "game/app/SceneType.h"
#include "game/guide/PomsyGameController.h"
#include "game/level/AnimalClick.h"
#include "game/level/MiniGame.h"
#include "game/menu/RateWindow.h"

namespace game {

namespace {

// The popup takes this part of the level's height.
constexpr float kPopupHeightDivisor = 1.64f;
// End-of-level objects appear here, high above the panel, and wander down from there.
constexpr engine::Vec3 kFinalObjectStart{150, 750, 0};
// The room left between two end-of-level objects when they appear.
constexpr float kFinalObjectGap = 20;

// Half the longer side of an object's rect in its parent's units: how far from its centre
// it shows, however it turns.
float LocalReach(const engine::GameObject& object) {
    // The absolute scale keeps a mirrored object from counting as negative: a 200 x 100 rect at
    // scale (-1, 1) gives 100. An object without a rect counts as a point.
    const auto* rect = engine::RectTransform::Of(&object);
    if (!rect) return 0;
    const engine::Vec2 size = rect->rect().size();
    const engine::Vec3 scale = object.transform()->localScale;
    return std::max(size.x * std::abs(scale.x), size.y * std::abs(scale.y)) / 2;
}

// An unset clip lasts 0 seconds, so whatever is timed after it simply moves forward.
float LengthOf(const Level::Clip& clip) {
    return clip ? clip->length() : 0.0f;
}

// False is passed when half of a set is found, true when a group or the whole level is complete.
void ApplauseOfGuide(bool completeLvl) {
    // Every level scene has a guide; a scene without one simply stays silent.
    if (auto* guide = PomsyGameController::Instance.get()) guide->PlayWayPomsy(completeLvl);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------------------

void Level::Awake() {
    // Paired with Release in OnDestroy. OnFinalObjectClick plays through this source.
    source = voice_.Setup(*this);
}

void Level::Start() {
    BuildPanel();
}

void Level::OnDestroy() {
    voice_.Release();
}

void Level::Update() {
    // Looked up on the first frame and kept, so later frames skip the search.
    if (!input_) input_ = &engine::Input::For(gameObject()->world());
    if (input_->keyDownThisFrame(engine::KeyCode::Escape)) StartCoroutine(BackToMainMenu());
    // Every end-of-level object caught (or there were none): back to the menu. Once is
    // enough; the scene goes with the load.
    if (_EndLevel && _FinalCount == 0 && !returningToMenu_) {
        returningToMenu_ = true;
        StartCoroutine(NextLevel(Utils::kMenuSceneName, 1));
    }
}

// ---- the item lists and the panel -------------------------------------------------------

std::vector<AnimalObject>& Level::CurrentItems() {
    // CurrentCategory counts from 1, so 1 means CategorizedAnimals[0]. Zero, or a number past the
    // last group, falls back to PanelItems. LayOutCurrentSet tests the same condition, and the two
    // must agree, or taps would be checked against a list that is not on the panel.
    if (CurrentCategory >= 1 &&
        static_cast<std::size_t>(CurrentCategory) <= CategorizedAnimals.size())
        return CategorizedAnimals[static_cast<std::size_t>(CurrentCategory) - 1].Categories;
    return PanelItems;
}

void Level::BuildPanel() {
    // Set before the early return below, because Update compares it with 0 once the level has
    // ended, whether or not there is a panel. It starts again from the full count with each new
    // group.
    _FinalCount = static_cast<std::int32_t>(FinalItems.size());
    if (!IconPopupController || !Panel) {
        engine::Log::Error(DebugName() + ": " + (Panel ? "IconPopupController" : "Panel") +
                           " is not set, so the level has no item panel");
        StartBanner();
        return;
    }
    // The popup in the scene is only a template: ShowPopup clones it and activates the clone.
    IconPopupController->gameObject()->SetActive(false);
    LayOutCurrentSet();
    StartBanner();
}

void Level::LayOutCurrentSet() {
    // The icons wake up (images, animators) once each is fully set up.
    engine::World::Batch batch(engine::World::Current());
    const auto groups = CategorizedAnimals.size();
    if (CurrentCategory >= 1 && groups >= static_cast<std::size_t>(CurrentCategory)) {
        // For group 1 these are the icons to replace. For group 3 the call finds the ones from the
        // start of the level, and the next call clears group 2, at index 1.
        ClearIcons(PanelItems);
        // The group before this one leaves the panel too, so that icons never lie on icons.
        if (CurrentCategory >= 2)
            ClearIcons(
                CategorizedAnimals[static_cast<std::size_t>(CurrentCategory) - 2].Categories);
        LayOut(CategorizedAnimals[static_cast<std::size_t>(CurrentCategory) - 1].Categories);
    } else {
        LayOut(PanelItems);
    }
}

void Level::ClearIcons(std::vector<AnimalObject>& items) {
    for (auto& item : items)
        if (auto* icon = item.CreatedObject.get()) engine::Destroy(icon);
}

void Level::LayOut(std::vector<AnimalObject>& items) {
    // Items run from left to right, one ItemSize.x + ItemMargin apart: with PosX 10, width 80 and
    // margin 5 they stand at x 10, 95 and 180.
    float x = PosX;
    float y = PosY;
    bool upperNext = true;  // level 5 zig-zags over two rows
    auto& world = engine::World::Current();
    for (auto& item : items) {
        engine::GameObject* icon = world.CreateObject(item.AnimalName, Panel.get(),
                                                      &engine::TypeOf<engine::RectTransform>());
        item.CreatedObject = icon;

        auto* rect = engine::RectTransform::Of(icon);
        if (LevelNumber == 5) {
            // The first icon lies at PosY, the second at ItemSize.y + ItemMarginY, the third at
            // PosY again. The upper row's height does not include PosY.
            rect->localPosition = {x, y, 0};
            x += ItemSize.x + ItemMargin;
            if (upperNext) {
                upperNext = false;
                y = ItemSize.y + ItemMarginY;
            } else {
                upperNext = true;
                y = PosY;
            }
        } else {
            rect->localPosition = {x, LevelNumber == 4 ? PosY - 7.5f : PosY + 3.5f, 0};
            x += ItemSize.x + ItemMargin;
        }
        rect->localScale = {1, 1, 1};

        auto* image = icon->AddComponent<engine::Image>();
        // Icons start out in the black and white picture; the popup's DestroyPopUp puts in
        // AnimalSprite when its flight ends.
        image->sprite = item.AnimalSpriteBlackAndWhite;
        auto* animator = icon->AddComponent<engine::Animator>();
        animator->controller = _animIcon;
        rect->sizeDelta = ItemSize;
        // Comes after sizeDelta, so that the sprite's own size wins over ItemSize when both apply.
        if (IsSetNativeSize) image->SetNativeSize();
    }
}

// Only ever hides the banner, in the two scenes tested here; in other scenes it does nothing.
void Level::StartBanner() {
    const int scene = engine::World::Current().activeSceneIndex();
    if (scene == Utils::BuildIndex(Utils::SceneType::Level6) ||
        scene == Utils::BuildIndex(Utils::SceneType::MainMenu))
        AdvertisingManager::HideStatic(PlacementType::Banner);
}

// ---- finding ----------------------------------------------------------------------------

game::IconPopupController* Level::LivePopup() const {
    auto* popup = currentIconPopupController.get();
    // A popup that has finished its flight is gone for the level at once, though its object
    // lasts until the end of the frame.
    if (!popup || popup->isDestroying() || popup->gameObject()->isDestroying()) return nullptr;
    return popup;
}

// Returns true if a popup was open and is now closing. The caller then treats the tap as used up,
// so one tap never both closes a popup and finds an item.
bool Level::CheckImage() {
    auto* popup = LivePopup();
    if (!popup) return false;
    StartCoroutine(HidePopup(popup, 0));
    return true;
}

bool Level::HasShowItem(const std::string& nameItem) {
    // The first item with this name decides, as in OnAnimalClick; an unknown name counts as not
    // shown.
    for (const auto& item : CurrentItems())
        if (item.AnimalName == nameItem) return item.IsShown;
    return false;
}

void Level::OnAnimalClick(std::string name, bool isRemoButtonAfterClick,
                          std::vector<Clip> playClips, engine::AudioSource* source) {
    if (CheckImage()) return;
    // The set is complete and its mini game is about to start: finders have nothing to add.
    if (waitingForMiniGame_) return;

    bool stayingTap = false;
    if (auto at = name.find(kStayButtonSuffix); at != std::string::npos) {
        // Cuts the name from the suffix to its end, so that it matches the item's plain
        // AnimalName. The name is this call's own copy, so the caller's string stays whole.
        name.erase(at);
        stayingTap = true;
    }
    const auto finders = gameObject()->GetComponentsInChildren<AnimalClick>();

    for (auto& item : CurrentItems()) {
        if (item.AnimalName != name) continue;
        if (!item.IsShown && !LivePopup()) {
            // ShowPopup goes first because it sets currentIconPopupController, which
            // StartFindSounds needs for its closing timers. IsShown is set even if no popup could
            // be made, so the find still counts.
            ShowPopup(item);
            StartFindSounds(playClips, source);
            item.IsShown = true;
            if (!stayingTap) RemoveTapButtons(finders, name, isRemoButtonAfterClick);
        }
        break;
    }
    // Also reached when the name matched nothing or the item was found before, so the count is
    // taken from the flags each time instead of being lowered by one per find.
    CountRemaining();
}

void Level::ShowPopup(AnimalObject& item) {
    _currentIcon = item.CreatedObject;
    if (!IconPopupController) return;  // reported when the panel was built
    engine::GameObject& original = *IconPopupController->gameObject();
    engine::GameObject* clone = engine::Instantiate(original, original.parent());
    // Inside Level the member IconPopupController hides the class of that name, hence the game::
    // prefix.
    auto* popup = clone->GetComponent<game::IconPopupController>();
    currentIconPopupController = popup;

    auto* icon = item.CreatedObject.get();
    // The popup keeps the address of this item and writes to it when its flight ends, so the item
    // lists must not be resized or replaced while a popup is alive. There may be no icon yet if
    // the next group is already current but OnNight has not laid it out.
    popup->Init(item.Icon, icon ? icon->transform() : nullptr, &item);

    auto* rect = engine::RectTransform::Of(clone);
    const auto* levelRect = engine::RectTransform::Of(gameObject());
    const float levelHeight =
        levelRect ? levelRect->rect().height : engine::RectTransform::kCanvasHeight;
    const float popupHeight = rect ? rect->rect().height : 0;
    if (popupHeight > 0) {
        // Makes the popup 1/1.64 of the level's height whatever the template measures: for a level
        // 1640 high and a popup 500 high, s is 2, so it shows 1000 high.
        const float s = levelHeight / popupHeight / kPopupHeightDivisor;
        rect->localScale = {s, s, s};
    } else {
        engine::Log::Error(DebugName() + ": the popup template '" + original.Path() +
                           "' has no height to scale by");
    }

    const int tilt = engine::Random::RangeInt(-20, 20);
    const engine::Transform* parent = rect->parent();
    rect->SetRotationZ((parent ? parent->rotationZ() : 0.0f) + static_cast<float>(tilt));

    if (auto* image = clone->GetComponent<engine::Image>()) image->sprite = item.Icon;
    // Activated last, so that picture, target, size and tilt are in place when the clone first
    // appears.
    clone->SetActive(true);
}

void Level::StartFindSounds(const std::vector<Clip>& playClips, engine::AudioSource* source) {
    // Each start below replaces CurrentCoroutine, so HidePopup can stop only the last one. With
    // two clips that is the second clip's coroutine, and the closing timer runs on;
    // PlayAnimationIcon therefore checks whose popup is open.
    CurrentCoroutine = StartCoroutine(PlaySounds(FotoShot, source, 0));
    CurrentSource = source;
    if (!playClips.empty()) {
        const float shutter = LengthOf(FotoShot);
        CurrentCoroutine = StartCoroutine(PlaySounds(playClips[0], source, shutter));
        // With a shutter of 0.5 s and a spoken name of 1.2 s, the name starts at 0.5 and the popup
        // closes at 1.9. A second clip starts at that same moment, but only if there are exactly
        // two clips.
        const float closeAt = shutter + LengthOf(playClips[0]) + 0.2f;
        CurrentCoroutine = StartCoroutine(PlayAnimationIcon(closeAt));
        if (playClips.size() == 2)
            CurrentCoroutine = StartCoroutine(PlaySounds(playClips[1], source, closeAt));
    } else {
        // With no clip to wait for, the popup closes after one second.
        StartCoroutine(HidePopup(currentIconPopupController, 1));
    }
}

void Level::RemoveTapButtons(const std::vector<AnimalClick*>& finders, const std::string& name,
                             bool isRemoButtonAfterClick) {
    if (!isRemoButtonAfterClick) return;
    // Every finder of the item loses its button, not just the tapped one. A finder whose own
    // AnimalName still carries the stay suffix does not equal the shortened name and keeps its
    // button.
    for (AnimalClick* finder : finders) {
        if (finder->AnimalName != name) continue;
        if (auto* button = finder->GetComponent<engine::Button>()) engine::Destroy(button);
    }
}

void Level::CountRemaining() {
    const auto& items = CurrentItems();
    int remaining = 0;
    for (const auto& item : items)
        if (!item.IsShown) ++remaining;
    const int n = static_cast<int>(items.size());

    // Integer division: of 7 items the guide reacts when 3 remain. With a single item the half is
    // 0, so this and the completion below come with the same find.
    if (remaining == n / 2 && !_EndLevel) ApplauseOfGuide(false);
    if (remaining > 0 || _EndLevel) return;

    // The next group is current from here on, although its icons appear only when OnNight calls
    // BuildPanel. Starting from 0 with two groups, the values 1 and 2 lead to OnNight and 3
    // completes the level.
    ++CurrentCategory;
    if (CategorizedAnimals.size() >= static_cast<std::size_t>(CurrentCategory)) {
        engine::Log::Info("Next group");
        StartCoroutine(OnNight(4.5f));
    } else {
        CompleteLevel(false);
    }
}

engine::Routine Level::PlaySounds(Clip playClip, engine::Ref<engine::AudioSource> source,
                                  float pause) {
    if (!playClip) co_return;
    // No pause means now, not the next frame: the shutter sounds with the tap.
    if (pause > 0) co_await engine::WaitForSeconds(pause);
    // The source is held by Ref, so if its object is destroyed during the pause the clip is
    // skipped.
    if (auto* s = source.get()) s->PlayOneShot(playClip);
    co_await engine::WaitForSeconds(playClip->length() + 0.2f);
}

engine::Routine Level::PlayAnimationIcon(float delayTime) {
    // The timer belongs to the popup of its own find: a popup closed early by a tap must not
    // take a later find's popup down with it.
    const engine::Ref<game::IconPopupController> own = currentIconPopupController;
    // The popup is remembered before this wait; read afterwards, it could already be that of a
    // later find.
    co_await engine::WaitForSeconds(delayTime);
    auto* popup = LivePopup();
    if (popup && engine::Ref<game::IconPopupController>(popup) == own)
        StartCoroutine(HidePopup(popup, 0));
}

engine::Routine Level::HidePopup(engine::Ref<game::IconPopupController> iconPopup,
                                 float delayTime) {
    co_await engine::WaitForSeconds(delayTime);
    // Hide does nothing if the popup is already flying to the panel, so a late call does not start
    // the closing animation again.
    if (auto* popup = iconPopup.get()) popup->Hide();
    // A late timer of an earlier popup must leave a later find alone: only the find whose
    // popup this is (or none) is silenced and forgotten.
    if (currentIconPopupController && currentIconPopupController != iconPopup) co_return;
    if (CurrentCoroutine) StopCoroutine(CurrentCoroutine);
    _currentIcon = nullptr;
    CurrentCoroutine = {};
    CurrentSource = nullptr;
    // From here LivePopup returns null, so the next tap can find an item while the old clone is
    // still playing its closing animation.
    currentIconPopupController = nullptr;
}

void Level::HidePopup() {
    // The sound is stopped before the coroutine starts, because the coroutine clears
    // CurrentSource.
    if (auto* s = CurrentSource.get()) s->Stop();
    StartCoroutine(HidePopup(currentIconPopupController, 0));
}

// ---- completion and navigation ----------------------------------------------------------

std::string Level::NextSceneName() const {
    return Utils::LevelSceneName(LevelNumber + 1);
}

std::string Level::NavigationTarget() const {
    // From level 8 on the way leads to the menu; level 3 leads to the scene of level 4.
    return LevelNumber >= 8 ? std::string(Utils::kMenuSceneName) : NextSceneName();
}

void Level::StoreCompletion() const {
    engine::PlayerPrefs::SetInt(PrefKeys::CompleteLevel(LevelNumber), 1);
}

void Level::CompleteLevel(bool miniGameCompleted) {
    // The first call, with false, only schedules the mini game, and waitingForMiniGame_ blocks
    // finder taps meanwhile. A call with true passes this branch and ends the level.
    if (!miniGameCompleted && _isThereMiniGame) {
        waitingForMiniGame_ = true;
        Invoke("StartMiniGame", 4);
        return;
    }
    // Stored before EndLevel starts waiting, so the completion is kept if the player leaves during
    // that second. EndLevel stores the same value again, which changes nothing.
    StoreCompletion();
    const std::string next = NextSceneName();
    engine::Log::Info("Next level - " + next);
    if (engine::World::Current().CanLoadScene(next))
        engine::Log::Info("Уровень окончен");
    else
        engine::Log::Info("Scene not found. Game end");
    StartCoroutine(EndLevel());
}

void Level::StartMiniGame() {
    if (auto* game = _miniGameManager.get()) {
        game->StartMiniGame();
        return;
    }
    // Waiting for a game that is not there would leave the child stuck for good.
    engine::Log::Error(DebugName() + ": _isThereMiniGame is on but _miniGameManager is not set; "
                                     "the level completes without its mini game");
    // It must be true: false would schedule StartMiniGame again every four seconds without end.
    CompleteLevel(true);
}

std::vector<std::pair<std::string, std::string>> Level::ContentProblems() const {
    if (_isThereMiniGame && !_miniGameManager)
        return {{"_miniGameManager", "not set, but _isThereMiniGame is on"}};
    return {};
}

engine::Routine Level::EndLevel() {
    // Set before the wait, so that CountRemaining cannot complete the level twice. With no
    // FinalItems, Update begins the return to the menu from here.
    _EndLevel = true;
    ApplauseOfGuide(true);
    co_await engine::WaitForSeconds(1);

    if (ParentFinalAnim && !PrefabFinalAnim) {
        engine::Log::Error(DebugName() +
                           ": PrefabFinalAnim is not set, so no end-of-level objects appear");
    } else if (auto* parent = ParentFinalAnim.get()) {
        // Side by side in a row from the start point, so that none covers another before
        // they set off; a row that would leave the area goes on in the next one down.
        engine::Vec3 at = kFinalObjectStart;
        // A negative reach marks the first object, which stays at the start point.
        float previousReach = -1, rowReach = 0;
        const auto* area = engine::RectTransform::Of(parent);
        for (const auto& final : FinalItems) {
            engine::GameObject* clone = engine::Instantiate(*PrefabFinalAnim, parent);
            clone->transform()->localScale = {1, 1, 1};
            clone->SetActive(true);
            if (auto* image = clone->GetComponent<engine::Image>()) {
                image->sprite = final.ObjectSprite;
                image->SetNativeSize();
            }
            // Measured after SetNativeSize, which changes the rect the reach is taken from.
            const float reach = LocalReach(*clone);
            if (previousReach >= 0) {
                // With reaches of 50 and 30 the second object stands at 150 + 50 + 20 + 30 = 250,
                // leaving 20 between them. If 280 is past the area's right edge, it goes to x 150
                // and y 750 - (50 + 20 + 30) = 650.
                at.x += previousReach + kFinalObjectGap + reach;
                if (area && at.x + reach > area->rect().xMax()) {
                    at.x = kFinalObjectStart.x;
                    at.y -= rowReach + kFinalObjectGap + reach;
                    rowReach = 0;
                }
            }
            clone->transform()->localPosition = at;
            previousReach = reach;
            rowReach = std::max(rowReach, reach);
        }
    }
    engine::Log::Info("newSceneName" + NextSceneName());
    StoreCompletion();
    auto* rate = RateWindow::Instance.get();
    // The interstitial is skipped when the rate window exists and its CompleteLevel returns true.
    if (!(rate && rate->CompleteLevel()))
        AdvertisingManager::ShowStatic(PlacementType::BaseInterstitial);
    // The arrow appears only if there is a scene to go to.
    if (engine::World::Current().CanLoadScene(NavigationTarget())) SetActive(NextArrow, true);
    SetActive(MoreGames, true);
}

engine::Routine Level::OnNight(float delayTime) {
    ApplauseOfGuide(true);
    co_await engine::WaitForSeconds(delayTime);
    co_await engine::WaitForEndOfFrame();
    BuildPanel();
    // Raised after BuildPanel, so that listeners find the new group's icons in place.
    LevelHandler.Invoke();
}

void Level::OnFinalObjectClick() {
    if (auto* s = source.get()) s->PlayOneShot(DestroySound);
}

void Level::NextLevelArrow() {
    // Hidden at once, so that a second tap on the arrow cannot start a second load during the
    // delay.
    SetActive(NextArrow, false);
    LoadNextLevel();
}

void Level::LoadNextLevel() {
    StoreCompletion();
    const std::string target = NavigationTarget();
    if (engine::World::Current().CanLoadScene(target)) StartCoroutine(NextLevel(target, 1));
}

void Level::GoMenu() {
    StartCoroutine(NextLevel(Utils::kMenuSceneName, 0.1f));
}

void Level::More() {
    // Without link settings there is nothing to choose a page from, so the tap is only logged.
    if (!links) {
        engine::Log::Error(DebugName() + ": no link settings, so no more-games page to open");
        return;
    }
    LinkSettings::Open(LinkSettings::OnApplePlatform() ? links->moreGamesIos
                                                       : links->moreGamesAndroid,
                       "Level.More");
}

engine::Routine Level::NextLevel(std::string levelName, float delayTime) {
    co_await engine::WaitForSeconds(delayTime);
    SetActive(LoadObject, true);
    AdvertisingManager::HideStatic(PlacementType::Banner);
    // Leaves the frame time to draw LoadObject before the load starts. The scene name is taken by
    // value because the coroutine outlives its caller.
    co_await engine::WaitForEndOfFrame();
    engine::World::Current().LoadScene(levelName);
}

engine::Routine Level::BackToMainMenu() {
    SetActive(LoadObject, true);
    co_await engine::WaitForEndOfFrame();
    engine::World::Current().LoadScene(Utils::BuildIndex(Utils::SceneType::MainMenu));
}

// ---- description ------------------------------------------------------------------------

void Level::Describe(engine::TypeBuilder<Level>& t) {
    t.Name("Level");
    t.Field("PanelItems", &Level::PanelItems);
    t.Field("Panel", &Level::Panel);
    t.Field("MoreGames", &Level::MoreGames);
    t.Field("NextArrow", &Level::NextArrow);
    t.Field("PrefabFinalAnim", &Level::PrefabFinalAnim);
    t.Field("ParentFinalAnim", &Level::ParentFinalAnim);
    t.Field("FinalItems", &Level::FinalItems);
    // The end of a level names the next one from it: LevelNumber + 1.
    t.Field("LevelNumber", &Level::LevelNumber).Range(1, 99);
    t.Field("IconPopupController", &Level::IconPopupController);
    t.Field("ItemSize", &Level::ItemSize);
    t.Field("PosX", &Level::PosX);
    t.Field("ItemMargin", &Level::ItemMargin);
    t.Field("PosY", &Level::PosY);
    t.Field("ItemMarginY", &Level::ItemMarginY);
    t.Field("IsSetNativeSize", &Level::IsSetNativeSize);
    t.Field("CategorizedAnimals", &Level::CategorizedAnimals);
    t.Field("FotoShot", &Level::FotoShot);
    t.Field("LevelHandler", &Level::LevelHandler);
    t.Field("DestroySound", &Level::DestroySound);
    t.Field("_animIcon", &Level::_animIcon);
    t.Field("_isThereMiniGame", &Level::_isThereMiniGame);
    t.Field("_miniGameManager", &Level::_miniGameManager);
    t.Field("LoadObject", &Level::LoadObject);
    t.Field("links", &Level::links);

    t.Operation("CompleteLevel", &Level::CompleteLevel);
    t.Operation("StartMiniGame", &Level::StartMiniGame);
    t.Check(&Level::ContentProblems);
    t.Operation("NextLevelArrow", &Level::NextLevelArrow);
    t.Operation("LoadNextLevel", &Level::LoadNextLevel);
    t.Operation("GoMenu", &Level::GoMenu);
    t.Operation("More", &Level::More);
    t.Operation("OnFinalObjectClick", &Level::OnFinalObjectClick);
    // The cast picks the overload without parameters; the other HidePopup is the coroutine, and
    // the bare name would be ambiguous.
    t.Operation("HidePopup", static_cast<void (Level::*)()>(&Level::HidePopup));
}

}  // namespace game

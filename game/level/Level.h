#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/app/VoicedSource.h"
#include "game/level/IconPopupController.h"
#include "game/level/LevelRecords.h"
#include "game/menu/LinkSettings.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

class AnimalClick;
class MiniGame;

// The controller of a level scene: the items to find (a first set, then optional groups), the
// item panel, the find itself (popup, shutter, spoken name, flight into the panel), the move
// to the next group, the optional mini game, the end of the level and the ways out of it.
// Every level scene holds one; the other components find it as the first Level in the scenes:
//
//     Level* level = engine::FindObjectOfType<Level>();
//     if (level->CheckImage()) return;  // the tap only closed a popup
//     level->OnAnimalClick(AnimalName, IsRemoButtonAfterClick, clips, source.get());
class Level : public engine::Component {
public:
    using Clip = engine::Asset<engine::AudioClip>;

    // The name suffix of a tap whose tap buttons stay (the item is the text before it).
    static constexpr const char* kStayButtonSuffix = ".staybtn";

    // ---- set in the editor, except where marked ----
    std::vector<AnimalObject> PanelItems;   // the first set of items to find
    engine::Ref<engine::GameObject> Panel;  // the panel icons are made as its children
    std::int32_t _FinalCount = 0;           // runtime: end-of-level objects not yet caught
    engine::Ref<engine::GameObject> MoreGames;
    bool _EndLevel = false;  // runtime: the end sequence has begun
    engine::Ref<engine::GameObject> NextArrow;
    engine::Ref<engine::GameObject> PrefabFinalAnim;  // cloned once per end-of-level object
    engine::Ref<engine::GameObject> ParentFinalAnim;  // unset: no end-of-level objects
    std::vector<FinalObject> FinalItems;
    std::int32_t LevelNumber = 0;  // 1 to 8
    // The inactive popup template, cloned for each find.
    engine::Ref<game::IconPopupController> IconPopupController;
    engine::Vec2 ItemSize{152, 152};
    float PosX = -862;
    float ItemMargin = 20;
    float PosY = 3.5f;
    float ItemMarginY = -25;       // plus the icon height: the second row's y in level 5
    bool IsSetNativeSize = false;  // icons take their sprite's size instead of ItemSize
    std::vector<CategorizedAnimalObjects> CategorizedAnimals;  // found after PanelItems, in order
    Clip FotoShot;                                             // the camera shutter of a find
    std::int32_t CurrentCategory = 0;    // runtime: 0 the first set, k >= 1 group k
    engine::BoundEvent LevelHandler;     // raised when the next group's panel is laid out
    engine::Coroutine CurrentCoroutine;  // runtime: the latest routine of the current find
    engine::Ref<engine::AudioSource> CurrentSource;  // runtime: speaks the current find
    Clip DestroySound;                               // an end-of-level object caught
    engine::Ref<engine::AudioSource> source;         // runtime: the controller's own voice
    engine::Ref<engine::GameObject> _currentIcon;    // runtime: panel icon of the current find
    engine::Ref<game::IconPopupController> currentIconPopupController;  // runtime: open popup
    engine::Asset<engine::AnimatorController> _animIcon;  // every panel icon's; "Start" = found
    bool _isThereMiniGame = false;
    engine::Ref<MiniGame> _miniGameManager;
    engine::Ref<engine::GameObject> LoadObject;  // shown before another scene loads
    // Where More() leads: the maker's other games.
    engine::Asset<LinkSettings> links;

    // ---- finding (called by the finders) ----
    // A finder reports a tap on its item; playClips: entry 0 the spoken name, entry 1 (optional)
    // the item's own sound, both played on `source`.
    void OnAnimalClick(std::string name, bool isRemoButtonAfterClick, std::vector<Clip> playClips,
                       engine::AudioSource* source);
    // True when a popup was open (it is now closing): the tap is used up.
    bool CheckImage();
    // Whether the item of that name in the current list has been found.
    bool HasShowItem(const std::string& nameItem);
    // Plays a clip once after a pause, then waits out its length and 0.2 s. Touches nothing
    // of the level, so finders start it on themselves too. An empty clip ends at once.
    static engine::Routine PlaySounds(Clip playClip, engine::Ref<engine::AudioSource> source,
                                      float pause);
    // Silences the current find and closes its popup (for a control or animation event).
    void HidePopup();
    engine::Routine HidePopup(engine::Ref<game::IconPopupController> iconPopup, float delayTime);
    engine::Routine PlayAnimationIcon(float delayTime);

    // The items being found now: group CurrentCategory, or PanelItems.
    std::vector<AnimalObject>& CurrentItems();

    // ---- the panel ----
    // Lays out the current list's grey icons (and drops the previous set's).
    void BuildPanel();
    // Hides the banner in the scenes that must not show it (level 6 and the menu).
    static void StartBanner();

    // ---- completion and navigation ----
    void CompleteLevel(bool miniGameCompleted);
    void StartMiniGame();  // called by name 4 s after the last find of a level with a game
    void NextLevelArrow();
    void LoadNextLevel();
    void GoMenu();
    void More();
    void OnFinalObjectClick();  // an end-of-level object was caught
    engine::Routine EndLevel();
    engine::Routine OnNight(float delayTime);
    engine::Routine NextLevel(std::string levelName, float delayTime);
    engine::Routine BackToMainMenu();

    // "Level" + the next level's number: what the logs name, also after the last level.
    std::string NextSceneName() const;
    // Where the arrow leads: the next level, or the menu after the last one.
    std::string NavigationTarget() const;

    // The open popup: null when there is none or it has finished its flight.
    game::IconPopupController* LivePopup() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // What in the content would leave the level stuck, as (field, problem) pairs.
    std::vector<std::pair<std::string, std::string>> ContentProblems() const;

    static void Describe(engine::TypeBuilder<Level>& t);

private:
    // Sets off the shutter, the spoken name and the popup's closing timer of a find.
    void StartFindSounds(const std::vector<Clip>& playClips, engine::AudioSource* source);
    void ShowPopup(AnimalObject& item);
    void RemoveTapButtons(const std::vector<AnimalClick*>& finders, const std::string& name,
                          bool isRemoButtonAfterClick);
    void CountRemaining();
    void LayOutCurrentSet();
    void ClearIcons(std::vector<AnimalObject>& items);
    void LayOut(std::vector<AnimalObject>& items);
    void StoreCompletion() const;

    VoicedSource voice_;
    // The set is complete and the mini game is due: taps on finders are ignored meanwhile.
    bool waitingForMiniGame_ = false;
    // The return to the menu after the last end-of-level object has been started.
    bool returningToMenu_ = false;
    // The world's input, looked up on the first update instead of at every one.
    engine::Input* input_ = nullptr;
};

}  // namespace game

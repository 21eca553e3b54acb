#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "cli/Census.h"
#include "cli/GameHost.h"
#include "cli/MiniGamePlayer.h"
#include "cli/PropPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {
class AnimalClick;
class ChangeCanvasOrder;
class IconPopupController;
class Level;
class Menu;
class MoveScript;
class ShowOtherObject;
class StartSceneButton;
}  // namespace game

namespace cli {

// Plays the game the way a child would, one decision after every frame, through the real input
// path (pointer presses and releases in screen pixels, hit-tested by the UI):
//
// - an advertisement's test card is closed, and a rate prompt is answered "later";
// - in the menu (MenuPlayer.cpp), the splash is waited out, the privacy notice is agreed to as
//   a parent would, and the button of the first level not yet completed is tapped; after each
//   return the level's completed mark is checked; when every level is complete the
//   play-through is over;
// - in a level, an open find popup is waited for; otherwise the next item still to find whose
//   finder a tap can reach is tapped; when none is in reach, the prop that hides one is opened
//   (a door, a bush pushed aside); with propTour, every prop is tapped once first; once the
//   level is complete its end-of-level objects are caught, and the next-level arrow is taken
//   only when none of them can be reached for a while.
//
// After each tap it waits a moment, as a child would before the next one. Every decision is
// one transcript line, stamped with the game time: "[12.30s] tap cow in Level1", "[19.72s]
// catch balloon_2 in Level1". Decisions depend on game time only, so a run with the same
// options repeats (the rate prompt keeps the local time it was shown at, so runs that reach it
// compare equal only with its clock pinned: RateWindow::SetClock).
class AutoPlayer {
public:
    struct Settings {
        double thinkSeconds = 0.6;  // after a tap, before the next decision
        // End-of-level objects closer together than this (canvas units) are let spread for
        // up to finalSpreadSeconds before one is caught.
        float finalRoom = 170;
        double finalSpreadSeconds = 2;
        // End-of-level objects out of reach this long: the arrow leads on instead.
        double outOfReachSeconds = 6;
        // Nothing to tap for this long: one transcript line says so.
        double idleReportSeconds = 30;
        // Before finding anything in a level, tap each of its props once.
        bool propTour = false;
        // Each tap line ends in the window pixel it lands on, counted from the top-left corner
        // as a browser or a window system counts ("tap cow in Level1 @ 305,220"), so that
        // another front end of the same size can replay the taps.
        bool tapPoints = false;
    };

    // The game time a play-through of every level fits in, with room to spare.
    static constexpr double kTimeLimitSeconds = 900;

    AutoPlayer(GameHost& host, std::ostream& transcript);
    AutoPlayer(GameHost& host, std::ostream& transcript, Settings settings);
    ~AutoPlayer();

    // Looks at the state the last frame left and acts on it; true once every level is complete
    // and the menu is back (the runner's `until`).
    bool Step();

    bool finished() const { return finished_; }
    // Returns to the menu whose level button showed no completed mark for a completed level.
    int missingMarks() const { return missingMarks_; }
    int taps() const { return taps_; }
    // Levels whose completion is stored, out of the eight.
    static int CompletedLevels();
    // One line on how the play-through ended, for after the run.
    std::string Outcome() const;

private:
    // True when every level is complete.
    bool InMenu();
    // Says whether the menu shows the completed mark of a level just played (false if not).
    bool CheckMark(int level);
    void InLevel(game::Level& level);
    // Whether a find popup is on show or flying into the panel.
    bool PopupShowing();
    // Whether a popup the player knows of is up while the level it last played is active:
    // then PopupShowing holds whichever level comes first, and InLevel would only wait. It
    // needs no scene index, which the popup's clone and the end of its flight make stale.
    bool KnownPopupShowing();
    // True when it tapped.
    bool AnswerRatePrompt();
    // True when it tapped.
    bool TapNextItem(game::Level& level);
    // Opens what hides an item no tap reaches yet (cli/PropPlayer); true when it tapped.
    bool OpenHiddenItem(game::Level& level);
    // The prop tour of the level; true when it tapped.
    bool TourProps(game::Level& level);
    void CatchFinalObject(game::Level& level);

    // A canvas point where a tap lands on the object or one of its children, or nothing when
    // it is hidden, covered or off the canvas.
    std::optional<engine::Vec2> ReachablePoint(engine::GameObject& object) const;
    // The UI's hit list as this frame left it, walked once per decision and only when a
    // decision needs it (most frames it waits on a find or a tap).
    void RefreshHits() const;
    struct Finders;
    // Every item's finders, gathered again only when the scene's finders or their names
    // changed.
    const Finders& FindersNow();
    // Taps at a canvas point, says so in the transcript and waits before the next decision.
    void Tap(engine::Vec2 canvasPoint, const std::string& line);
    void Say(const std::string& line);
    const std::string& SceneName() const;

    GameHost& host_;
    std::ostream& transcript_;
    Settings settings_;
    // What walks by type would find, walked for again only when the hierarchy changed.
    SceneIndex index_;
    Census<game::Level> levels_;
    Census<game::IconPopupController> popups_;
    Census<game::AnimalClick> clicks_;
    Census<game::ChangeCanvasOrder> orders_;
    Census<game::ShowOtherObject> showProps_;
    Census<game::MoveScript> movers_;
    Census<game::Menu> menus_;
    Census<game::StartSceneButton> startButtons_;
    MiniGamePlayer miniGames_;
    engine::Ref<game::Level> lastLevel_;  // the level of the last decision in a level
    // The popup KnownPopupShowing saw last: the level lets go of it before its flight ends.
    engine::Ref<game::IconPopupController> knownPopup_;
    mutable bool hitsFresh_ = false;
    std::unique_ptr<Finders> finders_;  // null until a decision needs them
    double nextDecision_ = 0;
    double lastAction_ = 0;
    // Since when the level's end-of-level objects have been out of reach (negative: they are
    // not).
    double finalOutOfReachSince_ = -1;
    double finalSeenSince_ = -1;  // since when end-of-level objects have been out
    PropPlayer props_;
    engine::ObjectId touredLevel_;  // the level whose props the tour is going through
    bool idleReported_ = false;
    bool finished_ = false;
    int taps_ = 0;
    bool splashReported_ = false;
    int markToCheck_ = 0;  // the level whose mark the next menu should show
    int missingMarks_ = 0;
};

}  // namespace cli

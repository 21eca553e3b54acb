#pragma once

#include <functional>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRunRef.h"
#include "engine/platform/DateTime.h"
#include "game/menu/LinkSettings.h"

namespace game {

// The prompt that asks the parents for a rating. One persistent instance for the whole run;
// the level end calls CompleteLevel() and shows its interstitial only when that returns false:
//
//     if (!(RateWindow::Instance && RateWindow::Instance->CompleteLevel())) { ...ad... }
//
// The prompt shows after more than three completed levels in one run, never twice on the same
// day of the month, and never again once the user chose to rate.
class RateWindow : public engine::Component {
public:
    // The single living instance; tests false when there is none.
    static engine::PerRunRef<RateWindow> Instance;

    // Set in the editor: the prompt's window with its buttons, and the store links.
    engine::Ref<engine::GameObject> window;
    engine::Asset<LinkSettings> links;
    // Seconds between the decision to ask and the prompt showing, so that it never covers the
    // level's celebration while the guide applauds.
    float showDelay = 0;

    void Awake() override;

    // Counts one completed level and tries to show the prompt; true when it was shown.
    bool CompleteLevel();
    bool TryShow();
    // Shows the prompt, after showDelay.
    void Show();
    // Waiting to show.
    bool isPending() const { return pending_; }
    // For the window's buttons.
    void Close();
    void Rate();

    // The local time the rules compare with. Tests replace it; null goes back to the clock.
    using Clock = std::function<engine::DateTime()>;
    static void SetClock(Clock clock);
    static engine::DateTime Now();

    // When the prompt was last shown, kept as text in the current culture under
    // "SessionDateTime". Absent or unreadable: one day and one minute before now.
    engine::DateTime sessionDateTime() const;

    static void Describe(engine::TypeBuilder<RateWindow>& t);

private:
    engine::Routine ShowLater();

    bool pending_ = false;
    static engine::DateTime sessionDateTimeAt(const engine::DateTime& now);
    void sessionDateTime(const engine::DateTime& value);
};

}  // namespace game

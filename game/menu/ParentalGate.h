#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/GameLanguage.h"
#include "game/app/VoicedSource.h"

namespace game {

// Stands in front of an operation meant for parents (a store page, the privacy policy): the
// guarded button opens the gate, and only an adult who completes the task reaches onPassed.
//
// The task: tap three numbers, written out as words ("seven, two, nine"), on a pad of ten
// buttons that show digits. Children who cannot read yet cannot match the words to the pad. A
// wrong tap says so and sets new numbers, and the pad rests for a moment before it listens
// again, so a parent who slipped tries again at once while mashing the pad gets nowhere. The gate
// also says, in the child's language, that this is for grown-ups; it never speaks the numbers,
// which would hand a pre-reader the answer.
//
// Content: put the gate on an active object (the guarded button, say) with `window` a separate
// object, inactive until Open. Several gates may share one window: only the open one listens.
class ParentalGate : public engine::Component {
public:
    static constexpr int kNumberCount = 10;
    static constexpr int kSequenceLength = 3;
    // After a wrong tap the pad ignores taps this long (real time), while the window says so.
    static constexpr float kWrongPauseSeconds = 1.0f;

    // Set in the editor.
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Text> instruction;
    // Ten buttons: the i-th is the number i (the gate writes the digit on its label).
    std::vector<engine::Ref<engine::Button>> numberButtons;
    engine::Ref<engine::Button> closeButton;
    // Optional: one slot per number of the task, filled with each right number as it is
    // tapped, so a parent sees how far the pad has taken them. Empty when a task starts.
    std::vector<engine::Ref<engine::Text>> slots;
    // "This is for grown-ups", per language (Russian is the base field).
    engine::Asset<engine::AudioClip> voice;
    engine::Asset<engine::AudioClip> voiceEn;
    engine::Asset<engine::AudioClip> voiceEs;
    engine::Asset<engine::AudioClip> voiceIt;
    engine::Asset<engine::AudioClip> voiceZh;
    engine::Asset<engine::AudioClip> voiceDe;
    // The guarded operation.
    engine::BoundEvent onPassed;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the window with new numbers and speaks the grown-ups line.
    void Open();
    // Leaves without passing.
    void Close();
    // A tap on the pad: the next number of the task goes on; any other says it was wrong and
    // sets a new task.
    void PressNumber(int number);

    bool isOpen() const { return open_; }
    // Since the last wrong tap, until the pad listens again.
    bool isResting() const;
    // The numbers of the current task, in order (empty while closed).
    const std::vector<int>& sequence() const { return sequence_; }

    // What the window shows for a task, in a language: the grown-ups line, then the task with
    // the numbers as words and never as digits.
    static std::string InstructionText(GameLanguage language, const std::vector<int>& numbers);
    // The same after a wrong tap: it says so first.
    static std::string RetryText(GameLanguage language, const std::vector<int>& numbers);

    static void Describe(engine::TypeBuilder<ParentalGate>& t);

private:
    bool Usable() const;
    void Wire();
    void Unwire();
    void Hide();
    void StartTask(bool afterWrongTap);
    void ShowProgress();
    static std::vector<int> NewSequence();
    static std::string TaskText(GameLanguage language, const std::vector<int>& numbers);

    struct Listening {
        engine::Ref<engine::Button> button;
        int token = 0;
    };
    std::vector<Listening> listening_;
    VoicedSource voicedSource_;
    std::vector<int> sequence_;
    std::size_t progress_ = 0;
    bool open_ = false;
    bool resting_ = false;
    float restUntil_ = 0;
};

}  // namespace game

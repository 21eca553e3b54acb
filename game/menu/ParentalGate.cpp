/*
 * Runs a tap-the-numbers task that has to be finished before onPassed fires. Awake wires the pad
 * only when the needed fields are set; Open then draws a sequence and shows the window, and each
 * tap reaches PressNumber through a button listener. A right tap moves progress_ along sequence_,
 * a wrong one starts a new task with a pause, and the last right one closes the gate and invokes
 * onPassed. Because gates can share a window and its buttons, open_ decides which of them reacts.
 */
#include "game/menu/ParentalGate.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/app/GamePreferences.h"
#include "game/localization/Localization.h"

namespace game {

namespace {

// GameLanguage::None is not passed to GetCode; the texts then come in the fallback language.
std::string CodeOf(GameLanguage language) {
    return language == GameLanguage::None ? Localization::kFallbackCode
                                          : LanguageExtension::GetCode(language);
}

}  // namespace

std::string ParentalGate::TaskText(GameLanguage language, const std::vector<int>& numbers) {
    // The numbers as words: children who cannot read yet cannot match them to the pad.
    const std::string code = CodeOf(language);
    const std::string separator = Localization::GetFor(code, "gate.separator");
    std::string words;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) words += separator;
        words += Localization::GetFor(code, "gate.number." + std::to_string(numbers[i]));
    }
    std::string task = Localization::GetFor(code, "gate.task");
    const std::string placeholder = "{numbers}";
    // Only the first placeholder is replaced. A translation that lacks it still gets the numbers,
    // added after a space, so the task can be completed in that language too.
    if (auto at = task.find(placeholder); at != std::string::npos)
        task.replace(at, placeholder.size(), words);
    else
        task += " " + words;
    return task;
}

std::string ParentalGate::InstructionText(GameLanguage language, const std::vector<int>& numbers) {
    return Localization::GetFor(CodeOf(language), "gate.grownups") + "\n" +
           TaskText(language, numbers);
}

std::string ParentalGate::RetryText(GameLanguage language, const std::vector<int>& numbers) {
    return Localization::GetFor(CodeOf(language), "gate.wrong") + "\n" +
           TaskText(language, numbers);
}

std::vector<int> ParentalGate::NewSequence() {
    // Different numbers, and no two in a row side by side on the pad, so that neither
    // drumming on one button nor sliding along the row completes a task.
    std::vector<int> numbers;
    // Rejected draws are simply repeated. With two numbers chosen, at most four of the ten are
    // ruled out (those two and the neighbours of the last), so a fitting one is always left.
    while (numbers.size() < static_cast<std::size_t>(kSequenceLength)) {
        const int next = engine::Random::RangeInt(0, kNumberCount);
        if (std::find(numbers.begin(), numbers.end(), next) != numbers.end()) continue;
        // Only the previous number counts here: after 4, both 3 and 5 are refused, but 4, 8, 5 is
        // allowed.
        if (!numbers.empty() && std::abs(numbers.back() - next) == 1) continue;
        numbers.push_back(next);
    }
    return numbers;
}

void ParentalGate::Awake() {
    voicedSource_.Setup(*this);
    if (window) window->SetActive(false);
    // A gate that fails the check stays unwired, and Open recognizes it by the empty listening_
    // list.
    if (Usable()) Wire();
}

// Collects every problem before logging, so one error line names all the fields to set. The close
// button is not checked because the gate works without it.
bool ParentalGate::Usable() const {
    std::string missing;
    auto check = [&missing](bool set, const std::string& name) {
        if (set) return;
        missing += missing.empty() ? "" : ", ";
        missing += name;
    };
    check(bool(window), "window");
    check(bool(instruction), "instruction");
    if (numberButtons.size() != kNumberCount) {
        check(false, "numberButtons (" + std::to_string(kNumberCount) + " buttons, " +
                         std::to_string(numberButtons.size()) + " given)");
    } else {
        for (std::size_t i = 0; i < numberButtons.size(); ++i)
            check(bool(numberButtons[i]), "numberButtons[" + std::to_string(i) + "]");
    }
    // No slots at all is a valid setup; otherwise there must be exactly one per number of the
    // task.
    if (!slots.empty() && slots.size() != static_cast<std::size_t>(kSequenceLength)) {
        check(false, "slots (none or " + std::to_string(kSequenceLength) + ", " +
                         std::to_string(slots.size()) + " given)");
    } else {
        for (std::size_t i = 0; i < slots.size(); ++i)
            check(bool(slots[i]), "slots[" + std::to_string(i) + "]");
    }
    if (missing.empty()) return true;
    engine::Log::Error(DebugName() + ": the gate cannot open, fields not set: " + missing);
    return false;
}

void ParentalGate::Wire() {
    // The listeners hold a Ref and test it on each click, so a click that comes after the gate is
    // gone does nothing.
    engine::Ref<ParentalGate> self(this);
    auto listen = [&](const engine::Ref<engine::Button>& button, auto action) {
        if (!button) return;
        int token = button->onClick.AddListener([self, action] {
            if (ParentalGate* gate = self.get()) action(*gate);
        });
        // The token is kept with its button because Unwire needs both to remove the listener.
        listening_.push_back({button, token});
    };
    for (int number = 0; number < kNumberCount; ++number) {
        // Usable has already confirmed ten set buttons, so the index and the uses of button below
        // need no test.
        const engine::Ref<engine::Button>& button = numberButtons[static_cast<std::size_t>(number)];
        // The label comes from here, so the pad and the task cannot disagree.
        if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->text = std::to_string(number);
        listen(button, [number](ParentalGate& gate) { gate.PressNumber(number); });
    }
    listen(closeButton, [](ParentalGate& gate) { gate.Close(); });
}

void ParentalGate::Unwire() {
    for (auto& [button, token] : listening_)
        if (auto* b = button.get()) b->onClick.RemoveListener(token);
    listening_.clear();
}

void ParentalGate::Open() {
    if (!isActiveAndEnabled()) {
        engine::Log::Error(DebugName() + ": the gate is not active and cannot open");
        return;
    }
    // The window and the text are tested again because they may have been destroyed since Awake.
    if (listening_.empty() || !window || !instruction) {
        engine::Log::Error(DebugName() + ": the gate is not set up and cannot open");
        return;
    }
    open_ = true;
    // The task is written before the window is activated, so the window appears with the new
    // numbers already in place.
    StartTask(false);
    const GameLanguage language = GamePreferences::CurrentLanguage();
    window->SetActive(true);
    if (engine::AudioSource* source = voicedSource_.source()) {
        source->SetClip(ForLanguage(language, voice, voiceEn, voiceEs, voiceIt, voiceZh, voiceDe));
        source->Play();
    }
}

void ParentalGate::StartTask(bool afterWrongTap) {
    sequence_ = NewSequence();
    progress_ = 0;
    resting_ = afterWrongTap;
    // The time is set for a first task as well, but it has no effect there because isResting also
    // requires resting_.
    restUntil_ = engine::Time::realtimeSinceStartup() + kWrongPauseSeconds;
    ShowProgress();
    const GameLanguage language = GamePreferences::CurrentLanguage();
    instruction->text =
        afterWrongTap ? RetryText(language, sequence_) : InstructionText(language, sequence_);
}

void ParentalGate::ShowProgress() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::Text* slot = slots[i].get();
        if (!slot) continue;
        // With sequence 7, 2, 9 and two right taps the slots read "7", "2" and blank. The test
        // against progress_ also keeps sequence_ from being read when it is empty, as it is after
        // Hide.
        slot->text = i < progress_ ? std::to_string(sequence_[i]) : std::string();
    }
}

bool ParentalGate::isResting() const {
    return resting_ && engine::Time::realtimeSinceStartup() < restUntil_;
}

void ParentalGate::PressNumber(int number) {
    if (!open_) return;  // another gate that shares the window is the open one
    // Taps during the pause are dropped: they neither advance the new task nor count as wrong and
    // prolong the pause.
    if (isResting()) return;
    resting_ = false;
    // While the gate is open progress_ stays below the sequence's length, since the tap that
    // completes it closes the gate at once.
    if (number != sequence_[progress_]) {
        StartTask(true);
        return;
    }
    ++progress_;
    ShowProgress();
    if (progress_ < sequence_.size()) return;
    // Closing comes first, so the handlers of onPassed find the gate closed and one of them may
    // open it again without having that undone here.
    Close();
    onPassed.Invoke();
}

void ParentalGate::Close() {
    // A shared close button calls this on each gate wired to it; the gates that are not open must
    // leave the window alone.
    if (!open_) return;
    Hide();
}

void ParentalGate::Hide() {
    open_ = false;
    resting_ = false;
    sequence_.clear();
    // Progress must be zero before ShowProgress runs, because the sequence has just been cleared.
    progress_ = 0;
    ShowProgress();
    if (engine::AudioSource* source = voicedSource_.source()) source->Stop();
    if (window) window->SetActive(false);
}

void ParentalGate::OnDisable() {
    // The window is a separate object and would stay on screen if the gate were disabled while
    // open.
    if (open_) Hide();
}

void ParentalGate::OnDestroy() {
    Unwire();
    voicedSource_.Release();
}

// Only Open and Close are offered as operations; taps arrive through the listeners added in Wire.
void ParentalGate::Describe(engine::TypeBuilder<ParentalGate>& t) {
    t.Name("ParentalGate");
    t.Field("window", &ParentalGate::window);
    t.Field("instruction", &ParentalGate::instruction);
    t.Field("numberButtons", &ParentalGate::numberButtons);
    t.Field("closeButton", &ParentalGate::closeButton);
    t.Field("slots", &ParentalGate::slots);
    t.Field("voice", &ParentalGate::voice);
    t.Field("voiceEn", &ParentalGate::voiceEn);
    t.Field("voiceEs", &ParentalGate::voiceEs);
    t.Field("voiceIt", &ParentalGate::voiceIt);
    t.Field("voiceZh", &ParentalGate::voiceZh);
    t.Field("voiceDe", &ParentalGate::voiceDe);
    t.Field("onPassed", &ParentalGate::onPassed);
    t.Operation("Open", &ParentalGate::Open);
    t.Operation("Close", &ParentalGate::Close);
}

}  // namespace game

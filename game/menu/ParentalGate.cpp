#include "game/menu/ParentalGate.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/app/GamePreferences.h"

namespace game {

namespace {

struct GateTexts {
    const char* grownUps;
    const char* wrong;       // after a wrong tap, before the new task
    const char* taskBefore;  // the task around the list of numbers
    const char* taskAfter;
    const char* separator;  // a no-break space keeps the numbers on one line
    std::array<const char*, ParentalGate::kNumberCount> numbers;
};

// The Chinese task uses the financial numerals, which every adult reads and young children
// have not learnt, where the everyday 一 二 三 are among the first characters a child knows.
const GateTexts& TextsFor(GameLanguage language) {
    static const GateTexts english{
        "This is for grown-ups. Please ask a grown-up!",
        "That was not right. Here is a new one.",
        "Tap the numbers ",
        " in this order.",
        ",\u00A0",
        {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"}};
    static const GateTexts russian{
        "Это для взрослых. Позови маму или папу!",
        "Не та цифра. Вот новое задание.",
        "Нажмите цифры ",
        " по порядку.",
        ",\u00A0",
        {"ноль", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"}};
    static const GateTexts spanish{
        "Esto es para los mayores. ¡Pide ayuda a un adulto!",
        "No era ese. Aquí tiene otro.",
        "Toque los números ",
        " en este orden.",
        ",\u00A0",
        {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"}};
    static const GateTexts italian{
        "Questo è per i grandi. Chiedi aiuto a un adulto!",
        "Non era quello. Eccone un altro.",
        "Tocchi i numeri ",
        " in quest'ordine.",
        ",\u00A0",
        {"zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"}};
    static const GateTexts chinese{"这是给大人的。请找爸爸妈妈帮忙！",
                                   "不对哦。请再试一次新的数字。",
                                   "请按顺序点击数字：",
                                   "。",
                                   "、",
                                   {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"}};
    static const GateTexts german{
        "Das ist für Erwachsene. Bitte frag Mama oder Papa!",
        "Das war nicht richtig. Hier ist eine neue Aufgabe.",
        "Tippen Sie die Zahlen ",
        " der Reihe nach an.",
        ",\u00A0",
        {"null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"}};
    return ForLanguage(language, russian, english, spanish, italian, chinese, german);
}

}  // namespace

std::string ParentalGate::TaskText(GameLanguage language, const std::vector<int>& numbers) {
    const GateTexts& texts = TextsFor(language);
    std::string text = texts.taskBefore;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += texts.separator;
        text += texts.numbers.at(static_cast<std::size_t>(numbers[i]));
    }
    return text + texts.taskAfter;
}

std::string ParentalGate::InstructionText(GameLanguage language, const std::vector<int>& numbers) {
    return std::string(TextsFor(language).grownUps) + "\n" + TaskText(language, numbers);
}

std::string ParentalGate::RetryText(GameLanguage language, const std::vector<int>& numbers) {
    return std::string(TextsFor(language).wrong) + "\n" + TaskText(language, numbers);
}

std::vector<int> ParentalGate::NewSequence() {
    // Different numbers, and no two in a row side by side on the pad, so that neither
    // drumming on one button nor sliding along the row completes a task.
    std::vector<int> numbers;
    while (numbers.size() < static_cast<std::size_t>(kSequenceLength)) {
        const int next = engine::Random::RangeInt(0, kNumberCount);
        if (std::find(numbers.begin(), numbers.end(), next) != numbers.end()) continue;
        if (!numbers.empty() && std::abs(numbers.back() - next) == 1) continue;
        numbers.push_back(next);
    }
    return numbers;
}

void ParentalGate::Awake() {
    voicedSource_.Setup(*this);
    if (window) window->SetActive(false);
    if (Usable()) Wire();
}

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
    if (missing.empty()) return true;
    engine::Log::Error(DebugName() + ": the gate cannot open, fields not set: " + missing);
    return false;
}

void ParentalGate::Wire() {
    engine::Ref<ParentalGate> self(this);
    auto listen = [&](const engine::Ref<engine::Button>& button, auto action) {
        if (!button) return;
        int token = button->onClick.AddListener([self, action] {
            if (ParentalGate* gate = self.get()) action(*gate);
        });
        listening_.push_back({button, token});
    };
    for (int number = 0; number < kNumberCount; ++number) {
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
    if (listening_.empty() || !window || !instruction) {
        engine::Log::Error(DebugName() + ": the gate is not set up and cannot open");
        return;
    }
    open_ = true;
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
    restUntil_ = engine::Time::realtimeSinceStartup() + kWrongPauseSeconds;
    const GameLanguage language = GamePreferences::CurrentLanguage();
    instruction->text =
        afterWrongTap ? RetryText(language, sequence_) : InstructionText(language, sequence_);
}

bool ParentalGate::isResting() const {
    return resting_ && engine::Time::realtimeSinceStartup() < restUntil_;
}

void ParentalGate::PressNumber(int number) {
    if (!open_) return;  // another gate that shares the window is the open one
    if (isResting()) return;
    resting_ = false;
    if (number != sequence_[progress_]) {
        StartTask(true);
        return;
    }
    if (++progress_ < sequence_.size()) return;
    Close();
    onPassed.Invoke();
}

void ParentalGate::Close() {
    if (!open_) return;
    Hide();
}

void ParentalGate::Hide() {
    open_ = false;
    resting_ = false;
    sequence_.clear();
    progress_ = 0;
    if (engine::AudioSource* source = voicedSource_.source()) source->Stop();
    if (window) window->SetActive(false);
}

void ParentalGate::OnDisable() {
    if (open_) Hide();
}

void ParentalGate::OnDestroy() {
    Unwire();
    voicedSource_.Release();
}

void ParentalGate::Describe(engine::TypeBuilder<ParentalGate>& t) {
    t.Name("ParentalGate");
    t.Field("window", &ParentalGate::window);
    t.Field("instruction", &ParentalGate::instruction);
    t.Field("numberButtons", &ParentalGate::numberButtons);
    t.Field("closeButton", &ParentalGate::closeButton);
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

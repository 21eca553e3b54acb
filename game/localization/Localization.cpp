#include "game/localization/Localization.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RunContext.h"
#include "engine/data/Resources.h"
#include "game/app/GameLanguage.h"
#include "game/app/GamePreferences.h"
#include "game/localization/LocalizationTables.h"

namespace game {

engine::PerRunEvent Localization::LanguageChanged;

namespace {

struct State {
    std::string code;  // empty: follow the game language
    std::vector<engine::Asset<StringTable>> tables;
    bool loaded = false;
};

// One run's: the code chosen and the tables read from that run's content.
State& TheState() {
    static engine::PerRun<State> state;
    return state;
}

}  // namespace

std::string Localization::CurrentCode() {
    const State& state = TheState();
    if (!state.code.empty()) return state.code;
    const GameLanguage language = GamePreferences::CurrentLanguage();
    return language == GameLanguage::None ? kFallbackCode : LanguageExtension::GetCode(language);
}

void Localization::SetCurrentCode(std::string code) {
    // Compared with the code set before, not the derived one: the first code a button sets
    // comes right after the game language changed, and the texts follow it only now.
    const bool changed = code != TheState().code;
    TheState().code = std::move(code);
    if (changed) LanguageChanged.Raise();
}

void Localization::UseTables(std::vector<engine::Asset<StringTable>> tables) {
    State& state = TheState();
    state.tables = std::move(tables);
    state.loaded = true;
}

void Localization::EnsureTables() {
    State& state = TheState();
    if (state.loaded) return;
    state.loaded = true;  // one attempt a run: a missing resource is logged once
    if (auto* resource = engine::Resources::Load<LocalizationTables>("Localization"))
        state.tables = resource->tables;
    else
        engine::Log::Error("Localization: no string tables, texts show their keys");
}

const StringTable* Localization::Table(std::string_view code) {
    for (const auto& table : TheState().tables)
        if (table && table->code == code) return table.get();
    return nullptr;
}

std::string Localization::Get(std::string_view key) { return GetFor(CurrentCode(), key); }

std::string Localization::GetFor(std::string_view code, std::string_view key) {
    EnsureTables();
    for (std::string_view c : {code, std::string_view(kFallbackCode)}) {
        if (const StringTable* table = Table(c))
            if (const std::string* text = table->Find(key)) return *text;
    }
    return std::string(key);
}

}  // namespace game

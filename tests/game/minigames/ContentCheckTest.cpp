// `seekfind validate` on mini-game content that could not be played: each problem with its
// file, object and field.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/data/ValidateContent.h"
#include "tests/game/minigames/MiniGameTestKit.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The component of that type in a scene file, wherever it is.
Json* FindComponent(Json& node, const std::string& type) {
    // Searches depth first and returns a pointer into the caller's document, so a change made
    // through it edits that document. Object members are visited in key order and arrays in file
    // order, so the first match in that order wins when a scene holds several components of the
    // type, such as the three notes.
    if (node.is_object()) {
        if (node.value("type", "") == type && node.contains("fields")) return &node;
        for (auto& [key, value] : node.items())
            if (Json* found = FindComponent(value, type)) return found;
    } else if (node.is_array()) {
        for (auto& value : node)
            if (Json* found = FindComponent(value, type)) return found;
    }
    return nullptr;
}

// Validates a copy of the fixture pack in which one component's fields were changed.
std::string Validate(const std::string& scene, const std::string& type,
                     const std::function<void(Json&)>& change) {
    // The process id and the type in the name keep test processes running side by side out of each
    // other's copy.
    const fs::path dir = fs::temp_directory_path() /
                         ("sf_minigame_check_" + std::to_string(::getpid()) + "_" + type);
    fs::remove_all(dir);
    fs::copy(minigame_test::kFixtureDir, dir, fs::copy_options::recursive);
    const fs::path file = dir / "scenes" / (scene + ".json");
    Json document = Json::parse(std::ifstream(file));
    Json* component = FindComponent(document, type);
    // FindComponent gives null for a type the scene lacks. Throwing here makes a misspelt case
    // fail loudly instead of validating an unchanged pack.
    if (!component) throw std::runtime_error("no " + type + " in " + scene);
    change((*component)["fields"]);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the validator opens the file.
    std::ofstream(file) << document.dump(1);
    std::ostringstream out;
    engine::ValidateContent(dir.string(), out);
    fs::remove_all(dir);
    return out.str();
}

struct Registered {
    // The world itself is dropped at once; only the registration it causes is wanted. Each test
    // makes a Registered before its first Validate.
    Registered() { minigame_test::GameWorld("TongueGame"); }  // registers every type
};

TEST(ContentCheckTest, TheFixturesAreClean) {
    Registered types;
    // The change does nothing, but the scene is still parsed and written out again, so this also
    // shows that the rewriting alone brings in no problem.
    const std::string report = Validate("PondGame", "PondMiniGame", [](Json&) {});
    EXPECT_NE(report.find(": no problems"), std::string::npos) << report;
}

TEST(ContentCheckTest, GamesThatCannotBePlayedAreNamedByFileObjectAndField) {
    Registered types;
    struct Case {
        const char* scene;
        const char* type;
        std::function<void(Json&)> change;
        const char* line;
    };
    // Each case breaks one thing. With three frogs the valid indices are 0 to 2, so the sequence
    // {1, 0, 3} fails at its element 2, while {1, 0} is well formed but one croak short of the
    // three notes.
    const Case cases[] = {
        {"TongueGame", "MiniGameForBothroom", [](Json& f) { f["_dragonflies"] = Json::array(); },
         "scenes/TongueGame.json: Canvas/Level/Game: MiniGameForBothroom._dragonflies: the pool "
         "is empty: there is nothing to catch"},
        {"PondGame", "PondMiniGame", [](Json& f) { f["_croakSequences"][0]["sequence"] = {1, 0}; },
         "scenes/PondGame.json: Canvas/Level/Pond: PondMiniGame._croakSequences[0].sequence: 2 "
         "croaks for 3 notes"},
        {"PondGame", "PondMiniGame", [](Json& f) { f["_croakSequences"][0]["sequence"] = {1, 0, 3}; },
         "scenes/PondGame.json: Canvas/Level/Pond: PondMiniGame._croakSequences[0].sequence[2]: "
         "frog 3 is not one of the 3 frogs"},
        {"PondGame", "PondMiniGame",
         [](Json& f) { f["_frogs"] = {"#frog2", "#frog1", "#frog3"}; },
         "scenes/PondGame.json: Canvas/Level/Pond: PondMiniGame._frogs[0]: the frog at position "
         "0 reports index 1"},
        {"PondGame", "Note", [](Json& f) { f["_sprites"] = {"sprites/note_a.png"}; },
         "scenes/PondGame.json: Canvas/Level/Pond: PondMiniGame._notes[0]: Note._sprites has no "
         "sprite for frog 2"},
        {"PondGame", "Note", [](Json& f) { f["_positionsY"] = {-40, 0}; },
         "scenes/PondGame.json: Canvas/Level/Pond: PondMiniGame._notes[0]: Note._positionsY has "
         "no height for frog 2"},
        {"PondGame", "Level", [](Json& f) { f.erase("_miniGameManager"); },
         "scenes/PondGame.json: Canvas/Level: Level._miniGameManager: not set, but "
         "_isThereMiniGame is on"},
    };
    for (const Case& c : cases) {
        // Every case starts from a new copy of the fixtures, so no change carries over into the
        // next.
        const std::string report = Validate(c.scene, c.type, c.change);
        // The added newline makes the match run to the end of the report's line; without it, "frog
        // 2" would also be found in "frog 20".
        EXPECT_NE(report.find(std::string(c.line) + "\n"), std::string::npos)
            << "expected: " << c.line << "\nreport:\n" << report;
    }
}

}  // namespace

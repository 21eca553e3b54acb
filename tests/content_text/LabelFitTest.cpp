// The default content's labels in all six languages, set the way the renderer sets them: at
// one pixel a canvas unit, broken to the label's width. A word that is wider than its label
// (a long Russian title on a tab, a German word on a button) sticks out past its box.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizedText.h"
#include "sdl/module/FontLibrary.h"

namespace {

using sdlfront::FontLibrary;

FontLibrary::Align AlignOf(engine::TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
        case 0: return FontLibrary::Align::Left;
        case 1: return FontLibrary::Align::Center;
        default: return FontLibrary::Align::Right;
    }
}

TEST(LabelFit, EveryLocalizedLabelIsAsWideAsItsBoxAtMostInEveryLanguage) {
    FontLibrary fonts;
    if (!fonts.hasLatin() || !fonts.hasChinese())
        GTEST_SKIP() << "the label fonts (Andika or DejaVu Sans, WenQuanYi Micro Hei) are missing";
    const char* scenes[] = {"AppStartup", "Menu",   "Level1", "Level2", "Level3",
                            "Level4",     "Level5", "Level6", "Level7", "Level8"};
    const char* languages[] = {"en", "ru", "es", "it", "ch", "gr"};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("seekfind-labels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int checked = 0;
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        cli::Options options;
        options.headless = true;
        options.contentDir = SF_SOURCE_DIR "/content";
        options.prefsPath = (dir / (std::string(scene) + ".sqlite3")).string();
        options.scene = scene;
        options.language = "en";
        cli::GameHost host(options);
        std::ostringstream transcript;
        cli::HeadlessRunner runner(host, transcript);
        std::string error;
        ASSERT_TRUE(host.Boot(nullptr, error)) << error;
        runner.Run(0.1);  // the scene loads in the first frame
        for (auto* localized : host.world().FindObjectsOfType<game::LocalizedText>(true)) {
            engine::GameObject* object = localized->gameObject();
            const auto* text = object->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr) << object->Path();
            const float width = engine::RectTransform::Of(object)->rect().width;
            for (const char* language : languages) {
                const std::string words = game::Localization::GetFor(language, localized->key);
                if (words.empty()) continue;
                SDL_Surface* set = fonts.Render(words, text->fontSize, static_cast<int>(width),
                                                AlignOf(text->alignment));
                ASSERT_NE(set, nullptr) << object->Path() << " [" << language << "]";
                EXPECT_LE(set->w, width) << object->Path() << " [" << language << "] \"" << words
                                         << "\" at " << text->fontSize << " is " << set->w
                                         << " wide in a label " << width << " wide";
                SDL_FreeSurface(set);
                ++checked;
            }
        }
    }
    std::filesystem::remove_all(dir);
    // The tabs, buttons and level names of the menu alone are dozens of labels.
    EXPECT_GT(checked, 6 * 20);
}

}  // namespace

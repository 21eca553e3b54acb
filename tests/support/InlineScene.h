#pragma once

#include <string>
#include <string_view>

#include "engine/data/Diagnostics.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// A fresh run whose world loads scenes written in the test, with no assets or templates
// behind them; problems are collected, not thrown.
struct InlineScene {
    engine::SceneLoader::Result Load(std::string_view text,
                                     const std::string& file = "inline.json") {
        engine::SceneLoader loader(tw.world(), diagnostics, nullptr, nullptr);
        return loader.LoadText(text, file);
    }

    FreshRun fresh;
    TestWorld tw;
    engine::Diagnostics diagnostics{engine::Diagnostics::Mode::Collect};
};

}  // namespace testing_support

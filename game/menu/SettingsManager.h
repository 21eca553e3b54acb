#pragma once

#include "engine/core/Component.h"
#include "engine/core/PerRunRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace game {

// Keeps the one settings object of the run (its sliders and panel survive scene loads) and
// fades its settings image in once, a few seconds after the first menu comes up.
class SettingsManager : public engine::Component {
public:
    static engine::PerRunRef<SettingsManager> Instance;
    engine::Ref<engine::Image> _settingsImage;

    void Start() override;

    static void Describe(engine::TypeBuilder<SettingsManager>& t);

private:
    engine::Routine Starting();
};

}  // namespace game

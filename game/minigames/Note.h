#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game {

// One note of the pond choir's row: grey until lit, then in the look of the frog it stands
// for, at that frog's height.
class Note : public engine::Component {
public:
    engine::Asset<engine::Sprite> _greySprite;
    engine::Asset<engine::Sprite> _activeSprite;  // runtime: chosen by Init
    std::vector<engine::Asset<engine::Sprite>> _sprites;  // lit look per frog index
    std::vector<float> _positionsY;                       // anchored y per frog index
    engine::Ref<engine::Image> _image;                    // runtime

    void Init(int index);
    void Active();
    void Inactive();

    void Awake() override;

    static void Describe(engine::TypeBuilder<Note>& t);

private:
    engine::Image* ImageOf();
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Sprite.h"

namespace game {

// One item to find. Taps are matched against AnimalName exactly (case-sensitive).
struct AnimalObject {
    std::string AnimalName;
    engine::Asset<engine::Sprite> AnimalSprite;               // coloured icon, once found
    engine::Asset<engine::Sprite> AnimalSpriteBlackAndWhite;  // grey icon, while still hidden
    engine::Asset<engine::Sprite> Icon;                       // the large popup picture

    // Set while the level runs: the item's panel icon, and whether it has been found.
    engine::Ref<engine::GameObject> CreatedObject;
    bool IsShown = false;

    static void Describe(engine::TypeBuilder<AnimalObject>& t) {
        t.Name("AnimalObject");
        t.Field("AnimalName", &AnimalObject::AnimalName);
        t.Field("AnimalSprite", &AnimalObject::AnimalSprite);
        t.Field("AnimalSpriteBlackAndWhite", &AnimalObject::AnimalSpriteBlackAndWhite);
        t.Field("Icon", &AnimalObject::Icon);
    }
};

// One group of items, found after the level's first set.
struct CategorizedAnimalObjects {
    std::vector<AnimalObject> Categories;

    static void Describe(engine::TypeBuilder<CategorizedAnimalObjects>& t) {
        t.Name("CategorizedAnimalObjects");
        t.Field("Categories", &CategorizedAnimalObjects::Categories);
    }
};

// One end-of-level object: a picture that wanders about until it is caught.
struct FinalObject {
    engine::Asset<engine::Sprite> ObjectSprite;

    static void Describe(engine::TypeBuilder<FinalObject>& t) {
        t.Name("FinalObject");
        t.Field("ObjectSprite", &FinalObject::ObjectSprite);
    }
};

}  // namespace game

// Sprites are PNG files; the loader decodes them once, so that a broken picture is an error
// at load time and the off-screen renderer has the pixels.

#include <filesystem>

#include "engine/data/ContentPath.h"
#include "engine/data/PngReader.h"
#include "engine/data/StandardAssetLoaders.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

std::shared_ptr<const void> LoadSprite(AssetSource& source, std::string& error) {
    auto bytes = source.ReadText(error, ContentLimits::kImageBytes);
    if (!bytes) return nullptr;
    auto image = PngReader::Decode(*bytes, error);
    if (!image) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::filesystem::path(source.path()).stem().string();
    sprite->path = source.path();
    sprite->width = static_cast<std::int32_t>(image->width);
    sprite->height = static_cast<std::int32_t>(image->height);
    sprite->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(image->rgba));
    return sprite;
}

}  // namespace

void AddSpriteAssetLoader(const AssetLoaderAdder& add) {
    add(typeid(Sprite), {"Sprite", &LoadSprite});
}

}  // namespace engine

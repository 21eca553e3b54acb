// Sprites are PNG files. The loader reads the header and checks the file's structure, so a
// broken picture is an error at load time; the pixels are decoded when a renderer first
// draws the sprite (a thorough load decodes them at once, to find every problem).

#include "engine/core/FileName.h"
#include "engine/data/AssetCache.h"
#include "engine/data/ContentPath.h"
#include "engine/data/PngReader.h"
#include "engine/data/StandardAssetLoaders.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

Sprite::Pixels DecodeFile(const std::string& root, const std::string& path,
                          std::string& error) {
    auto bytes = ReadContentBytes(root, path, error, ContentLimits::kImageBytes);
    if (!bytes) return nullptr;
    auto image = PngReader::Decode(bytes->view(), error);
    if (!image) return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(image->rgba));
}

std::shared_ptr<const void> MakeSprite(AssetSource& source, std::int64_t width,
                                       std::int64_t height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(FileStem(source.path()));
    sprite->path = source.path();
    sprite->width = static_cast<std::int32_t>(width);
    sprite->height = static_cast<std::int32_t>(height);
    sprite->decode = [root = source.cache().root(), path = source.path()](std::string& why) {
        return DecodeFile(root, path, why);
    };
    return sprite;
}

std::shared_ptr<const void> LoadSprite(AssetSource& source, std::string& error) {
    AssetCache& cache = source.cache();
    // A picture read before, whose path still leads to that very file unchanged, is not
    // opened again: it passed the content checks when it was read.
    if (!cache.thorough())
        if (const auto* known = cache.Known(typeid(Sprite), source.path(), source.found()))
            return MakeSprite(source, known->values[0], known->values[1]);
    AssetCache::FileStamp stamp;
    auto bytes = ReadContentBytes(cache.root(), source.path(), error, ContentLimits::kImageBytes,
                                  &stamp, &source.found());
    if (!bytes) return nullptr;
    auto image = PngReader::ReadHeader(bytes->view(), error);
    if (!image) return nullptr;
    if (cache.thorough() && !PngReader::Decode(bytes->view(), error)) return nullptr;
    if (!cache.thorough())
        cache.Remember(typeid(Sprite), source.path(), {stamp, {image->width, image->height}});
    return MakeSprite(source, image->width, image->height);
}

}  // namespace

void AddSpriteAssetLoader(const AssetLoaderAdder& add) {
    add(typeid(Sprite), {"Sprite", &LoadSprite});
}

}  // namespace engine

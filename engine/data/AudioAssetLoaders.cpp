// Audio assets: clips are decoded from WAV or OGG files; a mixer is a JSON description of its
// groups, and a group is named as a part of its mixer's file: "audio/Mixer.json#English".

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/data/AssetCache.h"
#include "engine/data/ContentPath.h"
#include "engine/data/JsonParser.h"
#include "engine/data/StandardAssetLoaders.h"

namespace engine {

namespace {

std::shared_ptr<const void> LoadClip(AssetSource& source, std::string& error) {
    AssetCache& cache = source.cache();
    const std::string& path = source.path();
    // A voice of a language not in use is checked as content when it is opened, if ever.
    if (cache.DefersClip(path))
        return AudioClip::DeferFile(source.file(), [root = cache.root(), path](std::string& why) {
            return CheckContentFile(root, path, why, ContentLimits::kAudioBytes);
        });
    // A checking load decodes, so that what only the decoder finds is reported too. The
    // decoder reads the file itself: check it as content first.
    if (cache.thorough()) {
        if (!CheckContentFile(cache.root(), path, error, ContentLimits::kAudioBytes))
            return nullptr;
        return AudioClip::LoadFromFile(source.file(), &error);
    }
    // A path that still leads to a file that passed the checks before, unchanged, is not
    // opened again; otherwise the header is read from the file as content checks read it.
    if (const auto* known = cache.Known(typeid(AudioClip), path, source.found())) {
        const auto& [rate, channels, frames] = known->values;
        return AudioClip::OpenChecked(source.file(), static_cast<int>(rate),
                                      static_cast<int>(channels), frames);
    }
    AssetCache::FileStamp checked;
    auto bytes = ReadContentBytes(cache.root(), path, error, ContentLimits::kAudioBytes, &checked,
                                  &source.found());
    if (!bytes) return nullptr;
    auto clip = AudioClip::OpenRead(source.file(), bytes->view(), &error);
    if (clip)
        cache.Remember(typeid(AudioClip), path,
                       {checked, {clip->sampleRate(), clip->channels(), clip->frameCount()}});
    return clip;
}

std::shared_ptr<const void> LoadMixer(AssetSource& source, std::string& error) {
    auto json = source.ReadJson(error);
    if (!json) return nullptr;
    if (!json->is_object()) {
        error = "expected an object of AudioMixer fields";
        return nullptr;
    }
    auto mixer = std::make_shared<AudioMixer>();
    source.ReadRecord(TypeOf<AudioMixer>(), mixer.get(), *json, "AudioMixer");
    if (mixer->name.empty()) mixer->name = std::filesystem::path(source.path()).stem().string();
    // A group belongs to the mixer it is listed in; the file need not say so again.
    for (AudioMixerGroup& group : mixer->groups)
        if (group.mixer.empty()) group.mixer = mixer->name;
    return mixer;
}

std::shared_ptr<const void> LoadGroup(AssetSource& source, std::string& error) {
    if (source.part().empty()) {
        error = "name the group after '#': '" + source.path() + "#GroupName'";
        return nullptr;
    }
    auto mixer = source.Load<AudioMixer>(source.path(), error);
    if (!mixer) return nullptr;
    auto group = AudioMixer::Group(mixer, source.part());
    if (!group) error = "the mixer has no group '" + source.part() + "'";
    return group;
}

}  // namespace

void AddAudioAssetLoaders(const AssetLoaderAdder& add) {
    add(typeid(AudioClip), {"AudioClip", &LoadClip});
    add(typeid(AudioMixer), {"AudioMixer", &LoadMixer});
    add(typeid(AudioMixerGroup), {"AudioMixerGroup", &LoadGroup, true});
}

}  // namespace engine

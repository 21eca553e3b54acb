#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

// The fixed sequence by which a voiced component makes its own audio source: add a source,
// route it to the current language's mixer group, follow language changes, and regulate
// its volume with the sounds setting. A component holds one as a member, calls Setup(this)
// when it is created and Release() when it is destroyed.
class VoicedSource {
public:
    VoicedSource() = default;
    VoicedSource(const VoicedSource&) = delete;
    VoicedSource& operator=(const VoicedSource&) = delete;
    ~VoicedSource() { Release(); }

    // Returns the new source.
    engine::AudioSource* Setup(engine::Component& owner);
    void Release();

    engine::AudioSource* source() const { return source_.get(); }
    // Routes the source to the current language's group again.
    void Reroute();

private:
    engine::Ref<engine::AudioSource> source_;
    bool subscribed_ = false;
};

}  // namespace game

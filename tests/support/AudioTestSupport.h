#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// A silent clip of that length: tests time what plays, never what it sounds like.
inline engine::Asset<engine::AudioClip> SilentClip(const std::string& name, double seconds) {
    return engine::AudioClip::Silent(name, seconds, 8000);
}

// The device a test world's sound goes to, which records every event.
inline engine::NullAudioDevice& NullAudio(TestWorld& tw) {
    return *engine::AudioSystem::For(tw.world()).nullDevice();
}

}  // namespace testing_support

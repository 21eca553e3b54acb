#pragma once

// Names of engine/audio's types, for headers that only pass them by pointer or reference.

namespace engine {

class AudioClip;
class AudioDevice;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class AudioSystem;
class NullAudioDevice;
struct AudioEvent;

}  // namespace engine

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound: interleaved float samples in [-1, 1] at a fixed rate. Immutable once made, so one
// clip is shared by every source that plays it.
//
// A clip opened from a file knows its exact length from the header at once, so the silent
// device and the game's waits need nothing more; the samples are decoded the first time
// they are asked for, which only a real device does.
class AudioClip {
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;
    // A decoded clip holds at most this many samples (128 MB of floats, six minutes of
    // 48 kHz stereo); a file that declares more is refused before anything is allocated.
    static constexpr std::int64_t kMaxSamples = std::int64_t{32} << 20;
    // Files are read whole; larger ones are refused unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

    // A clip from raw interleaved samples. Throws std::invalid_argument when the channel
    // count or rate is out of range or the samples are not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate,
                                                        int channels, std::vector<float> samples);

    // A silent clip of the given length, rounded to the nearest whole frame. Tests and
    // placeholder content use it where only the timing matters.
    static std::shared_ptr<const AudioClip> Silent(std::string name, double seconds,
                                                   int sampleRate = 44100, int channels = 1);

    // Decodes a WAV (8/16/24/32-bit integer or 32/64-bit float PCM) or an OGG Vorbis file,
    // recognised by its contents rather than its extension. The clip is named after the
    // file's stem. On failure returns null and, when `error` is given, sets it to a message
    // that names the file and the problem.
    static std::shared_ptr<const AudioClip> LoadFromFile(const std::string& path,
                                                         std::string* error = nullptr);
    // The same checks as LoadFromFile short of decoding; the samples are decoded on first
    // use. Should the file have changed or break in the decoder by then, the clip logs an
    // error and plays silence of its length.
    static std::shared_ptr<const AudioClip> OpenFile(const std::string& path,
                                                     std::string* error = nullptr);
    // OpenFile for a file whose bytes the caller has read already: the header comes from
    // `bytes`, the samples from the file on first use.
    static std::shared_ptr<const AudioClip> OpenRead(const std::string& path,
                                                     std::string_view bytes,
                                                     std::string* error = nullptr);
    // A clip opened from a file already checked (by OpenFile, unchanged since), with the
    // header that check found; decoded on first use like an opened one.
    static std::shared_ptr<const AudioClip> OpenChecked(const std::string& path, int sampleRate,
                                                        int channels, std::int64_t frames);
    // A clip of a file that is not even opened yet: named after the file's stem, its header
    // is read (with OpenFile's checks) when it is first asked about or Open is called, after
    // `check` (when given) passed. A file that fails either then logs an error and gives a
    // silent clip of no length. Content loads make the voices of the languages not in use so,
    // with the content checks as `check`.
    using FileCheck = std::function<bool(std::string& error)>;
    static std::shared_ptr<const AudioClip> DeferFile(const std::string& path,
                                                      FileCheck check = nullptr);
    // Reads a deferred clip's header now; true when it opened (always for any other clip).
    bool Open() const;
    bool isOpened() const { return headerRead_.load(std::memory_order_acquire); }

    // Decodes a file's bytes at once; `error` gets the problem alone.
    static std::shared_ptr<const AudioClip> LoadFromMemory(std::string name,
                                                           std::string_view bytes,
                                                           std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int sampleRate() const { return Header().sampleRate_; }
    int channels() const { return Header().channels_; }
    std::int64_t frameCount() const { return Header().frameCount_; }
    // Interleaved: frame f, channel c is samples()[f * channels() + c]. Safe from any thread;
    // the first call on an opened clip decodes it.
    const std::vector<float>& samples() const;
    bool isDecoded() const;

    // Length in seconds, frames / rate, correctly rounded to float (what the game waits for).
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const {
        return static_cast<double>(frameCount()) / Header().sampleRate_;
    }

    class Passkey {
        friend class AudioClip;
        Passkey() = default;
    };
    AudioClip(Passkey, std::string name, int sampleRate, int channels, std::int64_t frames);
    ~AudioClip();

private:
    const AudioClip& Header() const {
        if (!isOpened()) Open();
        return *this;
    }

    struct Lazy;                  // the file and its one decoding, for a clip opened lazily
    std::unique_ptr<Lazy> lazy_;  // null when the samples were given
    std::string name_;
    // Written once more by the opening of a deferred clip, before headerRead_ says so.
    mutable int sampleRate_;
    mutable int channels_;
    mutable std::int64_t frameCount_;
    mutable std::atomic<bool> headerRead_{true};
    mutable std::vector<float> samples_;
};

}  // namespace engine

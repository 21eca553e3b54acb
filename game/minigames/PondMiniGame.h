#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/level/MiniGame.h"
#include "game/minigames/FrogSinger.h"
#include "game/minigames/JellyAnimation.h"
#include "game/minigames/Note.h"

namespace game {

// The pond choir: the conductor sings a melody (the frogs of a random croak sequence croak in
// turn while the row of notes lights up), then the child repeats it by tapping the frogs in the
// same order. A wrong frog or a pause longer than _timer starts the attempt over; the whole
// melody wins. While nobody croaks for _promtTimer seconds the conductor wobbles.
//
// The game begins with its own Start, so the scene keeps its object inactive until the level
// starts the game (the object is one of _activateOjects).
class PondMiniGame : public MiniGame {
public:
    struct Sequence {
        std::vector<std::int32_t> sequence;  // frog indices, one per note
        static void Describe(engine::TypeBuilder<Sequence>& t);
    };

    std::vector<Sequence> _croakSequences;  // the melodies to choose from
    float _timer = 1.5f;                    // longest pause between two correct croaks
    engine::Ref<JellyAnimation> _conductor;
    float _singConductorTimer = 1.5f;  // from one croak of the demonstration to the next
    float _promtTimer = 5;             // idle seconds before the conductor wobbles
    std::vector<engine::Ref<FrogSinger>> _frogs;  // by frog index
    std::vector<engine::Ref<Note>> _notes;        // in melody order

    // ---- runtime ----
    std::vector<std::int32_t> _croakSequence;   // the melody of this game
    std::vector<std::int32_t> _currentSequence;  // what the child croaked right so far
    std::int32_t _sequenceIndex = 0;
    float _promtTime = 0;
    bool _isConductorSinging = false;
    engine::Ref<engine::AudioSource> _audioSource;

    bool IsConductorSinging() const { return _isConductorSinging; }
    bool isComplete() const { return _isComplete; }

    void StartMiniGame() override;
    // A frog croaked (the child's tap or the demonstration).
    void Croak(int index);
    // Sings the melody from the start; an attempt under way is thrown away.
    void PlayConductor();
    void PlaySound(engine::Asset<engine::AudioClip> clip);
    void PlaySound();
    void Complete();

    void Start() override;
    void Update() override;
    // What in the content would keep the game from being played, as (field, problem) pairs.
    std::vector<std::pair<std::string, std::string>> ContentProblems() const;

    static void Describe(engine::TypeBuilder<PondMiniGame>& t);

private:
    engine::Routine SingConductor();
    void ResetSequence();
    void UpdateNotes();
};

}  // namespace game

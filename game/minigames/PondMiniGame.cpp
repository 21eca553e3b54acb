/*
 * Plays a melody for the player to repeat on the frogs. Start checks the content, picks a melody,
 * prepares the notes and lets the conductor sing a second later. Croaks by the conductor and by
 * the player both arrive in Croak, and _isConductorSinging tells them apart. _sequenceIndex counts
 * the right croaks so far and decides which notes are lit; a wrong croak or too long a pause sets
 * it back to 0, and the last right one calls Complete.
 */
#include "game/minigames/PondMiniGame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

namespace {
std::string At(const char* field, std::size_t i) { return field + ("[" + std::to_string(i) + "]"); }
}  // namespace

std::vector<std::pair<std::string, std::string>> PondMiniGame::ContentProblems() const {
    std::vector<std::pair<std::string, std::string>> problems;
    if (_croakSequences.empty()) problems.push_back({"_croakSequences", "no melody to sing"});
    if (_notes.empty()) problems.push_back({"_notes", "no notes"});
    if (!_level) problems.push_back({"_level", "not set"});
    for (std::size_t f = 0; f < _frogs.size(); ++f) {
        const FrogSinger* frog = _frogs[f].get();
        if (!frog)
            problems.push_back({At("_frogs", f), "not set"});
        else if (frog->_index != static_cast<std::int32_t>(f))
            problems.push_back({At("_frogs", f), "the frog at position " + std::to_string(f) +
                                                     " reports index " +
                                                     std::to_string(frog->_index)});
    }
    for (std::size_t n = 0; n < _notes.size(); ++n)
        if (!_notes[n]) problems.push_back({At("_notes", n), "not set"});
    for (std::size_t m = 0; m < _croakSequences.size(); ++m) {
        const auto& melody = _croakSequences[m].sequence;
        const std::string field = At("_croakSequences", m) + ".sequence";
        // Start and SingConductor use one index for both the melody and the notes, so the lengths
        // must be equal.
        if (melody.size() != _notes.size())
            problems.push_back({field, std::to_string(melody.size()) + " croaks for " +
                                           std::to_string(_notes.size()) + " notes"});
        for (std::size_t i = 0; i < melody.size(); ++i) {
            const std::int32_t frog = melody[i];
            const auto index = static_cast<std::size_t>(frog);
            if (frog < 0 || index >= _frogs.size()) {
                problems.push_back({field + "[" + std::to_string(i) + "]",
                                    "frog " + std::to_string(frog) + " is not one of the " +
                                        std::to_string(_frogs.size()) + " frogs"});
                // An index outside the frogs has no look or height to check.
                continue;
            }
            // Stricter than play needs: each note must know every valid frog of the melody, not
            // just the one it will stand for. A frog that sings twice has its gaps listed twice.
            for (std::size_t n = 0; n < _notes.size(); ++n) {
                const Note* note = _notes[n].get();
                if (!note) continue;
                if (index >= note->_sprites.size() || !note->_sprites[index])
                    problems.push_back({At("_notes", n), "Note._sprites has no sprite for frog " +
                                                             std::to_string(frog)});
                if (index >= note->_positionsY.size())
                    problems.push_back({At("_notes", n), "Note._positionsY has no height for frog " +
                                                             std::to_string(frog)});
            }
        }
    }
    return problems;
}

void PondMiniGame::StartMiniGame() { MiniGame::StartMiniGame(); }

void PondMiniGame::Start() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = AddComponent<engine::AudioSource>();
    // As in the tongue game, unplayable content completes the level. Past this point the melodies,
    // notes and frogs can be used without null or range tests.
    if (ReportUnplayable(ContentProblems())) {
        Complete();
        return;
    }
    // The upper bound has to be exclusive for the pick to be an index: three melodies give 0, 1 or
    // 2.
    const int pick = engine::Random::RangeInt(0, static_cast<int>(_croakSequences.size()));
    _croakSequence = _croakSequences[static_cast<std::size_t>(pick)].sequence;
    for (std::size_t i = 0; i < _notes.size(); ++i) _notes[i]->Init(_croakSequence[i]);
    ResetSequence();
    Invoke("PlayConductor", 1);
}

// Cancels its own pending call first, so a timer from an earlier croak cannot wipe out a new
// attempt.
void PondMiniGame::ResetSequence() {
    CancelInvoke("ResetSequence");
    _sequenceIndex = 0;
    _currentSequence.clear();
    UpdateNotes();
}

void PondMiniGame::UpdateNotes() {
    for (std::size_t i = 0; i < _notes.size(); ++i) {
        Note* note = _notes[i].get();
        if (!note) continue;
        // With _sequenceIndex 2, notes 0 and 1 are lit and the rest are grey.
        if (static_cast<std::int32_t>(i) < _sequenceIndex)
            note->Active();
        else
            note->Inactive();
    }
}

void PondMiniGame::PlayConductor() {
    // Stops a song still running, together with the croaks it started on this component, so that a
    // replay does not overlap it.
    StopAllCoroutines();
    // A croak cut short by the stop would leave its frog's pulse on.
    for (const auto& frog : _frogs)
        if (auto* f = frog.get()) f->ResetCroak();
    StartCoroutine(SingConductor());
}

engine::Routine PondMiniGame::SingConductor() {
    // The flag goes up before the first croak: Croaking reports back to Croak, which would
    // otherwise count the conductor's notes as the player's.
    _isConductorSinging = true;
    ResetSequence();
    for (std::size_t i = 0; i < _croakSequence.size(); ++i) {
        // Lit directly, with _sequenceIndex left at 0; the ResetSequence after the song turns the
        // whole row grey again.
        _notes[i]->Active();
        if (FrogSinger* frog = _frogs[static_cast<std::size_t>(_croakSequence[i])].get())
            StartCoroutine(frog->Croaking());
        co_await engine::WaitForSeconds(_singConductorTimer);
    }
    // Gives the last note a little longer before the row is cleared and taps count again.
    co_await engine::WaitForSeconds(0.4f);
    ResetSequence();
    _isConductorSinging = false;
}

void PondMiniGame::Croak(int index) {
    // Comes before the tests, so the conductor's croaks put off the prompt as well.
    _promtTime = 0;
    if (_isConductorSinging) return;
    // The croak came in time, so the reset set by the one before it must not fire.
    CancelInvoke("ResetSequence");
    if (_isComplete) return;
    if (_croakSequence.empty()) return;  // before the melody is chosen
    // _sequenceIndex is in range here, since a finished melody has already returned on
    // _isComplete. For the melody 0, 2, 1, taps on 0 and 2 light two notes; a tap on 0 then clears
    // both and is not taken as the start of a new attempt.
    if (index != _croakSequence[static_cast<std::size_t>(_sequenceIndex)]) {
        ResetSequence();
        return;
    }
    _currentSequence.push_back(index);
    _sequenceIndex += 1;
    UpdateNotes();
    // The player has _timer seconds for the next croak before the attempt is dropped.
    if (_sequenceIndex < static_cast<std::int32_t>(_croakSequence.size()))
        Invoke("ResetSequence", _timer);
    else
        Complete();
}

void PondMiniGame::PlaySound(engine::Asset<engine::AudioClip> clip) {
    if (auto* source = _audioSource.get()) {
        source->SetClip(std::move(clip));
        source->Play();
    }
}

// Plays the clip that is already on the source, which after a croak is that frog's clip.
void PondMiniGame::PlaySound() {
    if (auto* source = _audioSource.get()) source->Play();
}

void PondMiniGame::Complete() {
    // From here on Croak ignores taps, so the level is not completed again by them.
    _isComplete = true;
    for (const auto& object : _activateOjectsAfterComplete)
        if (auto* o = object.get()) o->SetActive(true);
    if (auto* level = _level.get()) level->CompleteLevel(true);
}

// After _promtTimer seconds without a croak the conductor wobbles until the next one. Play and
// Stop are called on every frame and rely on JellyAnimation ignoring repeats.
void PondMiniGame::Update() {
    _promtTime += engine::Time::deltaTime();
    JellyAnimation* conductor = _conductor.get();
    if (!conductor) return;
    if (_promtTime >= _promtTimer)
        conductor->Play();
    else
        conductor->Stop();
}

void PondMiniGame::Sequence::Describe(engine::TypeBuilder<Sequence>& t) {
    t.Name("Sequence");
    t.Field("sequence", &Sequence::sequence);
}

void PondMiniGame::Describe(engine::TypeBuilder<PondMiniGame>& t) {
    t.Name("PondMiniGame");
    DescribeMiniGame(t);
    t.Field("_croakSequences", &PondMiniGame::_croakSequences);
    t.Field("_timer", &PondMiniGame::_timer);
    t.Field("_conductor", &PondMiniGame::_conductor);
    t.Field("_singConductorTimer", &PondMiniGame::_singConductorTimer);
    t.Field("_promtTimer", &PondMiniGame::_promtTimer);
    t.Field("_frogs", &PondMiniGame::_frogs);
    t.Field("_notes", &PondMiniGame::_notes);
    t.Operation("PlayConductor", &PondMiniGame::PlayConductor);
    t.Operation("ResetSequence", &PondMiniGame::ResetSequence);
    // PlaySound is overloaded, and the cast selects the form without a clip.
    t.Operation("PlaySound", static_cast<void (PondMiniGame::*)()>(&PondMiniGame::PlaySound));
    t.Operation("Complete", &PondMiniGame::Complete);
    t.Check(&PondMiniGame::ContentProblems);
}

}  // namespace game

/*
 * Switches a note between grey and its lit sprite. Init has to come before Active, because it
 * chooses the lit sprite and the height without showing either state.
 */
#include "game/minigames/Note.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Looked up on first use, so Active and Inactive also work before Awake has run.
engine::Image* Note::ImageOf() {
    if (!_image) _image = GetComponent<engine::Image>();
    return _image.get();
}

void Note::Awake() {
    if (auto* image = ImageOf()) image->sprite = _greySprite;
}

void Note::Init(int index) {
    const auto i = static_cast<std::size_t>(index);
    // at() throws when the index has no entry; -1 becomes a huge size_t and throws as well.
    _activeSprite = _sprites.at(i);
    if (auto* rect = engine::RectTransform::Of(gameObject()))
        rect->SetAnchoredPosition({rect->anchoredPosition().x, _positionsY.at(i)});
}

void Note::Active() {
    if (auto* image = ImageOf()) image->sprite = _activeSprite;
}

void Note::Inactive() {
    if (auto* image = ImageOf()) image->sprite = _greySprite;
}

void Note::Describe(engine::TypeBuilder<Note>& t) {
    t.Name("Note");
    t.Field("_greySprite", &Note::_greySprite);
    t.Field("_sprites", &Note::_sprites);
    t.Field("_positionsY", &Note::_positionsY);
    t.Operation("Init", &Note::Init);
    t.Operation("Active", &Note::Active);
    t.Operation("Inactive", &Note::Inactive);
}

}  // namespace game

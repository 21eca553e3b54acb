#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RunContext.h"
#include "game/app/GameLanguage.h"
#include "game/app/VoicedSource.h"

namespace game {

// The guide standing in the menu: on the first menu of a run it greets the child after 3.5 s,
// on later visits it just idles, and it greets again in the new language whenever the language
// changes while the menu is up.
class PomsyController : public engine::Component {
public:
    using Clip = engine::Asset<engine::AudioClip>;

    engine::Ref<engine::Animator> animator;
    Clip hello;  // Russian
    Clip helloEng;
    Clip helloSpanish;
    Clip helloItalian;
    // The C of this name is the Cyrillic Es (U+0421): content files must spell it so too.
    Clip helloСhina;
    Clip helloGermany;

    engine::Ref<engine::AudioSource> source;
    engine::Coroutine helloCoroutine;

    // True until the menu has been shown once in this run.
    static engine::PerRun<bool> firstWindow;

    // Also the language-change handler.
    void StartHelloPomsy();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<PomsyController>& t);

private:
    engine::Routine Begin();
    engine::Routine Hello();
    const Clip& HelloFor(GameLanguage language) const;

    VoicedSource voice_;
    bool subscribed_ = false;
};

}  // namespace game

#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Shows the text of `key` in the current language on the Text of its object, and follows
// language changes while it lives.
class LocalizedText : public engine::Component {
public:
    std::string key;

    void Awake() override;
    void OnDestroy() override;
    void Refresh();

    static void Describe(engine::TypeBuilder<LocalizedText>& t);

private:
    bool subscribed_ = false;
};

}  // namespace game

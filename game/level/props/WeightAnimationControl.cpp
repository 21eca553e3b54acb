/*
 * Sets animator layer weights from a text such as "1,0.5|2,1", which gives layer 1 half weight and
 * layer 2 full weight. SetWeight cuts the text at the bars and each piece at its comma, and Number
 * turns both halves into values or rejects them. Pieces are applied as they are read, so an error
 * keeps what came before it.
 */
#include "game/level/props/WeightAnimationControl.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Portability.h"

namespace game {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

template <class T>
std::optional<T> Number(std::string_view text) {
    text = Trimmed(text);
    // FromChars follows std::from_chars, which takes a minus sign but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [end, ec] = engine::compat::FromChars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "2x" is refused and not read as 2.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void WeightAnimationControl::Start() { _animator = GetComponent<engine::Animator>(); }

void WeightAnimationControl::SetWeight(std::string data) {
    engine::Animator* animator = _animator.get();
    // An event may call this before Start has filled _animator.
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Error(DebugName() + ": needs an animator on its object");
        return;
    }
    std::string_view rest = data;
    for (int number = 1;; ++number) {
        const std::size_t bar = rest.find('|');
        // Without a bar, find gives npos and substr takes all that is left. A bar at the very end
        // leaves an empty last piece, which is reported as an error.
        const std::string_view piece = rest.substr(0, bar);
        const std::size_t comma = piece.find(',');
        std::optional<std::int32_t> layer;
        std::optional<float> weight;
        // Only the first comma splits, so "1,2,3" gives the weight text "2,3" and is refused.
        if (comma != std::string_view::npos) {
            layer = Number<std::int32_t>(piece.substr(0, comma));
            weight = Number<float>(piece.substr(comma + 1));
        }
        // In "1,0.5|x|2,1" layer 1 is set, piece 2 is logged and layer 2 keeps its weight.
        if (!layer || !weight) {
            engine::Log::Error(DebugName() + ": SetWeight(\"" + data + "\"): piece " +
                               std::to_string(number) + " \"" + std::string(piece) +
                               "\" is not \"layer,weight\"; the rest is not applied");
            return;
        }
        animator->SetLayerWeight(*layer, *weight);
        if (bar == std::string_view::npos) return;
        rest.remove_prefix(bar + 1);
    }
}

void WeightAnimationControl::Describe(engine::TypeBuilder<WeightAnimationControl>& t) {
    t.Name("WeightAnimationControl");
    t.Operation("SetWeight", &WeightAnimationControl::SetWeight);
}

}  // namespace game

// Frame cost of animators: a level holds a few dozen to a few hundred of them (props, icons,
// figures). Each here plays a two-layer controller with three curves per clip and one event
// per loop, the way the props and panel icons do.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Listener : public Component {
public:
    int heard = 0;
    void Ping() { ++heard; }
    static void Describe(TypeBuilder<Listener>& t) {
        t.Name("BenchListener");
        t.Operation("Ping", &Listener::Ping);
    }
};

Asset<AnimatorController> MakeController() {
    auto clip = [](const char* name, float length) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->length = length;
        c->loop = true;
        c->AddCurve("", AnimatedProperty::PositionX, AnimationCurve::EaseInOut(0, 0, length, 5));
        c->AddCurve("", AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, length, 1.2f));
        c->AddCurve("Child", AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, length, 30));
        c->AddEvent(length / 2, "Ping");
        return c;
    };
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Show", AnimatorParameterType::Trigger);
    auto& base = controller->AddLayer("Base");
    AnimatorTransition show;
    show.to = "Show";
    show.conditions.push_back({ConditionMode::If, "Show", 0});
    base.AddState("Idle", clip("Idle", 1.5f)).transitions.push_back(show);
    AnimatorTransition back;
    back.to = "Idle";
    back.hasExitTime = true;
    back.exitTime = 1;
    base.AddState("Show", clip("ShowClip", 0.75f)).transitions.push_back(back);
    controller->AddLayer("Fly", 0.5f).AddState("Fly", clip("Fly", 2));
    return controller;
}

void BM_AnimatorFrame(benchmark::State& state) {
    World world;
    const Asset<AnimatorController> controller = MakeController();
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* object = world.CreateObject("Prop");
        world.CreateObject("Child", object);
        object->AddComponent<Listener>();
        auto* animator = object->AddComponent<Animator>();
        animator->controller = controller;
        animators.push_back(animator);
    }
    world.Frame(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        // Now and then a prop is tapped.
        if (++frame % 30 == 0) animators[frame % animators.size()]->SetTrigger("Show");
        world.Frame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(50)->Arg(500);

}  // namespace

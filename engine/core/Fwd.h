#pragma once

// Names of engine/core's types, for headers that only pass them by pointer or reference.

#include <memory>

namespace engine {

class BoundEvent;
class Component;
class EngineSystem;
class GameObject;
class Log;
class MulticastEvent;
class Object;
class PerRunEvent;
class Random;
class Routine;
class RunContext;
class Scene;
class Scheduler;
class Time;
class Transform;
class TypeRegistry;
class Wait;
class World;
struct Color;
struct Coroutine;
struct EnumInfo;
struct FieldInfo;
struct FieldType;
struct ObjectId;
struct Operation;
struct SceneEntry;
struct TimeState;
struct TypeInfo;
struct Vec2;
struct Vec3;
template <class T>
class PerRun;
template <class T>
class PerRunRef;
template <class T>
class Ref;
template <class T>
class TypeBuilder;
template <class E>
struct EnumNames;
template <class T>
using Asset = std::shared_ptr<const T>;

}  // namespace engine

#pragma once

// Names of engine/ui's types, for headers that only pass them by pointer or reference.

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Screen;
class Selectable;
class Slider;
class TapReceiver;
class Text;
class UiSystem;
struct PointerEvent;
struct Rect;
struct Sprite;

}  // namespace engine

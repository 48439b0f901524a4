#pragma once
// Ready-made controls built in code (tools, tests, screens made without a template): each is a
// small tree of UI objects wired the way the control expects. Sizes are canvas units; every
// element is centred in its parent, so place it with its rect transform afterwards.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Button;
class Dropdown;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
class Transform;

namespace ui {

struct Style {
  float fontSize = 28;
  Color text{0.1f, 0.1f, 0.12f, 1};
  Color control{0.92f, 0.92f, 0.95f, 1};
  Color accent{0.2f, 0.55f, 0.95f, 1};
  Color list{1, 1, 1, 1};
  float outlineWidth = 0;  // the labels' dark rim (Text::outlineWidth)
};
const Style& DefaultStyle();

// A root canvas covering the screen, scaled from `reference` (match 0: by width).
RectTransform* CreateCanvas(const std::string& name, Vec2 reference = {540, 960}, int sortingOrder = 0);
Image* CreateImage(const std::string& name, Transform* parent, Vec2 size, Color color = Color::White());
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vec2 size,
                 const Style& style = DefaultStyle());
// A button: background image and a centred label (the button's first child).
Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, Vec2 size = {240, 64},
                     const Style& style = DefaultStyle());
// A toggle: a box with a check mark, and a label to its right.
Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label, Vec2 size = {240, 48},
                     const Style& style = DefaultStyle());
// A vertical scroll view: the returned component's viewport (clipped) and its content (anchored
// at the top, as tall as the viewport until something grows it).
ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vec2 size, const Style& style = DefaultStyle());
// A drop-down with a caption, a list panel under it holding a scroll view, and a row template
// (background, check mark toggle, label), one row per option.
Dropdown* CreateDropdown(const std::string& name, Transform* parent, const std::vector<std::string>& options,
                         Vec2 size = {280, 56}, float listHeight = 200, const Style& style = DefaultStyle());

}  // namespace ui
}  // namespace engine

/*
 * Builds each control as a tree of UI objects, parents before children, then adds the components
 * and sets the references between them. The control component goes on the same object as its
 * outermost image, while labels and check marks take no raycasts, so presses land on the control's
 * own images. Element, Stretch and Label hold the placement and text set-up the builders share;
 * colours, font size and outline come from the Style passed in.
 */
#include "engine/ui/UIBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

namespace {
RectTransform* Element(const std::string& name, Transform* parent, Vec2 size) {
  RectTransform* rt = CreateUIObject(name, parent);
  rt->SetSizeDelta(size);
  return rt;
}
// Stretches rt over its parent, inset by the given margins.
void Stretch(RectTransform* rt, float left, float bottom, float right, float top) {
  // With the anchors on the parent's corners, the size delta is added to the parent's size, so
  // margins go in as negatives; the pivot is central, so the shift is half the difference of
  // opposite margins. A left margin of 50.4 in a parent 240 wide gives a width of 189.6 moved
  // right by 25.2. All four properties are set, so a second call fully replaces the first.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({-(left + right), -(bottom + top)});
  rt->SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}
// Starts with no margins; builders that need some call Stretch again on the result.
Text* Label(const std::string& name, Transform* parent, const std::string& text, const Style& style, TextAnchor align) {
  RectTransform* rt = CreateUIObject(name, parent);
  Stretch(rt, 0, 0, 0, 0);
  auto* t = rt->sceneObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = style.fontSize;
  t->color = style.text;
  t->outlineWidth = style.outlineWidth;
  t->alignment = align;
  t->raycastTarget = false;
  return t;
}
}  // namespace

const Style& DefaultStyle() {
  // Created on the first call and kept until the program ends, so default arguments can refer to
  // it.
  static const Style s;
  return s;
}

RectTransform* CreateCanvas(const std::string& name, Vec2 reference, int sortingOrder) {
  RectTransform* rt = CreateUIObject(name);
  auto* c = rt->sceneObject()->AddComponent<Canvas>();
  c->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  c->referenceResolution = reference;
  // At 0 only the width counts: a screen 1080 pixels wide with a reference of 540 scales by 2,
  // whatever its height.
  c->matchWidthOrHeight = 0;
  c->sortingOrder = sortingOrder;
  // Laid out at once instead of waiting for the next input phase.
  c->UpdateLayout();
  return rt;
}

Image* CreateImage(const std::string& name, Transform* parent, Vec2 size, Color color) {
  auto* img = Element(name, parent, size)->sceneObject()->AddComponent<Image>();
  img->color = color;
  return img;
}

// Wrapping and truncation stay at Text's defaults, so lines that do not fit the height in `size`
// are left out.
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vec2 size, const Style& style) {
  RectTransform* rt = Element(name, parent, size);
  auto* t = rt->sceneObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = style.fontSize;
  t->color = style.text;
  t->outlineWidth = style.outlineWidth;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, Vec2 size, const Style& style) {
  Image* bg = CreateImage(name, parent, size, style.control);
  auto* b = bg->sceneObject()->AddComponent<Button>();
  b->targetGraphic = bg;
  Label("Label", bg->transform(), label, style, TextAnchor::MiddleCenter);
  return b;
}

Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label, Vec2 size, const Style& style) {
  Image* row = CreateImage(name, parent, size, Color::Clear());  // the whole row takes the tap
  float box = size.y * 0.8f;
  Image* bg = CreateImage("Box", row->transform(), {box, box}, style.control);
  RectTransform* brt = bg->rectTransform();
  // Anchor and pivot both sit at the left middle, so position 0 puts the box flush with the row's
  // left edge.
  brt->SetAnchors({0, 0.5f}, {0, 0.5f});
  brt->SetPivot({0, 0.5f});
  brt->SetAnchoredPosition({0, 0});
  Image* mark = CreateImage("Checkmark", bg->transform(), {box * 0.6f, box * 0.6f}, style.accent);
  mark->raycastTarget = false;
  Text* t = Label("Label", row->transform(), label, style, TextAnchor::MiddleLeft);
  // The label starts 12 units after the box: a row 48 high has a box of 38.4, so the left margin
  // is 50.4.
  Stretch(t->rectTransform(), box + 12, 0, 0, 0);
  auto* toggle = row->sceneObject()->AddComponent<Toggle>();
  // The row's own image is clear and tints multiply, so without this the pressed tint would fall
  // on the row and not be seen.
  toggle->targetGraphic = bg;
  toggle->graphic = mark;
  return toggle;
}

ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vec2 size, const Style& style) {
  Image* bg = CreateImage(name, parent, size, style.list);
  auto* scroll = bg->sceneObject()->AddComponent<ScrollRect>();
  RectTransform* viewport = CreateUIObject("Viewport", bg->transform());
  Stretch(viewport, 0, 0, 0, 0);
  viewport->sceneObject()->AddComponent<RectClipper>();
  RectTransform* content = CreateUIObject("Content", viewport);
  // Anchored and pivoted at the top edge, the content grows downwards when its height is raised; a
  // width delta of 0 keeps it as wide as the viewport.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, size.y});
  content->SetAnchoredPosition({0, 0});
  scroll->viewport = viewport;
  scroll->content = content;
  return scroll;
}

Dropdown* CreateDropdown(const std::string& name, Transform* parent, const std::vector<std::string>& options, Vec2 size,
                         float listHeight, const Style& style) {
  Image* bg = CreateImage(name, parent, size, style.control);
  auto* dd = bg->sceneObject()->AddComponent<Dropdown>();
  dd->targetGraphic = bg;
  Text* caption = Label("Label", bg->transform(), "", style, TextAnchor::MiddleLeft);
  Stretch(caption->rectTransform(), 16, 0, 16, 0);

  float rowH = size.y * 0.85f;
  Image* panel = CreateImage("Template", bg->transform(), {0, listHeight}, style.list);
  RectTransform* prt = panel->rectTransform();
  // Hangs the list from the control's bottom edge, its top 4 units below it and as wide as the
  // control.
  prt->SetAnchors({0, 0}, {1, 0});
  prt->SetPivot({0.5f, 1});
  prt->SetSizeDelta({0, listHeight});
  prt->SetAnchoredPosition({0, -4});
  auto* scroll = panel->sceneObject()->AddComponent<ScrollRect>();
  RectTransform* viewport = CreateUIObject("Viewport", prt);
  Stretch(viewport, 4, 4, 4, 4);
  viewport->sceneObject()->AddComponent<RectClipper>();
  RectTransform* content = CreateUIObject("Content", viewport);
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, rowH});
  content->SetAnchoredPosition({0, 0});
  scroll->viewport = viewport;
  scroll->content = content;

  Image* item = CreateImage("Item", content, {0, rowH}, style.list);
  RectTransform* irt = item->rectTransform();
  irt->SetAnchors({0, 1}, {1, 1});
  irt->SetPivot({0.5f, 1});
  irt->SetSizeDelta({0, rowH});
  irt->SetAnchoredPosition({0, 0});
  float markSize = rowH * 0.4f;
  Image* mark = CreateImage("Checkmark", irt, {markSize, markSize}, style.accent);
  mark->raycastTarget = false;
  RectTransform* mrt = mark->rectTransform();
  mrt->SetAnchors({0, 0.5f}, {0, 0.5f});
  mrt->SetPivot({0, 0.5f});
  mrt->SetAnchoredPosition({12, 0});
  Text* itemLabel = Label("Label", irt, "Option", style, TextAnchor::MiddleLeft);
  // Clears the mark, which starts at 12, plus a gap of 12: a control 56 high has rows of 47.6 and
  // a mark of 19.04, so the text starts at 43.04.
  Stretch(itemLabel->rectTransform(), 24 + markSize, 0, 8, 0);
  auto* rowToggle = item->sceneObject()->AddComponent<Toggle>();
  rowToggle->targetGraphic = item;
  rowToggle->graphic = mark;

  // The references are set before the options are added and the shown value refreshed, so both
  // calls work on a fully wired control.
  dd->listTemplate = prt;
  dd->itemTemplate = irt;
  dd->itemText = itemLabel;
  dd->captionText = caption;
  dd->AddOptions(options);
  dd->RefreshShownValue();
  // The panel is only the pattern for the list; left active, it would show as an open list under
  // the control.
  panel->sceneObject()->SetActive(false);
  return dd;
}

}  // namespace engine::ui

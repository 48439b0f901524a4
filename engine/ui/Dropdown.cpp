/*
 * Opens a list of options cloned from a row template and reports the choice. Show builds the rows,
 * lifts the list onto the root canvas above a full-size blocker and starts the animation that
 * OnFrame advances. A row tap goes through OnItemClicked to Select, which stores the value, starts
 * closing and then notifies; a blocker tap only closes. Closing ends in FinishClose, which
 * destroys the rows and has PutBack restore the placement Lift recorded. progress_ runs from 0 to
 * 1 both when opening and when closing, and closing_ tells which.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

SMK_REGISTER(DropdownOption, "Engine.UI.DropdownOption") {
  SMK_FIELD(text);
  SMK_FIELD(image);
}

SMK_REGISTER(Dropdown, "Engine.UI.Dropdown") {
  // The registered name is a C++ keyword, so the member cannot share it and the name is spelled
  // out.
  r.Field<&Dropdown::listTemplate>("template");
  SMK_FIELD(itemTemplate);
  SMK_FIELD(itemText);
  SMK_FIELD(captionText);
  SMK_FIELD(defaultText);
  SMK_FIELD(options);
  SMK_FIELD(value);
  SMK_FIELD(animationDuration);
  SMK_FIELD(onValueChanged);
  SMK_METHOD(Show);
  SMK_METHOD(Hide);
  SMK_METHOD(SelectOption);
  SMK_METHOD(ShowDefaultText);
  SMK_METHOD(RefreshShownValue);
}

SMK_REGISTER(DropdownItem, "Engine.UI.DropdownItem") {
  SMK_FIELD(dropdown);
  SMK_FIELD(index);
}

SMK_REGISTER(DropdownBlocker, "Engine.UI.DropdownBlocker") { SMK_FIELD(dropdown); }

namespace {
// Child indices leading from `root` down to `target`; false when target is not below root.
bool PathFrom(const SceneObject* root, const SceneObject* target, std::vector<size_t>& path) {
  path.clear();
  // Indices are gathered from the target upwards and then reversed: child 0 of child 2 is
  // collected as 0, 2 and returned as 2, 0. A target equal to root gives true with an empty path.
  for (const SceneObject* o = target; o; o = o->parent()) {
    if (o == root) {
      std::reverse(path.begin(), path.end());
      return true;
    }
    const SceneObject* p = o->parent();
    if (!p) break;
    for (size_t i = 0; i < p->childCount(); ++i)
      if (p->child(i) == o) {
        path.push_back(i);
        break;
      }
  }
  return false;
}

// Replays a path from PathFrom on a copy of the same hierarchy, which finds the copy's counterpart
// of the template's label. Null when an index does not exist there.
SceneObject* Follow(SceneObject* root, const std::vector<size_t>& path) {
  SceneObject* o = root;
  for (size_t i : path) {
    if (!o || i >= o->childCount()) return nullptr;
    o = o->child(i);
  }
  return o;
}

CanvasGroup* GroupOf(SceneObject* o) {
  CanvasGroup* g = o->GetComponent<CanvasGroup>();
  return g ? g : o->AddComponent<CanvasGroup>();
}
}  // namespace

// ------------------------------------------------------------------ options and caption

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) {
    DropdownOption o;
    o.text = t;
    options.push_back(o);
  }
}

void Dropdown::ClearOptions() { options.clear(); }

void Dropdown::ShowText(const std::string& t) {
  if (Text* c = captionText.get()) c->text = t;
}

void Dropdown::ShowDefaultText() { ShowText(defaultText); }

void Dropdown::ShowOption(int id) {
  if (id >= 0 && id < static_cast<int>(options.size()))
    ShowText(options[id].text);
  else
    ShowDefaultText();
}

void Dropdown::RefreshShownValue() {
  if (value >= 0 && value < static_cast<int>(options.size()))
    ShowOption(value);
  else
    ShowDefaultText();
}

bool Dropdown::Select(int id) {
  int n = static_cast<int>(options.size());
  if (id < 0 || id >= n) {
    Log::Warning("Dropdown: there is no option " + std::to_string(id) + " (" + std::to_string(n) + " options)", this);
    return false;
  }
  if (animating_ && progress_ < 0.99f) return false;  // the list is still moving
  // Value, caption, marks and closing are all settled before the listener runs, so it sees the new
  // state. Picking the current option again still notifies.
  value = id;
  ShowOption(id);
  MarkRows();
  Hide();
  // The listener may destroy this drop-down, so no member may be touched after this call.
  onValueChanged.Invoke(id);
  return true;
}

void Dropdown::SetValueWithoutNotify(int id) {
  // Unlike Select, a bad index is ignored without a warning, and an open list stays open.
  if (id < 0 || id >= static_cast<int>(options.size())) return;
  value = id;
  ShowOption(id);
  MarkRows();
}

void Dropdown::OnItemClicked(int id) {
  Ref<Dropdown> self(this);  // the change listener may remove the drop-down
  Select(id);
  // Also covers a tap that Select refused: value is unchanged and the marks go back to it.
  if (self) MarkRows();  // a row's own toggle may have flipped with the tap
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  // A list that is still closing counts as closed, so a tap reopens it.
  if (expanded_ && !closing_)
    Hide();
  else
    Show();
}

void Dropdown::OnFirstFrame() { RefreshShownValue(); }

// ------------------------------------------------------------------ rows

RectTransform* Dropdown::ResolveItemTemplate() const {
  // Tried in order: the assigned template, the nearest object with a Toggle from the label
  // upwards, then the label's parent.
  if (RectTransform* t = itemTemplate.get()) return t;
  Text* label = itemText.get();
  if (!label) return nullptr;
  SceneObject* o = label->sceneObject();
  for (SceneObject* p = o; p; p = p->parent())
    if (p->GetComponent<Toggle>()) return GetRectTransform(p);
  return o->parent() ? GetRectTransform(o->parent()) : nullptr;
}

void Dropdown::DestroyRows() {
  for (auto& r : rows_)
    if (SceneObject* o = r.get()) {
      // Destruction comes later, so the row is hidden now and cannot show beside newly built ones.
      o->SetActive(false);
      World::Get().Destroy(o);  // not at once: a row's own tap may be what closes the list
    }
  rows_.clear();
}

void Dropdown::BuildRows() {
  DestroyRows();
  RectTransform* item = ResolveItemTemplate();
  if (!item) {
    if (!options.empty()) Log::Warning("Dropdown: no item template, the list opens without rows", this);
    return;
  }
  SceneObject* itemObj = item->sceneObject();
  Transform* parent = item->parent();
  std::vector<size_t> textPath;
  bool hasText = itemText && PathFrom(itemObj, itemText->sceneObject(), textPath);
  // The position and size read below must be current, so layout runs first, while the template is
  // still active.
  item->ForceLayout();
  Vec2 ap0 = item->anchoredPosition();
  float h = item->rect().height;
  float itemTop = item->localPosition().y + item->rect().y + h;
  itemObj->SetActive(false);  // the template row itself never shows

  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject* copy = Instantiate(itemObj, parent, false);
    copy->SetName("Item " + std::to_string(i) + ": " + options[i].text);
    // Rows stack downwards by the template's height: with ap0.y = -20 and h = 40 they sit at -20,
    // -60, -100.
    if (RectTransform* crt = GetRectTransform(copy)) crt->SetAnchoredPosition({ap0.x, ap0.y - h * i});
    if (hasText)
      if (SceneObject* t = Follow(copy, textPath))
        if (Text* label = t->GetComponent<Text>()) label->text = options[i].text;
    auto* di = copy->AddComponent<DropdownItem>();
    di->dropdown = this;
    di->index = static_cast<int>(i);
    copy->SetActive(true);
    rows_.emplace_back(copy);
  }
  // Let the rows' parent (a scroll view's content) grow to hold them, keeping the margin the
  // template row has above it below the last row too.
  RectTransform* prt = AsRect(parent);
  // Only a parent with no vertical stretch is resized. With a margin of 5 and three rows of 40 it
  // becomes 2 * 5 + 120 = 130 high.
  if (prt && prt->anchorMin().y == prt->anchorMax().y && !options.empty()) {
    Rect pr = prt->rect();
    float margin = std::max(0.0f, pr.y + pr.height - itemTop);
    prt->SetSizeWithCurrentAnchors(1, margin * 2 + h * options.size());
  }
}

void Dropdown::MarkRows() {
  for (auto& r : rows_) {
    SceneObject* o = r.get();
    if (!o) continue;
    auto* di = o->GetComponent<DropdownItem>();
    if (Toggle* t = o->GetComponentInChildren<Toggle>(true)) {
      // Set without notifying, so that marking rows does not run the toggles' own listeners.
      t->SetIsOnWithoutNotify(di && di->index == value);
      t->RefreshTint();
    }
  }
}

// ------------------------------------------------------------------ open and close

void Dropdown::Lift() {
  RectTransform* list = listTemplate.get();
  home_ = Placement{};
  if (!list) return;
  // The whole placement is recorded before anything moves, since the reparenting and new anchors
  // below overwrite it.
  home_.parent = list->parent();
  home_.sibling = list->GetSiblingIndex();
  home_.anchorMin = list->anchorMin();
  home_.anchorMax = list->anchorMax();
  home_.pivot = list->pivot();
  home_.anchoredPosition = list->anchoredPosition();
  home_.sizeDelta = list->sizeDelta();
  home_.localScale = list->localScale();
  home_.localRotation = list->localRotation();

  Canvas* c = Canvas::Find(sceneObject());
  Canvas* root = c ? c->rootCanvas() : nullptr;
  RectTransform* top = root ? root->rectTransform() : nullptr;
  // Without a root canvas to lift to, the list opens where it is, with no blocker. lifted is set
  // only after a real move, and PutBack restores nothing without it.
  if (!top || list == top) return;

  RectTransform* b = CreateUIObject("Dropdown Blocker", top);
  b->SetAnchors({0, 0}, {1, 1});
  b->SetSizeDelta({0, 0});
  b->SetAnchoredPosition({0, 0});
  auto* img = b->sceneObject()->AddComponent<Image>();
  img->color = Color::Clear();
  b->sceneObject()->AddComponent<DropdownBlocker>()->dropdown = this;
  blocker_ = b->sceneObject();

  // Position and size are read before the reparenting. The anchors then become a single point,
  // where sizeDelta is the full size, so a stretched list keeps its width and height on the new
  // parent.
  Vec3 at = list->position();
  Rect r = list->rect();
  list->SetParent(top, true);
  // Places the list after the blocker created above, so the list's rows take taps first.
  list->SetAsLastSibling();
  list->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  list->SetSizeDelta({r.width, r.height});
  list->SetPosition(at);
  list->ForceLayout();
  home_.lifted = true;
}

void Dropdown::PutBack() {
  if (SceneObject* b = blocker_.get()) {
    b->SetActive(false);
    World::Get().Destroy(b);
  }
  blocker_ = nullptr;
  if (!home_.lifted) return;
  // Cleared first, so a second call does not move the list again.
  home_.lifted = false;
  RectTransform* list = listTemplate.get();
  if (!list) return;
  Transform* p = home_.parent.get();
  if (!p) {
    World::Get().Destroy(list->sceneObject());  // its home is gone; don't leave it on the canvas
    return;
  }
  list->SetParent(p, false);
  list->SetLocalScale(home_.localScale);
  list->SetLocalRotation(home_.localRotation);
  list->SetPivot(home_.pivot);
  list->SetLayoutValues(home_.anchorMin, home_.anchorMax, home_.sizeDelta, home_.anchoredPosition);
  list->LayoutSubtree();
  // The index only has meaning among the original siblings, so it is set after the list is back
  // under its parent.
  list->SetSiblingIndex(home_.sibling);
}

void Dropdown::Show() {
  RectTransform* list = listTemplate.get();
  if (!list) {
    Log::Warning("Dropdown: no list template to show", this);
    return;
  }
  if (expanded_ && !closing_) return;
  if (expanded_ && closing_) {  // reopen from where the closing got to
    closing_ = false;
    // Mirrors the progress so the list does not jump: 0.3 into closing it shows 0.7, and opening
    // resumes at 0.7.
    progress_ = animating_ ? 1 - progress_ : 1;
    animating_ = animationDuration > 0 && progress_ < 1;
    ApplyAnimation();
    return;
  }
  list->sceneObject()->SetActive(true);
  BuildRows();
  MarkRows();
  Lift();
  // Read after Lift, because changing parents while keeping the world placement can change the
  // local scale. home_ holds the scale from before the move.
  openScale_ = list->localScale();
  expanded_ = true;
  closing_ = false;
  animating_ = animationDuration > 0;
  progress_ = animating_ ? 0 : 1;
  ApplyAnimation();
}

void Dropdown::Hide() {
  if (!expanded_ || closing_) return;
  if (animationDuration <= 0) {
    FinishClose();
    return;
  }
  closing_ = true;
  // The same mirroring as in Show: closing at 0.4 of the opening starts at 0.6, which still shows
  // 0.4. A fully open list starts at 0.
  progress_ = animating_ ? 1 - progress_ : 0;
  animating_ = true;
  ApplyAnimation();
}

void Dropdown::ApplyAnimation() {
  RectTransform* list = listTemplate.get();
  if (!list || !expanded_) return;
  float shown = closing_ ? 1 - progress_ : progress_;
  GroupOf(list->sceneObject())->alpha = shown;
  // Only the height is animated, and the 0.01 floor keeps the factor off zero.
  list->SetLocalScale({openScale_.x, openScale_.y * std::max(shown, 0.01f), openScale_.z});
}

void Dropdown::FinishClose() {
  RectTransform* list = listTemplate.get();
  animating_ = false;
  closing_ = false;
  expanded_ = false;
  progress_ = 1;
  // Rows go before PutBack, which may destroy the list itself when its original parent no longer
  // exists.
  DestroyRows();
  if (list) {
    GroupOf(list->sceneObject())->alpha = 1;
    // Undoes the animation's squash for a list that was never lifted; for a lifted one PutBack
    // then sets the original scale.
    list->SetLocalScale(openScale_);
    list->sceneObject()->SetActive(false);
  }
  PutBack();
}

void Dropdown::OnFrame() {
  if (!animating_) return;
  // The duration may be set to zero during an animation; the floor avoids dividing by it and ends
  // the animation on the next frame that has any elapsed time.
  float d = std::max(animationDuration, 1e-4f);
  // Unscaled time keeps the list moving when the time scale is zero. At a duration of 0.2 a frame
  // of 0.05 adds 0.25.
  progress_ = std::min(1.0f, progress_ + Time::unscaledDeltaTime / d);
  if (progress_ >= 1) animating_ = false;
  ApplyAnimation();
  if (!animating_ && closing_) FinishClose();
}

void Dropdown::OnDisabled() {
  Selectable::OnDisabled();
  // Closes at once without animating, as the remaining steps would depend on further OnFrame
  // calls.
  if (expanded_) FinishClose();  // never leave a lifted list behind
}

// ------------------------------------------------------------------ rows and blocker

void DropdownItem::OnPointerClick(const PointerEventData&) {
  if (Dropdown* d = dropdown.get()) d->OnItemClicked(index);
}

void DropdownBlocker::OnPointerClick(const PointerEventData&) {
  // Closes without touching value, so no change is reported.
  if (Dropdown* d = dropdown.get()) d->Hide();
}

}  // namespace engine

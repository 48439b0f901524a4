#pragma once
// A drop-down list: a caption showing the chosen option, and a list of option rows that opens
// over everything else on its canvas.
//
// `listTemplate` is the list panel (kept inactive while closed); `itemTemplate` is one row
// inside it, with `itemText` its label. Opening copies the row once per option (rows stack
// downwards from the template row; the row's parent grows to fit when its height is not
// stretched), marks the chosen row (a Toggle on the row shows it), lifts the panel to the top
// of the root canvas with an invisible blocker under it, and plays the open animation: the
// panel fades in and unrolls from its pivot over animationDuration seconds of real time.
// A tap outside the panel closes it. Closing plays the animation backwards and puts the panel
// back where it was.
//
// Choosing an option (Select, and a tap on a row) is ignored while the open or close
// animation is below 99 % done; otherwise it sets `value`, shows the option in the caption,
// marks only that row, closes the list and reports the index to onValueChanged.
// Subclasses may override ShowOption (what the caption shows) and OnItemClicked (what a tap
// adds, such as a sound); a subclass that overrides OnFrame must call Dropdown::OnFrame.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class RectTransform;
class Text;
class Texture;

struct DropdownOption {
  SMK_RECORD(DropdownOption)
  std::string text;
  Ref<Texture> image;
};

class Dropdown : public Selectable, public IPointerClickHandler {
  SMK_CLASS(Dropdown, Selectable)
 public:
  Ref<RectTransform> listTemplate;
  Ref<RectTransform> itemTemplate;
  Ref<Text> itemText;
  Ref<Text> captionText;
  std::string defaultText;
  std::vector<DropdownOption> options;
  int value = 0;
  float animationDuration = 0.2f;
  IntCallbackList onValueChanged;

  void Show();
  void Hide();
  bool IsExpanded() const { return expanded_; }
  bool IsAnimating() const { return animating_; }
  // Progress of the open or close animation under way, 0..1; 1 when none runs.
  float AnimationProgress() const { return animating_ ? progress_ : 1.0f; }

  // The guarded choice described above; false when it was ignored or `id` is not an option.
  bool Select(int id);
  void SelectOption(int id) { Select(id); }  // bindable form
  void SetValueWithoutNotify(int id);
  // Caption: the option's text (ShowOption), any text, or defaultText.
  virtual void ShowOption(int id);
  void ShowText(const std::string& text);
  void ShowDefaultText();
  void RefreshShownValue();
  // A tap on the row of option `id`.
  virtual void OnItemClicked(int id);

  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // The row copies while open (empty when closed).
  const std::vector<Ref<SceneObject>>& rows() const { return rows_; }

  void OnPointerClick(const PointerEventData& e) override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  RectTransform* ResolveItemTemplate() const;
  void BuildRows();
  void DestroyRows();
  void MarkRows();
  void Lift();
  void PutBack();
  void ApplyAnimation();
  void FinishClose();

  std::vector<Ref<SceneObject>> rows_;
  bool expanded_ = false;   // the list is shown (opening, open or closing)
  bool animating_ = false;
  bool closing_ = false;
  float progress_ = 1;

  // Where the list panel lives while closed.
  struct Placement {
    Ref<Transform> parent;
    int sibling = 0;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec3 localScale{1, 1, 1};
    Quat localRotation;
    bool lifted = false;
  } home_;
  Vec3 openScale_{1, 1, 1};
  Ref<SceneObject> blocker_;
};

// On each row copy: a tap chooses its option.
class DropdownItem : public Behaviour, public IPointerClickHandler {
  SMK_CLASS(DropdownItem, Behaviour)
 public:
  Ref<Dropdown> dropdown;
  int index = 0;
  void OnPointerClick(const PointerEventData& e) override;
};

// Under an open list: a tap anywhere else closes it.
class DropdownBlocker : public Behaviour, public IPointerClickHandler {
  SMK_CLASS(DropdownBlocker, Behaviour)
 public:
  Ref<Dropdown> dropdown;
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine

#include "characters/NameLabelPanel.h"

#include "characters/NameDropDown.h"
#include "characters/TitleSelection.h"
#include "engine/core/Clone.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilders.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using namespace engine;

namespace {

// The engine's drop-down layout, with the name list's behaviour in place of the plain one.
NameDropDown* NameList(Transform* parent, const std::vector<std::string>& names, const std::string& defaultText,
                       Vec2 size, float listHeight, const ui::Style& style) {
  Dropdown* plain = ui::CreateDropdown("NameDropDown", parent, names, size, listHeight, style);
  SceneObject* o = plain->sceneObject();
  auto* d = o->AddComponent<NameDropDown>();
  d->targetGraphic = plain->targetGraphic;
  d->listTemplate = plain->listTemplate;
  d->itemTemplate = plain->itemTemplate;
  d->itemText = plain->itemText;
  d->captionText = plain->captionText;
  d->options = plain->options;
  d->defaultText = defaultText;
  DestroyImmediate(plain);
  return d;
}

}  // namespace

void NameLabelPanel::OnCreated() {
  Transform* root = transform();
  ui::Style onPanel = ui::DefaultStyle();
  onPanel.fontSize = fontSize;
  onPanel.text = Color::White();
  onPanel.outlineWidth = outlineWidth;
  onPanel.accent = {0.24f, 0.70f, 0.44f, 1};
  ui::Style list = ui::DefaultStyle();
  list.fontSize = fontSize;
  list.accent = onPanel.accent;

  Text* heading = ui::CreateText("Caption", root, caption, {800, 80}, onPanel);
  heading->rectTransform()->SetAnchoredPosition({0, 110});

  // The toggles subscribe when the title row first runs: build the row inactive, wire it, then wake it.
  Image* row = ui::CreateImage("Titles", root, {800, 90}, Color::Clear());
  row->rectTransform()->SetAnchoredPosition({0, 20});
  SceneObject* rowObject = row->sceneObject();
  rowObject->SetActive(false);
  // One title is always on: a tap on the title already chosen leaves it on. The group comes
  // first, so its start-up settles the toggles before the selection listens to them.
  auto* group = rowObject->AddComponent<ToggleGroup>();
  group->allowSwitchOff = false;
  auto* selection = rowObject->AddComponent<TitleSelection>();
  const char* titles[] = {"None", "My", "Your"};
  Toggle* toggles[3];
  for (int i = 0; i < 3; ++i) {
    toggles[i] = ui::CreateToggle(titles[i], rowObject->transform(), titles[i], {240, 84}, onPanel);
    toggles[i]->GetComponent<RectTransform>()->SetAnchoredPosition({-260.0f + 260 * i, 0});
    toggles[i]->SetGroup(group);
  }
  selection->noneToggle = toggles[0];
  selection->myToggle = toggles[1];
  selection->yourToggle = toggles[2];

  NameDropDown* dropDown = NameList(root, names, defaultText, {640, 96}, 480, list);
  dropDown->GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
  // The list opens upwards, over the screen's rows: below the drop-down there is little room.
  if (RectTransform* list = dropDown->listTemplate.get()) {
    list->SetAnchors({0, 1}, {1, 1});
    list->SetPivot({0.5f, 0});
    list->SetAnchoredPosition({0, 4});
  }
  selection->nameDropDown = dropDown;
  rowObject->SetActive(true);

  titles_ = selection;
  nameDropDown_ = dropDown;
}

SMK_REGISTER(NameLabelPanel, "Torvik.Smackaroo.Scripts.Ui.NameLabelPanel") {
  SMK_FIELD(names);
  SMK_FIELD(caption);
  SMK_FIELD(defaultText);
  SMK_FIELD(fontSize);
  SMK_FIELD(outlineWidth);
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

/*
 * Ties a button's click to a reload of the active scene, listening only while the component is
 * enabled.
 */
#include "core/Restart.h"

#include "engine/data/SceneLoader.h"

namespace Torvik::Smackaroo::Scripts::Ui {

void Restart::OnEnabled() {
  engine::Button* b = button ? button.get() : GetComponent<engine::Button>();
  if (!b) return;
  _clickListener = b->onClick.AddListener([this] { ButtonClicked(); });
  // Kept because `button` can be reassigned while enabled, and the listener id must go back to the
  // button that issued it.
  _listenedButton = b;
}

void Restart::OnDisabled() {
  if (engine::Button* b = _listenedButton.get()) b->onClick.RemoveListener(_clickListener);
  _listenedButton = nullptr;
}

void Restart::ButtonClicked() { engine::SceneLoader::LoadScene(engine::SceneLoader::ActiveSceneName()); }

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::Restart;
SMK_REGISTER(Restart, "Torvik.Smackaroo.Scripts.Ui.Restart") {
  SMK_FIELD(button);
  SMK_METHOD(ButtonClicked);
}

/*
 * Closes when enabled, by switching off colliders and remembering them in _closed, and opens on a
 * mini event by switching those same ones back on. _spawn has to be found before Close runs,
 * because the character is reached through it. Close also settles _openOn, the id that OnMiniEvent
 * compares with, so it runs before the gate starts to listen.
 */
#include "characters/QueuedCharacterGate.h"

#include "characters/CharacterSpawn.h"
#include "core/EventManager.h"
#include "damage/MiniEventListener.h"
#include "damage/SceneServices.h"
#include "engine/physics/Collider.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Managers::EventManager;

void QueuedCharacterGate::OnEnabled() {
  _spawn = GetComponent<Pooling::CharacterSpawn>();
  // On the character itself, the parent's marker counts only if this very object is what it
  // spawned.
  if (!_spawn)
    if (engine::Transform* parent = transform()->parent())
      if (auto* marker = parent->GetComponent<Pooling::CharacterSpawn>(); marker && marker->Spawned.get() == sceneObject())
        _spawn = marker;
  Close();
  EventManager::OnMiniEvent.Listen(this, &QueuedCharacterGate::OnMiniEvent);
}

// Only stops listening: colliders still closed stay off and stay listed in _closed.
void QueuedCharacterGate::OnDisabled() { EventManager::OnMiniEvent.Remove(this, &QueuedCharacterGate::OnMiniEvent); }

void QueuedCharacterGate::Close() {
  _isOpen = false;
  // Colliders this gate switched off before (it was enabled, closed, and switched off again)
  // are still its own to open: they are off now, so the sweep below would not find them.
  std::vector<engine::Ref<engine::Collider>> held;
  for (const auto& ref : _closed)
    if (engine::Collider* c = ref.get(); c && !c->enabled()) held.push_back(ref);
  _closed = std::move(held);
  Pooling::CharacterSpawn* spawn = _spawn.get();
  engine::SceneObject* character = spawn ? spawn->Spawned.get() : nullptr;
  if (!character) {
    // Also releases colliders held from an earlier closing.
    Open();
    return;
  }
  _openOn = enableOnMiniEventId;
  // The listener's id goes into _openOn, not into enableOnMiniEventId, so the next Close asks
  // again.
  if (_openOn < 0 && !ListenerIdIn(character, _openOn)) {
    Open();
    return;
  }
  const int ragdoll = Helpers::SceneServices::Layer("Ragdoll");
  for (engine::Collider* c : character->GetComponentsInChildren<engine::Collider>(true))
    if (c->enabled() && c->sceneObject()->layer() == ragdoll) {
      c->SetEnabled(false);
      _closed.emplace_back(c);
    }
  ShowWaiting(true);
}

void QueuedCharacterGate::OnMiniEvent(int id) {
  // Ids may skip: with an opening id of 3, event 2 does nothing and event 5 opens the gate.
  if (!_isOpen && id >= _openOn) Open();
}

void QueuedCharacterGate::Open() {
  _isOpen = true;
  for (const auto& ref : _closed)
    if (engine::Collider* c = ref.get()) c->SetEnabled(true);
  _closed.clear();
  ShowWaiting(false);
}

void QueuedCharacterGate::ShowWaiting(bool closed) {
  if (engine::SceneObject* sign = waitingSign.get()) sign->SetActive(closed);
}

// Leaves `id` untouched when there is no listener.
bool QueuedCharacterGate::ListenerIdIn(engine::SceneObject* character, int& id) {
  MiniEventListener* listener = character->GetComponentInChildren<MiniEventListener>(true);
  if (!listener) return false;
  id = listener->GetEventIdToRespond();
  return true;
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::QueuedCharacterGate;

SMK_REGISTER(QueuedCharacterGate, "Torvik.Smackaroo.Scripts.Components.QueuedCharacterGate") {
  SMK_FIELD(enableOnMiniEventId);
  SMK_FIELD(waitingSign);
  SMK_METHOD(Close);
  SMK_METHOD(Open);
  SMK_METHOD(OnMiniEvent);
}

#include "core/LevelsManager.h"

#include "core/ExtensionMethods.h"
#include "core/GameEvents.h"
#include "core/LevelFlowEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/store/Store.h"
#include "sdk/Vibration.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Enums::GameState;
using Helpers::ExtensionMethods;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;

namespace {
// This runs from the manager's creation step, often while its scene is still activating: an
// object counts as present when it and its parents are switched on, whether or not its turn
// to activate has come yet.
Components::LevelComponent* FindSwitchedOnLevel(engine::SceneObject* o) {
  if (!o->activeSelf() || o->isDestroyPending()) return nullptr;
  if (auto* level = o->GetComponent<Components::LevelComponent>()) return level;
  for (size_t i = 0; i < o->childCount(); ++i)
    if (auto* level = FindSwitchedOnLevel(o->child(i))) return level;
  return nullptr;
}

Components::LevelComponent* FindLevelInScene() {
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return nullptr;
  for (engine::SceneObject* root : scene->GetRootObjects())
    if (auto* level = FindSwitchedOnLevel(root)) return level;
  return nullptr;
}
}  // namespace

// ------------------------------------------------------------------ start

void LevelsManager::OnCreated() {
  Vibration::Init();
  engine::Time::targetFrameRate = 60;

  if (overlayCamera && PrefsData::AreAdsRemoved) overlayCamera->rect = engine::Rect{0, 0, 1, 1};
  // With a safe area the banner strip moves up; the weapon's camera keeps to the level camera's picture.
  else if (overlayCamera && !(engine::Screen::safeAreaInsets == engine::SafeAreaInsets{}))
    overlayCamera->rect = engine::Rect{0, engine::Screen::BannerStripTop(0.08f), 1, 1};

  if (!isTesting) {
    double timer = engine::Store::GetInt(PrefsData::ShownFirstKey, 0) == 1 ? PlayerPrefsHandler::TimerAmount
                                                                             : PlayerPrefsHandler::FirstInterTimer;
    LevelFlowEvents::GameEntered.Send(static_cast<float>(timer));
    LevelFlowEvents::GameEnterReached.Send(PrefsData::GetLevelCount);
  }

  _curLevelIndex = PrefsData::GetLevelIndex;
  if (!isTesting) {
    _curLevelIndex = WrapLevelIndex(_curLevelIndex);
    return;
  }

  // Level-designer mode: the level placed in the scene is the one played, never rebuilt.
  _curLevelIndex = levelIndexToUse;
  PrefsData::GetLevelCount = levelIndexToUse + 1;
  LevelComponent* level = FindLevelInScene();
  if (!level) {
    engine::Log::Warning("LevelsManager: level-designer mode, but no level is placed in the scene", this);
    return;
  }
  curLevel = level;
  LevelFlowEvents::LevelBuilt.Send(level->sceneObject());
  AdjustThePunchPivot();
  if (overlayCamera) overlayCamera->sceneObject()->SetActive(true);
}

void LevelsManager::OnEnabled() {
  // Removed only when destroyed; a second enabling must not register twice.
  if (registered_) return;
  registered_ = true;
  if (!isTesting) GameEvents::GameActionEvent.Listen(this, &LevelsManager::SpawnTheLevel);
  GameEvents::SelectPunchEvent.Listen(this, &LevelsManager::SetPunchPivot);
}

// The listener was added in OnEnabled, so in normal mode this event builds the first level. In
// level-designer mode SpawnTheLevel is not registered and the placed level stays.
void LevelsManager::OnFirstFrame() { GameEvents::GameActionEvent.Send(GameState::LevelStart); }

void LevelsManager::OnDestroyed() {
  GameEvents::GameActionEvent.Remove(this, &LevelsManager::SpawnTheLevel);
  GameEvents::SelectPunchEvent.Remove(this, &LevelsManager::SetPunchPivot);
  registered_ = false;
}

// ------------------------------------------------------------------ sequence

int LevelsManager::LevelSequenceCount() const {
  // An empty list counts as no list.
  if (levelsData && !levelsData->data.levelSequenceData.empty())
    return static_cast<int>(levelsData->data.levelSequenceData.size());
  return totalLevels;
}

// Brings an index into the range 0 to n - 1. Adding n handles negative values, as % keeps the sign
// in C++: with n = 10, 10 gives 0 and -1 gives -1 + 10 = 9. An empty sequence gives 0.
int LevelsManager::WrapLevelIndex(int index) const {
  int n = LevelSequenceCount();
  if (n <= 0) return 0;
  return ((index % n) + n) % n;
}

std::string LevelsManager::CurrentLevelName() const {
  if (!levelsData) return {};
  const auto& list = levelsData->data.levelSequenceData;
  // The index can be outside the list when the list is empty and totalLevels sets the wrap length;
  // RespawnLevelSkipping treats the empty name as no level.
  if (_curLevelIndex < 0 || _curLevelIndex >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(_curLevelIndex)];
}

// Mature levels are recognised by exact name. With no mature list, or with IsMatureLevels at 1, no
// level is held back.
bool LevelsManager::IsToSpawnLevel() const {
  if (PrefsData::IsMatureLevels == 1) return true;
  if (!matureLevelsData) return true;
  const std::string name = CurrentLevelName();
  for (const std::string& mature : matureLevelsData->data.levelSequenceData)
    if (mature == name) return false;
  return true;
}

// ------------------------------------------------------------------ state changes

void LevelsManager::SpawnTheLevel(GameState state) {
  if (punchPivot) punchPivot->SetParent(nullptr, true);  // survives the level's destruction

  if (state == GameState::LevelComplete) {
    int count = PrefsData::GetLevelCount;
    LevelFlowEvents::LevelCompleted.Send(count);
    PrefsData::GetLevelCount = count + 1;
    LevelFlowEvents::LevelStarted.Send(count + 1);
    _curLevelIndex = WrapLevelIndex(_curLevelIndex + 1);
    PrefsData::GetLevelIndex = _curLevelIndex;
    RespawnALevel();
  } else if (state == GameState::LevelStart) {
    RespawnALevel();
    LevelFlowEvents::LevelStarted.Send(PrefsData::GetLevelCount);
  }

  PrefsData::GetLevelIndex = _curLevelIndex;
  SetLevelText();
}

void LevelsManager::SetPunchPivot(int, Enums::PunchType) { AdjustThePunchPivot(); }

void LevelsManager::RespawnALevel() { RespawnLevelSkipping(0, false); }

void LevelsManager::GoForNextLevel() {
  _curLevelIndex = WrapLevelIndex(_curLevelIndex + 1);
  PrefsData::GetLevelIndex = _curLevelIndex;
  RespawnALevel();
}

void LevelsManager::ReplayPreviousLevel() {
  // Stops at the first level instead of wrapping to the last; at index 0 the same level is
  // rebuilt.
  _curLevelIndex = std::max(0, _curLevelIndex - 1);
  PrefsData::GetLevelIndex = _curLevelIndex;
  RespawnALevel();
}

void LevelsManager::RespawnLevelSkipping(int skipped, bool anyUnbuildable) {
  if (LevelComponent* old = curLevel.get()) {
    engine::SceneObject* oldObject = old->sceneObject();
    LevelFlowEvents::LevelReleased.Send(oldObject);
    // Switch the old level off now so its disabled steps (fog, listeners) run before the next
    // level's enabled steps; the object itself goes at the end of the frame.
    oldObject->SetActive(false);
    engine::Destroy(oldObject);
    curLevel = nullptr;
  }

  // Levels are skipped (mature ones while they are switched off, ones that cannot be built),
  // at most one pass over the sequence: when no level of it can be shown there is nothing to play.
  auto skipToNext = [&](bool unbuildable) {
    anyUnbuildable = anyUnbuildable || unbuildable;
    if (skipped + 1 >= LevelSequenceCount()) {
      if (anyUnbuildable)
        engine::Log::Error("LevelsManager: no level of the sequence can be shown", this);
      else
        engine::Log::Error(
            "LevelsManager: every level of the sequence is a mature level and mature levels are switched off; "
            "no level can be shown (switch mature levels on in the settings)",
            this);
      return;
    }
    _curLevelIndex = WrapLevelIndex(_curLevelIndex + 1);
    PrefsData::GetLevelIndex = _curLevelIndex;
    RespawnLevelSkipping(skipped + 1, anyUnbuildable);
  };

  if (!IsToSpawnLevel()) {
    skipToNext(false);
    return;
  }

  if (!levelsData || levelsData->data.levelSequenceData.empty()) {
    engine::Log::Error("LevelsManager: no level at index " + std::to_string(_curLevelIndex) +
                           " (the level list is missing or empty)",
                       this);
    return;
  }
  const std::string name = CurrentLevelName();
  std::string why;
  if (!BuildCurrentLevel(name, why)) {
    // One line per level that cannot be built; the player goes on with the next one.
    engine::Log::Error("LevelsManager: level " + std::to_string(_curLevelIndex) + " of the sequence " +
                           (name.empty() ? std::string("names no level") : "(\"" + name + "\") cannot be built: " + why) +
                           "; it is skipped",
                       this);
    skipToNext(true);
    return;
  }

  if (name == "Simple" && PrefsData::GetLevelCount > 10) PlayerPrefsHandler::IsAllLevelPlayed = true;

  AdjustThePunchPivot();
  if (overlayCamera) overlayCamera->sceneObject()->SetActive(false);
  FitCamerasToLevel();
  if (overlayCamera) overlayCamera->sceneObject()->SetActive(true);
}

bool LevelsManager::BuildCurrentLevel(const std::string& name, std::string& why) {
  if (name.empty()) return false;
  engine::SceneObject* levelTemplate = engine::Resources::LoadTemplate(LevelsPath + name, why);
  if (!levelTemplate) return false;
  const LevelComponent* templateLevel = levelTemplate->GetComponent<LevelComponent>();
  if (!templateLevel) {
    why = "the template \"" + LevelsPath + name + "\" has no LevelComponent at its root";
    return false;
  }
  curLevel = SpawnLevelPrefab(templateLevel);
  if (!curLevel) {
    why = "its copy could not be made";
    return false;
  }
  return true;
}

LevelsManager::LevelComponent* LevelsManager::SpawnLevelPrefab(const LevelComponent* levelTemplate) {
  if (!levelTemplate) return nullptr;
  engine::SceneObject* holder = engine::SceneObject::Create("~LevelBuild");
  holder->SetActive(false);
  // Under the inactive holder none of the copy's components runs its creation or enabling code
  // until the character pool has prepared the level.
  LevelComponent* copy = engine::Instantiate(levelTemplate, holder->transform(), false);
  if (copy) {
    LevelFlowEvents::LevelBuilt.Send(copy->sceneObject());
    // To the scene root with its local values as world values: it activates and starts here.
    copy->transform()->SetParent(nullptr, false);
  }
  engine::Destroy(holder);
  return copy;
}

// ------------------------------------------------------------------ pivot and cameras

void LevelsManager::AdjustThePunchPivot() {
  // The pivot is read afresh from the current controller, because this runs after a build and also
  // on SelectPunchEvent, when the controller may have changed. Without a controller punchPivot
  // becomes null and nothing is attached.
  InputManager::ControllerBase* controller = inputManager ? inputManager->_curController.get() : nullptr;
  punchPivot = controller ? controller->lookingPivot.get() : nullptr;
  LevelComponent* level = curLevel.get();
  if (!punchPivot || !level) return;
  engine::Transform* levelCamera = level->GetLevelCamera();
  if (!levelCamera) return;

  punchPivot->SetParent(levelCamera, true);
  if (overlayCamera) ExtensionMethods::ZeroOutThePosAndRot(overlayCamera->transform(), levelCamera);

  // Local values are relative to the parent, so they must be set after the pivot has been put
  // under the level camera.
  punchPivot->SetLocalPosition(controller->positionVector);
  punchPivot->SetLocalEulerAngles(controller->rotationVector);
  punchPivot->sceneObject()->SetActive(true);
  controller->CalculateRotation();

  FitCamerasToLevel();
  if (overlayCamera) overlayCamera->sceneObject()->SetActive(true);
}

// Hands the level's distance offset and camera to the controller, and copies the level camera's
// field of view to the overlay camera so the weapon is drawn with the same perspective.
// KeepOriginalFov leaves the overlay camera's value as it stands. A level without a camera sets
// mainCam to null.
void LevelsManager::FitCamerasToLevel() {
  InputManager::ControllerBase* controller = inputManager ? inputManager->_curController.get() : nullptr;
  LevelComponent* level = curLevel.get();
  if (!level) return;
  engine::Transform* levelCameraTransform = level->GetLevelCamera();
  engine::Camera* levelCamera = levelCameraTransform ? levelCameraTransform->GetComponent<engine::Camera>() : nullptr;
  if (controller) {
    controller->distanceOffset = level->GetDistanceOffset();
    controller->mainCam = levelCamera;
  }
  if (overlayCamera && levelCamera && !level->KeepOriginalFov()) overlayCamera->fieldOfView = levelCamera->fieldOfView;
}

void LevelsManager::SetLevelText() {
  if (levelCountText) levelCountText->SetText("Level " + std::to_string(PrefsData::GetLevelCount.Get()));
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::LevelsManager;
SMK_REGISTER(LevelsManager, "Torvik.Smackaroo.Scripts.Managers.LevelsManager") {
  SMK_FIELD(isTesting);
  SMK_FIELD(levelIndexToUse);
  SMK_FIELD(levelsData);
  SMK_FIELD(matureLevelsData);
  SMK_FIELD(punchPivot);
  SMK_FIELD(inputManager);
  SMK_FIELD(overlayCamera);
  SMK_FIELD(levelCountText);
  SMK_FIELD(totalLevels);
  SMK_METHOD(RespawnALevel);
  SMK_METHOD(GoForNextLevel);
  SMK_METHOD(ReplayPreviousLevel);
  SMK_METHOD(AdjustThePunchPivot);
}

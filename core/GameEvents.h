#pragma once
// The static event bus through which the game's components meet.
//
// A component that has something to announce sends the matching event; every interested
// component registers a handler while it is enabled and removes it when it is disabled:
//
//   GameEvents::HitReceive.Listen(this, &PuppetCountManager::CountPuppets);   // OnEnabled
//   GameEvents::HitReceive.Remove(this, &PuppetCountManager::CountPuppets);   // OnDisabled
//   GameEvents::HitReceive.Send(lookTarget);
//
// A handler is the pair (target, method). Two handlers are equal when both are equal, so a
// removal made with a freshly written (this, &Class::Method) finds the registration.
//
// Sending delivers to a snapshot of the handler list taken when the send begins, in
// registration order, synchronously. Registrations and removals made by a handler take effect
// for later sends only; in particular the components of a level built by a GameActionEvent
// handler do not receive the GameActionEvent that built it. A handler may send other events;
// the inner send completes before the outer one goes on.
//
// Handler order is registration order, which the scene's enabling order (hierarchy order)
// decides. The game relies on three such orders; the game scene's layout keeps them:
//   SelectPunchEvent:  InputManager.SetTheActiveController before LevelsManager.SetPunchPivot
//   GameActionEvent:   the unlock managers before LevelsManager.SpawnTheLevel
//   RewardReceiveEvent: PunchShopItem.UpdateAdsCounter before FeatureUnlockPanel.UpdateAdsCounter
//
// Targets that are engine objects are held by handle: once the object is destroyed its
// registrations are never called again (and are dropped from the list on the next change),
// even if it never removed them. Main thread only.
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/GameState.h"
#include "core/PunchType.h"
#include "core/SkinType.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
class SceneObject;
class Texture;
}  // namespace engine

namespace Torvik::Smackaroo::Scripts::Interfaces {
class IAttachable;
}

namespace Torvik::Smackaroo::Scripts::Managers {

class GameEvents {
 public:
  GameEvents() = delete;

  // An event object: Event<> carries no payload, Event<T> one value, Event<T1, T2> two.
  template <class... Args>
  class Event {
    static_assert(sizeof...(Args) <= 2, "events carry at most two payload values");

   public:
    constexpr Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T, class C>
    void Listen(T* target, void (C::*method)(Args...)) {
      static_assert(std::is_base_of_v<C, T>, "the method must belong to the target's class");
      if (!target || !method) return;
      Handler h = Make(static_cast<C*>(target), method);
      Mutable().push_back(h);
    }
    // A free function as handler (no target).
    void Listen(void (*fn)(Args...)) {
      if (fn) Mutable().push_back(MakeFree(fn));
    }

    // Removes the last registration equal to (target, method); nothing when there is none.
    template <class T, class C>
    void Remove(T* target, void (C::*method)(Args...)) {
      static_assert(std::is_base_of_v<C, T>, "the method must belong to the target's class");
      if (!target || !method) return;
      RemoveEqual(Make(static_cast<C*>(target), method));
    }
    void Remove(void (*fn)(Args...)) {
      if (fn) RemoveEqual(MakeFree(fn));
    }

    void Send(Args... args) const {
      if (!list_) return;
      std::shared_ptr<const List> snapshot = list_;  // later changes copy the list first
      for (const Handler& h : *snapshot) {
        if (h.tracked && !engine::Object::Resolve(h.handle)) continue;  // destroyed target
        h.call(h, args...);
      }
    }

    // Inspection (diagnostics and tests) ------------------------------------------------
    size_t HandlerCount() const {
      size_t n = 0;
      if (list_)
        for (const Handler& h : *list_)
          if (!h.tracked || engine::Object::Resolve(h.handle)) ++n;
      return n;
    }
    // The engine-object targets of the live registrations, in delivery order (null for
    // handlers whose target is not an engine object).
    std::vector<engine::Object*> Targets() const {
      std::vector<engine::Object*> out;
      if (list_)
        for (const Handler& h : *list_) {
          if (!h.tracked) {
            out.push_back(nullptr);
            continue;
          }
          if (engine::Object* o = engine::Object::Resolve(h.handle)) out.push_back(o);
        }
      return out;
    }
    // Position of the first registration equal to (target, method) among the live ones, or -1.
    template <class T, class C>
    int IndexOf(T* target, void (C::*method)(Args...)) const {
      if (!list_ || !target) return -1;
      Handler key = Make(static_cast<C*>(target), method);
      int i = 0;
      for (const Handler& h : *list_) {
        if (h.tracked && !engine::Object::Resolve(h.handle)) continue;
        if (h.Same(key)) return i;
        ++i;
      }
      return -1;
    }

   private:
    struct Handler;
    using List = std::vector<Handler>;
    using Caller = void (*)(const Handler&, Args...);
    struct Handler {
      const void* target = nullptr;      // identity (and the object the method runs on)
      const void* kind = nullptr;        // one tag per target class: methods of different classes never compare equal
      std::array<unsigned char, 2 * sizeof(void*)> method{};
      engine::Handle handle;             // liveness of engine-object targets
      bool tracked = false;
      Caller call = nullptr;
      bool Same(const Handler& o) const { return target == o.target && kind == o.kind && method == o.method; }
    };
    template <class C>
    static inline const char kKindTag = 0;

    template <class C>
    static Handler Make(C* target, void (C::*method)(Args...)) {
      using Pmf = void (C::*)(Args...);
      static_assert(sizeof(Pmf) <= sizeof(Handler{}.method), "unexpected member pointer size");
      Handler h;
      h.target = static_cast<const void*>(target);
      h.kind = &kKindTag<C>;
      std::memcpy(h.method.data(), &method, sizeof(Pmf));
      if constexpr (std::is_base_of_v<engine::Object, C> || std::is_polymorphic_v<C>) {
        if (engine::Object* o = engine::AsObject(target)) {
          h.handle = o->handle();
          h.tracked = true;
        }
      }
      h.call = [](const Handler& self, Args... a) {
        Pmf m;
        std::memcpy(&m, self.method.data(), sizeof(Pmf));
        (static_cast<C*>(const_cast<void*>(self.target))->*m)(a...);
      };
      return h;
    }
    static Handler MakeFree(void (*fn)(Args...)) {
      using Fn = void (*)(Args...);
      Handler h;
      h.kind = &kKindTag<void>;
      std::memcpy(h.method.data(), &fn, sizeof(Fn));
      h.call = [](const Handler& self, Args... a) {
        Fn f;
        std::memcpy(&f, self.method.data(), sizeof(Fn));
        f(a...);
      };
      return h;
    }

    // The list to change: a send in progress keeps its own copy, and registrations of
    // destroyed targets are dropped on the way.
    List& Mutable() {
      if (!list_) {
        list_ = std::make_shared<List>();
      } else if (list_.use_count() > 1) {
        list_ = std::make_shared<List>(*list_);
      }
      List& l = *list_;
      size_t w = 0;
      for (size_t i = 0; i < l.size(); ++i)
        if (!l[i].tracked || engine::Object::Resolve(l[i].handle)) l[w++] = l[i];
      l.resize(w);
      return l;
    }
    void RemoveEqual(const Handler& key) {
      if (!list_) return;
      bool present = false;
      for (const Handler& h : *list_)
        if (h.Same(key)) present = true;
      if (!present) return;
      List& l = Mutable();
      for (size_t i = l.size(); i-- > 0;)
        if (l[i].Same(key)) {
          l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
    }

    std::shared_ptr<List> list_;
  };

  using PunchType = Enums::PunchType;
  using SkinType = Enums::SkinType;
  using GameState = Enums::GameState;

  // The 24 events, in declaration order.
  static inline Event<engine::Transform*> HitReceive;             // a character was taken down (once per character)
  static inline Event<> FreezeObject;                             // a character was frozen in place
  static inline Event<> OrganicUserDetected;                      // install attribution says organic
  static inline Event<GameState> GameActionEvent;                 // the level state changed
  static inline Event<engine::SceneObject*> LabelRegister;        // a sash announces itself
  static inline Event<> OnLabelUpdated;                           // the chosen name label text changed
  static inline Event<> ShowLevelComplete;                        // show the level-complete panel
  static inline Event<engine::Vec3, bool> HitPointReceive;        // hit at a point; true: a character
  static inline Event<PunchType> RewardReceiveEvent;              // a rewarded ad for a weapon was watched
  static inline Event<PunchType> RewardCompleteEvent;             // a weapon has had all its ads watched
  static inline Event<SkinType> SkinRewardCompleteEvent;          // a skin has had all its ads watched
  static inline Event<Interfaces::IAttachable*> InterCollisionEvent;  // a body part was hit
  static inline Event<> PunchHitEvent;                            // the player released the weapon
  static inline Event<> CloseFeaturePanelEvent;                   // the feature-unlock panel was closed
  static inline Event<> StopSuperPunchEvent;                      // reserved
  static inline Event<> AdjustSettingsEvent;                      // the music setting was toggled
  static inline Event<bool> OpenSelectionPanelEvent;              // the shop panel opened (true) or closed
  static inline Event<int, PunchType> SelectPunchEvent;           // the weapon at this index is equipped
  static inline Event<int, SkinType> SelectSkinEvent;             // the skin at this index is equipped
  static inline Event<int, PunchType> TryingToSelectPunchEvent;   // the player tapped a weapon card
  static inline Event<int, SkinType> TryingToSelectSkinEvent;     // the player tapped a skin card
  static inline Event<engine::Transform*, engine::Texture*> LootBoxOpenEvent;  // a loot box opens here
  static inline Event<PunchType> UnlockPunchEvent;                // this weapon was just unlocked
  static inline Event<SkinType> UnlockSkinEvent;                  // this skin was just unlocked
};

}  // namespace Torvik::Smackaroo::Scripts::Managers

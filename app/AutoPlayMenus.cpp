/*
 * Answers the game's menus, panels and ad screens by pressing their buttons with simulated pointer
 * input. Menus, a single static object, does the work: its Frame lifts a press made on the
 * previous call, refreshes its references, and gives the frame to the handler of the first screen
 * found showing. A handler lets Looked hold it back for a while, then uses Press, which finds the
 * button by name. With no screen up, Frame may open the settings itself and leave a plan that
 * Settings works off step by step. True tells the caller that the frame was used.
 */
#include "app/AutoPlayMenus.h"

#include "app/AutoPlayShop.h"

#include <string>
#include <vector>

#include "characters/NameDropDown.h"
#include "characters/NameLabel.h"
#include "characters/NameLabelPanel.h"
#include "core/LevelComplete.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "menus/CheckInternet.h"
#include "menus/NeutralAgeScreenPanel.h"
#include "ads/NoAdPanel.h"
#include "menus/RateUsHandler.h"
#include "menus/SettingsComponent.h"
#include "menus/ThanksPanel.h"
#include "sdk/SandboxAdScreen.h"

namespace smackaroo {

using namespace Torvik::Smackaroo::Scripts;
using Managers::CheckInternet;
using Ui::NameDropDown;
using Ui::NameLabelPanel;
using Ui::NeutralAgeScreenPanel;
using Ui::NoAdPanel;
using Ui::RateUsHandler;
using Ui::SettingsComponent;
using Ui::ThanksPanel;

namespace {

constexpr int kSettingsEvery = 30;  // levels
constexpr int kFirstNamingLevel = 2;  // the first visit names the target, early in a run

struct Menus {
  // What is on screen, found again each frame (scenes change under us).
  engine::Ref<CheckInternet> internet;
  engine::Ref<NeutralAgeScreenPanel> age;
  engine::Ref<RateUsHandler> rateUs;
  engine::Ref<ThanksPanel> thanks;
  engine::Ref<NoAdPanel> noAd;
  engine::Ref<SettingsComponent> settings;
  engine::Ref<Ui::LevelComplete> levelComplete;
  engine::Ref<engine::SceneObject> settingsButton;

  // The press in progress: down this frame, up the next.
  engine::Vec2 pressAt;
  bool pressing = false;
  double lookUntil = -1;  // answering starts once the screen has been looked at
  // Serves as an identity to compare with and is not dereferenced; screens without an object of
  // their own lend the address of a static.
  const void* lookingAt = nullptr;
  // Steps are taken from the front. While some remain, Frame treats the settings as up even before
  // the panel shows.
  std::vector<std::string> plan;  // settings: buttons still to press
  // Starting at 0 keeps a level count of 0, itself a multiple of 30, from opening the settings.
  int lastSettingsLevel = 0;

  int retries = 0, ages = 0, privacyReads = 0, rates = 0, highRates = 0, laters = 0, closes = 0, thanksClosed = 0,
      noAds = 0, settingsVisits = 0, unreachable = 0, namings = 0, nexts = 0;

  double Now() const { return engine::Time::realtimeSinceStartup; }

  template <class T>
  T* Find() const {
    for (engine::Scene* scene : {engine::World::Get().persistentScene(), engine::World::Get().activeScene()}) {
      if (!scene) continue;
      for (engine::SceneObject* root : scene->GetRootObjects())
        if (T* c = root->GetComponentInChildren<T>(true)) return c;
    }
    return nullptr;
  }

  void Refresh() {
    if (!internet) internet = Find<CheckInternet>();
    if (!age) age = Find<NeutralAgeScreenPanel>();
    if (!rateUs) rateUs = Find<RateUsHandler>();
    if (!thanks) thanks = Find<ThanksPanel>();
    if (!noAd) noAd = Find<NoAdPanel>();
    if (!settings) settings = Find<SettingsComponent>();
    if (!levelComplete) levelComplete = Find<Ui::LevelComplete>();
    if (!settingsButton)
      if (engine::SceneObject* b = FindNamed(nullptr, "SettingsButton")) settingsButton = b;
  }

  // Depth first, with the starting object itself included. Where names repeat, the first in child
  // order wins, so a caller wanting one of several equal buttons must pass its own panel or row.
  static engine::SceneObject* FindNamedUnder(engine::SceneObject* o, const std::string& name) {
    if (o->name() == name) return o;
    engine::Transform* t = o->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (engine::SceneObject* f = FindNamedUnder(t->GetChild(i)->sceneObject(), name)) return f;
    return nullptr;
  }
  engine::SceneObject* FindNamed(engine::SceneObject* under, const std::string& name) const {
    // A null object widens the search to both scenes, so a handler whose panel is missing still
    // looks for its button by name there.
    if (under) return FindNamedUnder(under, name);
    // The active scene, then what is kept across scene loads (the stand-in services' screens).
    for (engine::Scene* scene : {engine::World::Get().activeScene(), engine::World::Get().persistentScene()}) {
      if (!scene) continue;
      for (engine::SceneObject* root : scene->GetRootObjects())
        if (engine::SceneObject* f = FindNamedUnder(root, name)) return f;
    }
    return nullptr;
  }

  // A screen was looked at long enough (a new screen starts a new look).
  bool Looked(const void* screen, float seconds, const char* what) {
    // A change of screen sets a new deadline. With seconds at 1.0 the answer comes 1.0 to 1.6 s
    // after the screen is first noticed; the random part varies the pace.
    if (lookingAt != screen) {
      lookingAt = screen;
      engine::Log::Info(std::string("AutoPlayMenus: ") + what + " is up (frame " + std::to_string(engine::Time::frameCount) + ")");
      lookUntil = Now() + seconds + engine::Random::Range(0.0f, 0.6f);
    }
    return Now() >= lookUntil;
  }
  void LookAgainIn(float seconds) { lookUntil = Now() + seconds; }

  // The named button under `screen` is shown and takes a press at its middle.
  bool Reachable(engine::SceneObject* screen, const std::string& name) const {
    engine::SceneObject* b = FindNamed(screen, name);
    if (!b || !b->activeInHierarchy()) return false;
    auto* rect = engine::SceneObject::Cast<engine::RectTransform>(b->transform());
    if (!rect) return false;
    engine::Rect r = rect->WorldRect();
    // The ray may meet a label or icon inside the button, so the hit's parents are climbed until
    // the button turns up.
    for (engine::SceneObject* o = engine::EventSystem::Get().Raycast({r.x + r.width / 2, r.y + r.height / 2}); o;
         o = o->parent())
      if (o == b) return true;
    return false;
  }

  // Presses the middle of the named button under `screen`; false when it is not there.
  bool Press(engine::SceneObject* screen, const std::string& name) {
    engine::SceneObject* b = FindNamed(screen, name);
    if (!b || !b->activeInHierarchy()) return false;
    auto* rect = engine::SceneObject::Cast<engine::RectTransform>(b->transform());
    if (!rect) return false;
    engine::Rect r = rect->WorldRect();
    pressAt = {r.x + r.width / 2, r.y + r.height / 2};
    engine::SceneObject* hit = engine::EventSystem::Get().Raycast(pressAt);
    bool reached = false;
    for (engine::SceneObject* o = hit; o; o = o->parent())
      if (o == b) reached = true;
    // A covered button is counted and logged but the pointer still goes down there, so true from
    // Press means a press was made, not that the button took it.
    if (!reached) {
      ++unreachable;
      engine::Log::Warning("AutoPlayMenus: " + name + " cannot be pressed: " + (hit ? hit->name() : std::string("nothing")) +
                           " takes the press");
    }
    engine::Input::InjectPointer(pressAt, true);
    pressing = true;
    return true;
  }

  bool Frame() {
    // The lift comes before anything else and takes the whole frame, so a press lasts from one
    // call to the next and two presses cannot overlap.
    if (pressing) {
      engine::Input::InjectPointer(pressAt, false);
      pressing = false;
      // Leaves at least 0.4 s before the next answer. A longer wait set by a handler stands: after
      // RateUs asks for 5 s, the test fails and nothing is shortened.
      if (lookUntil < Now() + 0.4) LookAgainIn(0.4f);
      return true;
    }
    Refresh();
    // The stand-in ad services' own screens (window runs; headless they answer themselves).
    if (SandboxAdScreen::IsConsentFormShowing()) return ConsentForm();
    if (SandboxAdScreen::IsFullScreenShowing()) return FullScreenAd();
    if (internet && internet->IsCoverShown()) return Cover();
    if (age && age->IsShown()) return Age();
    if (rateUs && rateUs->sceneObject()->activeInHierarchy()) return RateUs();
    if (thanks && thanks->IsShown()) return Thanks();
    if (noAd && noAd->IsShown()) return NoAd();
    if (settings && (settings->IsShown() || !plan.empty())) return Settings();
    if (levelComplete && levelComplete->IsShown()) return Next();
    // Forgetting the last screen lets the same panel count as new when it comes back, with its
    // full look.
    lookingAt = nullptr;
    return MaybeOpenSettings();
  }

  bool ConsentForm() {
    static const char kForm = 0;
    if (!Looked(&kForm, 1.0f, "the consent form")) return true;
    // Headless runs have no form on screen: the stand-in answers as its sandbox says.
    if (engine::SceneObject* form = FindNamed(nullptr, "SandboxConsentForm"))
      Press(form, engine::Random::Range(0, 4) == 0 ? "DoNotConsent" : "Consent");
    LookAgainIn(1.0f);
    return true;
  }

  // A full-screen ad shows its close button when its countdown ends; a person then closes it.
  bool FullScreenAd() {
    static const char kAd = 0;
    if (!Looked(&kAd, 0.5f, "a full-screen ad")) return true;
    if (engine::SceneObject* ad = FindNamed(nullptr, "SandboxFullScreenAd")) Press(ad, "Close");
    return true;
  }

  bool Cover() {
    if (!Looked(internet.get(), 1.0f, "the offline cover")) return true;
    if (internet->_running) return true;  // a check is under way
    if (Press(internet->panelToShow.get(), "RetryButton")) ++retries;
    LookAgainIn(3.0f);
    return true;
  }

  bool Age() {
    if (!Looked(age.get(), 1.5f, "the age screen")) return true;
    engine::SceneObject* panel = age->agePanel ? age->agePanel->sceneObject() : nullptr;
    // Opens the privacy page at most once before accepting: at 0 and 0 the link may be pressed,
    // one time in three; then the counts are 1 and 0 and AcceptButton is next.
    if (privacyReads == ages && engine::Random::Range(0, 3) == 0 && Press(panel, "PrivacyLink")) {
      ++privacyReads;
      return true;
    }
    if (Press(panel, "AcceptButton")) ++ages;
    return true;
  }

  bool RateUs() {
    engine::SceneObject* panel = rateUs->sceneObject();
    if (!Looked(rateUs.get(), 2.4f, "the rate-us panel")) return true;
    if (rateUs->LitStars() > 0) return true;  // rated: the panel closes by itself
    int roll = engine::Random::Range(0, 100);
    std::string choice;
    // Range leaves out its upper bound, so roll is 0 to 99: five stars 55 times in 100, four 15,
    // one to three 15, later 10, close 5. A roll of 72 gives Star1, Star2 or Star3.
    if (roll < 55) choice = "Star5";
    else if (roll < 70) choice = "Star4";
    else if (roll < 85) choice = "Star" + std::to_string(engine::Random::Range(1, 4));
    else if (roll < 95) choice = "LaterButton";
    else choice = "CloseButton";
    if (!Press(panel, choice)) return true;
    if (choice == "LaterButton") ++laters;
    else if (choice == "CloseButton") ++closes;
    else {
      ++rates;
      if (choice == "Star4" || choice == "Star5") ++highRates;
    }
    LookAgainIn(5.0f);  // wait for the panel to close
    return true;
  }

  bool Thanks() {
    if (!Looked(thanks.get(), 1.5f, "the thank-you panel")) return true;
    if (Press(thanks->panel.get(), "CloseButton")) ++thanksClosed;
    return true;
  }

  // The level-complete panel: a look at the figures, then Next.
  bool Next() {
    if (!Looked(levelComplete.get(), 1.2f, "the level-complete panel")) return true;
    if (Press(levelComplete->levelCompleteObject.get(), "NextButton")) ++nexts;
    LookAgainIn(1.0f);
    return true;
  }

  bool NoAd() {
    if (!Looked(noAd.get(), 1.0f, "the no-ad panel")) return true;
    if (Press(noAd->canvasGroup ? noAd->canvasGroup->sceneObject() : nullptr, "OkButton")) ++noAds;
    return true;
  }

  bool MaybeOpenSettings() {
    const int level = Helpers::PrefsData::GetLevelCount;
    // The first visit is due from level 2 on and stays due until a name is found stored, so a
    // failed attempt is repeated at a later level.
    const bool naming = namings == 0 && level >= kFirstNamingLevel;
    // Otherwise a visit falls on levels 30, 60 and so on, once per level.
    if ((level % kSettingsEvery != 0 && !naming) || level == lastSettingsLevel || !settingsButton || !settings)
      return false;
    if (AutoPlayShop::Visiting()) return false;  // the shop has the screen: after its visit
    if (!Reachable(settingsButton->parent(), "SettingsButton")) return false;  // a screen closing over it
    // Noted after the checks above, so a level whose button is still covered is tried again on
    // later frames instead of being skipped.
    lastSettingsLevel = level;
    if (naming || engine::Random::Range(0, 3) == 0) {
      // A title, then a name from the list (never "None", so the next level shows the bubble).
      static const char* kTitles[] = {"None", "My", "Your"};
      plan = {std::string("Title:") + kTitles[engine::Random::Range(0, 3)], "NameList", "Name", "Named", "CloseButton"};
    } else {
      static const char* kRows[] = {"SoundRow", "VibrationRow", "MusicRow"};
      std::string row = kRows[engine::Random::Range(0, 3)];
      plan = {row, row, "CloseButton"};  // flip and flip back, then close
    }
    ++settingsVisits;
    Press(settingsButton->parent(), "SettingsButton");
    return true;
  }

  // The name label's steps of a settings visit; false for any other step.
  bool NameStep(engine::SceneObject* panel, const std::string& step) {
    // Searching back from position 0 is a prefix test, and substr(6) below cuts off those six
    // characters, so Title:My presses the button My.
    const bool title = step.rfind("Title:", 0) == 0;
    if (!title && step != "NameList" && step != "Name" && step != "Named") return false;
    auto* labels = panel ? panel->GetComponentInChildren<NameLabelPanel>(true) : nullptr;
    NameDropDown* names = labels ? labels->nameDropDown() : nullptr;
    if (!names) {
      // Without a name list the remaining steps could not work, so they are dropped and the panel
      // is closed; namings stays as it was.
      plan = {"CloseButton"};
      return true;
    }
    if (title) {
      Press(labels->sceneObject(), step.substr(6));
    } else if (step == "NameList") {
      Press(labels->sceneObject(), names->sceneObject()->name());
    } else if (step == "Name") {
      // The open list's rows, "None" first: any other name.
      const auto& rows = names->rows();
      // Index 0 is passed over. With four rows Range(1, 4) gives 1, 2 or 3; with a single row
      // nothing is pressed.
      if (rows.size() > 1) {
        engine::SceneObject* row = rows[static_cast<size_t>(engine::Random::Range(1, static_cast<int>(rows.size())))].get();
        if (row) Press(row, row->name());
      }
    } else if (Helpers::NameLabel::IsNoName(Helpers::PrefsData::SelectedPunchingName)) {
      engine::Log::Warning("AutoPlayMenus: the name list was pressed but no name is stored");
    } else {
      ++namings;
      engine::Log::Info("AutoPlayMenus: named the target \"" + Helpers::NameLabel::Stored() + "\"");
    }
    LookAgainIn(0.8f);
    return true;
  }

  bool Settings() {
    engine::SceneObject* panel = settings->settingsPanel ? settings->settingsPanel->sceneObject() : nullptr;
    if (!Looked(settings.get(), 1.0f, "the settings panel")) return true;
    // The panel is up with no steps left, so the one thing to do is close it.
    if (plan.empty()) plan = {"CloseButton"};
    std::string next = plan.front();
    // Removed before it is carried out, so a step whose button is missing is passed over rather
    // than holding up the visit.
    plan.erase(plan.begin());
    if (NameStep(panel, next)) return true;
    // The rows share the button name Switch, so the row is found first and the button is then
    // looked for inside it.
    engine::SceneObject* row = next == "CloseButton" ? panel : FindNamed(panel, next);
    Press(row, next == "CloseButton" ? "CloseButton" : "Switch");
    LookAgainIn(0.8f);
    return true;
  }
};

Menus& M() {
  static Menus m;
  return m;
}

}  // namespace

bool AutoPlayMenus::Frame() { return M().Frame(); }

// Assigning a fresh object clears the counters along with the plan and the screens, so Finish
// totals what happened since the last Reset.
void AutoPlayMenus::Reset() { M() = Menus{}; }

void AutoPlayMenus::Finish() {
  Menus& m = M();
  engine::Log::Info("AutoPlayMenus: " + std::to_string(m.rates) + " ratings (" + std::to_string(m.highRates) +
                    " of four or five stars), " + std::to_string(m.laters) + " later, " + std::to_string(m.closes) +
                    " closed, " + std::to_string(m.thanksClosed) + " thank-you panels closed, " + std::to_string(m.ages) +
                    " age screens accepted (" + std::to_string(m.privacyReads) + " privacy pages read), " +
                    std::to_string(m.retries) + " offline retries, " + std::to_string(m.noAds) + " no-ad panels, " +
                    std::to_string(m.settingsVisits) + " settings visits, " + std::to_string(m.nexts) +
                    " level-complete panels passed with Next, " + std::to_string(m.unreachable) +
                    " unreachable buttons");
}

}  // namespace smackaroo

/*
 * Keeps at most one full-screen ad and one consent form open, plus a banner strip and a rectangle,
 * all in one State reached through S(). Opening an overlay stores its callback, and Finish or
 * AnswerForm takes that callback out again, whether a button, a timer, a test call or a newer
 * overlay ends it. With a window, Tick drives the ad's countdown; headless, a delayed call through
 * AdSandbox::After closes the ad or answers the form. Views are flags kept by owner, and Redraw
 * turns them into canvases that are built once and then shown or hidden.
 */
#include "sdk/SandboxAdScreen.h"

#include <cmath>
#include <map>

#include "engine/core/Screen.h"
#include "engine/platform/AppState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilders.h"
#include "sdk/AdSandbox.h"

namespace {

constexpr int kAdOrder = 30000;  // above every screen of the game
// Below the full-screen ad, so that its overlay covers the strip and the rectangle too.
constexpr int kBannerOrder = 29000;
// Highest of the three: the form stays reachable even when an ad is open under it.
constexpr int kFormOrder = 31000;

// The one full-screen ad. root, countdown and closeButton are set only with a window; headless
// they stay empty and showing alone tells that an ad is up.
struct FullScreen {
  bool showing = false;
  double shownAt = 0;
  std::function<void(bool)> onClosed;
  engine::Ref<engine::SceneObject> root;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::SceneObject> closeButton;
  // Goes up by one with every show, so a headless timer can tell its own ad from a later one.
  uint64_t serial = 0;
};
// What an owner last asked for. A hidden view keeps its entry with visible false.
struct ViewState {
  SandboxAdScreen::View view = SandboxAdScreen::View::Banner;
  bool visible = false;
};
struct Form {
  bool showing = false;
  std::function<void(const std::string&)> onAnswer;
  engine::Ref<engine::SceneObject> root;
  uint64_t serial = 0;
};
struct State {
  bool hooked = false;
  FullScreen ad;
  Form form;
  std::map<std::string, ViewState> views;
  std::string drawnBanner, drawnMRec;  // owners whose view is drawn
  engine::Ref<engine::SceneObject> bannerRoot, mrecRoot;
  engine::Ref<engine::Text> bannerLabel;
  // The id of the Tick system, or -1 while Tick is not registered.
  int system = -1;
};
State& S();

// Lays out in 540 x 960 units, which the sizes and positions below are given in. The canvas is
// kept across scene loads, so an open ad or form does not vanish with the scene that started it.
engine::RectTransform* Canvas(const std::string& name, int order) {
  engine::RectTransform* rt = engine::ui::CreateCanvas(name, {540, 960}, order);
  engine::World::Get().KeepAcrossLoads(rt->sceneObject());
  return rt;
}
// Null when the component's transform is not a RectTransform; used here on buttons that were just
// built.
engine::RectTransform* RT(engine::Component* c) { return dynamic_cast<engine::RectTransform*>(c->transform()); }
// A backdrop over the whole screen, notch and bars included, under a canvas laid out in the
// safe area: it reaches past the canvas by the insets.
void FillScreen(engine::RectTransform* rt) {
  // The insets are divided by the canvas scale to turn them into canvas units: a top inset of 90
  // at scale 1.5 pushes the upper edge out by 60. Without a canvas the scale counts as 1.
  engine::Canvas* canvas = engine::Canvas::Find(rt->sceneObject());
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  const engine::SafeAreaInsets& in = engine::Screen::safeAreaInsets;
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({-in.left / scale, -in.bottom / scale});
  rt->SetOffsetMax({in.right / scale, in.top / scale});
}
engine::Text* Label(engine::Transform* parent, const std::string& text, engine::Vec2 size, float fontSize,
                    engine::Color color, engine::Vec2 pos) {
  engine::ui::Style style = engine::ui::DefaultStyle();
  style.fontSize = fontSize;
  style.text = color;
  engine::Text* t = engine::ui::CreateText("Label", parent, text, size, style);
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->rectTransform()->SetAnchoredPosition(pos);
  return t;
}

// The single way out for a full-screen ad, so the callback runs at most once per ad. A call with
// no ad showing does nothing, not even the foreground notice.
void Finish(bool completed) {
  State& s = S();
  if (!s.ad.showing) return;
  // Cleared before the callback runs, so a close requested from inside the callback returns at
  // once.
  s.ad.showing = false;
  if (s.ad.root) engine::Destroy(s.ad.root.get());
  s.ad.root.reset();
  // Moved out first, because the callback may touch this state while it runs. A moved-from
  // std::function has no defined content, hence the explicit nullptr.
  auto fn = std::move(s.ad.onClosed);
  s.ad.onClosed = nullptr;
  if (fn) fn(completed);
  // The ad's own screen is gone: the app is in the foreground again, as on a phone.
  engine::AppState::Notify(true);
}

// Countdown of the window overlay.
void Tick() {
  State& s = S();
  if (!s.ad.showing || !s.ad.countdown) return;
  const AdSandbox::Settings& cfg = AdSandbox::Get();
  double elapsed = AdSandbox::Now() - s.ad.shownAt;
  // Rounded up for the label: with showSeconds 5 and 3.2 s gone, 1.8 is left and the text says 2
  // s, so it never reads 0.
  double left = cfg.showSeconds - elapsed;
  if (left > 0) {
    s.ad.countdown->SetText("Ad ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
  } else {
    s.ad.countdown->SetText("Reward earned - close the ad");
    if (s.ad.closeButton) s.ad.closeButton->SetActive(true);
    // left goes on falling below zero after the end. With showSeconds 5 and a grace of 10, the ad
    // closes itself once more than 15 s have passed, and it counts as completed.
    if (left < -cfg.windowCloseGraceSeconds) Finish(true);
  }
}

State& S() {
  // Built on first use, and the reset hook is added in the same call. The hook leaves hooked true,
  // so it is not added a second time.
  static State s;
  if (!s.hooked) {
    s.hooked = true;
    engine::World::Get().AddResetHook([] {
      State& st = S();
      // A world reset drops an open ad or form without calling its callback; whoever waits for an
      // answer must be reset as well.
      st.ad = FullScreen{};
      st.form = Form{};
      st.views.clear();
      st.drawnBanner.clear();
      st.drawnMRec.clear();
      st.bannerRoot.reset();
      st.mrecRoot.reset();
      st.bannerLabel.reset();
      // Back to -1, so that the next ad in a window registers Tick again.
      st.system = -1;
    });
  }
  return s;
}

void EnsureTick() {
  State& s = S();
  // Registers Tick once and leaves it running after the ad closes; Tick returns early while
  // nothing shows.
  if (s.system < 0) s.system = engine::World::Get().AddSystem(engine::Phase::Routines, Tick);
}

void Redraw() {
  State& s = S();
  std::string banner, mrec;
  // The map runs in key order and later matches overwrite earlier ones, so of several visible
  // banners the owner that sorts last is drawn: "MAX banner a" wins over "AdMob banner b".
  for (const auto& [owner, v] : s.views)
    if (v.visible) (v.view == SandboxAdScreen::View::Banner ? banner : mrec) = owner;
  // Nothing is built headless. The flags in views are already up to date, and the visibility
  // queries read those.
  if (engine::Screen::headless) return;
  if (!banner.empty() && !s.bannerRoot) {
    engine::RectTransform* canvas = Canvas("SandboxBanner", kBannerOrder);
    engine::Image* strip = engine::ui::CreateImage("Banner", canvas, {0, 0}, {0.98f, 0.83f, 0.25f, 1});
    engine::RectTransform* rt = strip->rectTransform();
    // The strip the level camera leaves free: 8 % of the screen's height on the safe area's bottom.
    const engine::Rect safe = engine::Screen::safeArea();
    // The anchor is a share of the safe area, not of the screen: a strip 160 high in a safe area
    // of 1800 gives about 0.089. A safe area without height falls back to 0.08, which avoids a
    // division by zero.
    rt->SetAnchors({0, 0}, {1, safe.height > 0 ? engine::Screen::BannerStrip(0.08f).height / safe.height : 0.08f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    s.bannerLabel = Label(rt, "", {520, 60}, 26, {0.15f, 0.1f, 0.05f, 1}, {0, 0});
    s.bannerRoot = canvas->sceneObject();
  }
  // The canvas is hidden rather than destroyed when no banner is left, and the next one reuses it
  // with a new label text.
  if (s.bannerRoot) s.bannerRoot->SetActive(!banner.empty());
  if (s.bannerLabel && !banner.empty()) s.bannerLabel->SetText("Sandbox ad - " + banner);
  if (!mrec.empty() && !s.mrecRoot) {
    engine::RectTransform* canvas = Canvas("SandboxMRec", kBannerOrder);
    engine::Image* box = engine::ui::CreateImage("MRec", canvas, {300, 250}, {0.55f, 0.85f, 0.95f, 1});
    Label(box->rectTransform(), "Sandbox ad\n" + mrec, {280, 120}, 26, {0.05f, 0.1f, 0.2f, 1}, {0, 0});
    s.mrecRoot = canvas->sceneObject();
  }
  if (s.mrecRoot) s.mrecRoot->SetActive(!mrec.empty());
  s.drawnBanner = banner;
  s.drawnMRec = mrec;
}

}  // namespace

void SandboxAdScreen::ShowFullScreen(const std::string& service, const std::string& format,
                                     std::function<void(bool)> onClosed) {
  State& s = S();
  // An ad still open is ended first, and its callback gets false. This must come before the fields
  // below are written, or the old callback would be lost.
  if (s.ad.showing) Finish(false);
  const AdSandbox::Settings& cfg = AdSandbox::Get();
  s.ad.showing = true;
  s.ad.shownAt = AdSandbox::Now();
  // A full-screen ad covers the app the way another activity does: the app goes to the background.
  engine::AppState::Notify(false);
  s.ad.onClosed = std::move(onClosed);
  // The timer below keeps this number. If ad 1 is closed early and ad 2 opens, the timer of ad 1
  // finds 2 instead of 1 and leaves the new ad alone.
  uint64_t serial = ++s.ad.serial;
  if (engine::Screen::headless) {
    AdSandbox::After(cfg.showSeconds, [serial] {
      if (S().ad.showing && S().ad.serial == serial) Finish(true);
    });
    return;
  }
  EnsureTick();
  engine::RectTransform* canvas = Canvas("SandboxFullScreenAd", kAdOrder);
  engine::Image* back = engine::ui::CreateImage("Backdrop", canvas, {0, 0}, {0.08f, 0.1f, 0.16f, 0.97f});
  FillScreen(back->rectTransform());
  engine::Image* card = engine::ui::CreateImage("Card", canvas, {460, 520}, {0.25f, 0.45f, 0.85f, 1});
  Label(card->rectTransform(), "SANDBOX AD", {440, 70}, 44, engine::Color::White(), {0, 170});
  Label(card->rectTransform(), service + " - " + format, {440, 60}, 30, engine::Color::White(), {0, 90});
  Label(card->rectTransform(), "This is where the advertiser's\ncreative would play.", {440, 120}, 24,
        {0.9f, 0.93f, 1, 1}, {0, -10});
  s.ad.countdown = Label(canvas, "", {480, 60}, 30, engine::Color::White(), {0, -330});
  engine::Button* close = engine::ui::CreateButton("Close", canvas, "Close  X", {200, 64});
  // Anchored to the top right corner; the negative offsets move the button inwards from there.
  RT(close)->SetAnchors({1, 1}, {1, 1});
  RT(close)->SetAnchoredPosition({-120, -60});
  close->onClick.AddListener([] { Finish(true); });
  s.ad.closeButton = close->sceneObject();
  // Hidden until Tick sees the countdown end, so a person cannot close the ad before it is
  // completed.
  close->sceneObject()->SetActive(false);
  s.ad.root = canvas->sceneObject();
  // Fills in the countdown at once instead of leaving it blank until the system next runs. It
  // needs countdown and closeButton set, so it stays last.
  Tick();
}

bool SandboxAdScreen::IsFullScreenShowing() { return S().ad.showing; }
void SandboxAdScreen::CloseFullScreen() { Finish(true); }

void SandboxAdScreen::SetView(const std::string& owner, View view, bool visible) {
  State& s = S();
  // Creates the entry on an owner's first call. An owner has one view, so passing another kind
  // replaces the earlier one.
  ViewState& v = s.views[owner];
  v.view = view;
  v.visible = visible;
  Redraw();
}

bool SandboxAdScreen::IsViewVisible(const std::string& owner) {
  auto it = S().views.find(owner);
  return it != S().views.end() && it->second.visible;
}

bool SandboxAdScreen::AnyBannerVisible() {
  // Reads the flags and not the canvases, so the answer is the same with and without a window.
  for (const auto& [owner, v] : S().views)
    if (v.visible && v.view == View::Banner) return true;
  return false;
}

namespace {
// The form's counterpart to Finish, with the same order of steps: the first answer wins and later
// ones are ignored. It sends no foreground or background notice.
void AnswerForm(const std::string& answer) {
  State& s = S();
  if (!s.form.showing) return;
  s.form.showing = false;
  if (s.form.root) engine::Destroy(s.form.root.get());
  s.form.root.reset();
  auto fn = std::move(s.form.onAnswer);
  s.form.onAnswer = nullptr;
  if (fn) fn(answer);
}
}  // namespace

void SandboxAdScreen::ShowConsentForm(std::function<void(const std::string&)> onAnswer) {
  State& s = S();
  // A form still open is answered as rejected before the new one takes its place, so its caller is
  // not left waiting.
  if (s.form.showing) AnswerForm("rejectAll");
  s.form.showing = true;
  s.form.onAnswer = std::move(onAnswer);
  uint64_t serial = ++s.form.serial;
  const AdSandbox::Settings& cfg = AdSandbox::Get();
  if (engine::Screen::headless) {
    // Copied when the form opens: a change of the sandbox answer during formSeconds does not
    // affect this form.
    std::string answer = cfg.consent.answer;
    AdSandbox::After(cfg.consent.formSeconds, [serial, answer] {
      if (S().form.showing && S().form.serial == serial) AnswerForm(answer);
    });
    return;
  }
  engine::RectTransform* canvas = Canvas("SandboxConsentForm", kFormOrder);
  engine::Image* back = engine::ui::CreateImage("Backdrop", canvas, {0, 0}, {0, 0, 0, 0.6f});
  FillScreen(back->rectTransform());
  engine::Image* card = engine::ui::CreateImage("Form", canvas, {480, 640}, {0.97f, 0.97f, 0.98f, 1});
  engine::Transform* c = card->rectTransform();
  Label(c, "Smackaroo asks for your consent", {440, 90}, 30, {0.1f, 0.1f, 0.12f, 1}, {0, 250});
  Label(c,
        "We and our partners store and access information on your device and use personal data to show "
        "personalised ads, measure ad performance and develop our services.\n\nYou can change your choice "
        "later in the settings.",
        {440, 300}, 22, {0.25f, 0.25f, 0.3f, 1}, {0, 40});
  engine::Button* yes = engine::ui::CreateButton("Consent", c, "Consent", {380, 70});
  RT(yes)->SetAnchoredPosition({0, -170});
  // The buttons need no serial check, unlike the timer: they belong to the canvas that AnswerForm
  // destroys.
  yes->onClick.AddListener([] { AnswerForm("accept"); });
  engine::Button* no = engine::ui::CreateButton("DoNotConsent", c, "Do not consent", {380, 70});
  RT(no)->SetAnchoredPosition({0, -260});
  no->onClick.AddListener([] { AnswerForm("refuse"); });
  s.form.root = canvas->sceneObject();
}

bool SandboxAdScreen::IsConsentFormShowing() { return S().form.showing; }
void SandboxAdScreen::AnswerConsentForm(const std::string& answer) { AnswerForm(answer); }

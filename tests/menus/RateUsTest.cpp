// The rate-us panel: stars, later and close; the store review stand-in; the rate-us level by
// country.
#include <stdexcept>

#include "engine/core/Log.h"
#include "core/RateUsCountryConfig.h"
#include "menus/RateUsHandler.h"
#include "menus/RatingCaller.h"
#include "menus/ReviewManger.h"
#include "menus/ThanksPanel.h"
#include "sdk/InAppReview.h"
#include "tests/menus/MenusFixture.h"

using namespace menus_test;
using Helpers::RateUsCountryConfig;
using Managers::ReviewManger;
using Ui::RateUsHandler;
using Ui::RatingCaller;
using Ui::ThanksPanel;

namespace {

// Builds the rate-us panel, the store reviewer and the thanks panel by hand. Tests with several
// cases call TearDown and SetUp again for each case, so SetUp must reassign the pointers kept
// here: the old objects go with the world's reset.
class RateUsTest : public MenusTest {
 protected:
  void SetUp() override {
    // The base set-up resets the world, so it has to come before any object is created here.
    MenusTest::SetUp();
    MakeAnalytics();
    engine::SceneObject* caller = engine::SceneObject::Create("RatingCaller");
    engine::SceneObject* panel = engine::SceneObject::Create("RateUsPanel");
    panel->SetActive(false);
    handler = panel->AddComponent<RateUsHandler>();
    for (int i = 0; i < 5; ++i) {
      auto* lit = engine::SceneObject::Create("Lit", panel->transform());
      handler->AllStars.push_back(lit);
    }
    handler->Hand = engine::SceneObject::Create("Hand", panel->transform());
    handler->laterBtn = engine::SceneObject::Create("Later", panel->transform());
    review = engine::SceneObject::Create("ReviewManager");
    // Starts inactive; a rating of four or five stars activates it, so its active flag shows
    // whether the store review was started.
    review->SetActive(false);
    reviewer = review->AddComponent<ReviewManger>();
    handler->reviewManager = review;
    engine::SceneObject* thanksObject = engine::SceneObject::Create("Thanks");
    thanks = thanksObject->AddComponent<ThanksPanel>();
    thanks->panel = engine::SceneObject::Create("Panel", thanksObject->transform());
    thanks->panel->SetActive(false);
    caller->AddComponent<RatingCaller>()->rateUsPanel = panel;
    handler->thanksPanel = thanks;
    Frame();
  }
  void Open() {
    RatingCaller::Instance->ShowRateUsPanel();
    Frame();
  }
  bool PanelShown() const { return handler->sceneObject()->activeSelf(); }

  RateUsHandler* handler = nullptr;
  engine::SceneObject* review = nullptr;
  ReviewManger* reviewer = nullptr;
  ThanksPanel* thanks = nullptr;
};

TEST_F(RateUsTest, LaterAppearsTwoSecondsAfterThePanelOpens) {
  Open();
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(handler->laterBtn->activeSelf());
  // Counted after the one frame run in Open, which the tolerance of 0.05 s (three frames) covers.
  // If the button stays hidden past 3 s, SecondsUntil returns -1 and the check fails.
  double t = SecondsUntil([&] { return handler->laterBtn->activeSelf(); }, 3);
  EXPECT_NEAR(t, 2.0, 0.05);
}

TEST_F(RateUsTest, ThreeStarsCloseWithThanksButFourStarsAlsoRateAndStartTheStoreReview) {
  // The fill is the lit share of five stars: 0.6 * 5 = 3 and 0.8 * 5 = 4, the two sides of the
  // limit for a store review. The one-star case comes after rated ones, so it also shows that
  // nothing carries over.
  struct Case {
    float fill;
    int stars;
    bool rated;
  } cases[] = {{0.6f, 3, false}, {0.8f, 4, true}, {1.0f, 5, true}, {0.2f, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    // Closes the set-up that GoogleTest made, or that of the case before; GoogleTest closes the
    // last one. Without the fresh start, RateUs_Panel_Opened from the four-star case would still
    // be counted in the five-star case, giving 2.
    TearDown();
    SetUp();
    Open();
    handler->FillImage(c.fill);
    EXPECT_EQ(handler->LitStars(), c.stars);
    EXPECT_FALSE(handler->Hand->activeSelf());
    EXPECT_EQ(Reported("RateUs_Stars_" + std::to_string(c.stars)), 1);
    EXPECT_EQ(Reported("game_rating_" + std::to_string(c.stars)), 1);
    EXPECT_EQ(static_cast<int>(PrefsData::HasRatedBefore), c.rated ? 1 : 0);
    EXPECT_EQ(review->activeSelf(), c.rated);
    // This name goes with the store review and not with the opening of the panel: at three stars
    // the panel was open too, and the count is 0.
    EXPECT_EQ(Reported("RateUs_Panel_Opened"), c.rated ? 1 : 0);

    EXPECT_TRUE(PanelShown()) << "closes a second later";
    double t = SecondsUntil([&] { return !PanelShown(); }, 2);
    EXPECT_NEAR(t, 1.0, 0.05);
    EXPECT_TRUE(thanks->IsShown());
    RunSeconds(1.5);  // the store's two steps
    EXPECT_EQ(Journaled("InAppReview", "LaunchReviewFlow"), c.rated ? 1 : 0);
    EXPECT_EQ(reviewer->finished, c.rated);
  }
}

TEST_F(RateUsTest, CloseHidesAtOnceWithoutThanksAndLaterClosesWithThanks) {
  Open();
  handler->CloseThis();
  EXPECT_FALSE(PanelShown());
  // Longer than the one-second delay of the close after a rating, so thanks shown late would be
  // caught.
  RunSeconds(1.2);
  EXPECT_FALSE(thanks->IsShown());
  EXPECT_EQ(static_cast<int>(PrefsData::HasRatedBefore), 0);

  Open();
  handler->LaterClick();
  RunSeconds(1.2);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(thanks->IsShown());
  thanks->CloseThanksPanel();
  EXPECT_FALSE(thanks->IsShown());
}

TEST_F(RateUsTest, AFailedStoreStepIsReportedByNameAndTheGameGoesOn) {
  // After a failed request the launch is never tried (0 launches); a launch that fails is
  // journaled as one call all the same.
  struct Case {
    const char* sandbox;
    const char* error;
    int launches;
  } cases[] = {
      {R"({"review": {"request": "PlayStoreNotFound"}})", "PlayStoreNotFound", 0},
      {R"({"review": {"launch": "ErrorLaunchingFlow", "seconds": 0.2}})", "ErrorLaunchingFlow", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TearDown();
    SetUp();
    // Loaded after TearDown, which puts the sandbox back to its defaults, and before the review
    // starts.
    ASSERT_TRUE(Sandbox::LoadFromText(c.sandbox, "test"));
    Open();
    handler->FillImage(1.0f);
    const int before = engine::Time::frameCount;
    RunSeconds(1.5);
    EXPECT_EQ(engine::Time::frameCount - before, 90) << "no frame waits for the store";
    EXPECT_EQ(Reported(c.error), 1);
    EXPECT_EQ(Journaled("InAppReview", "LaunchReviewFlow"), c.launches);
    // A store error still ends the review, and the player's rating stays recorded.
    EXPECT_TRUE(reviewer->finished);
    EXPECT_EQ(static_cast<int>(PrefsData::HasRatedBefore), 1);
  }
}

TEST(InAppReviewTest, ABadSectionIsRefusedWithOneErrorAndATicketLaunchesOnce) {
  // There is no fixture here, so the test resets the world and restores the sandbox's defaults
  // itself.
  engine::World::Get().Reset();
  ASSERT_TRUE(Sandbox::LoadFromText(R"({"review": {"request": "Maybe"}})", "test"));
  {
    engine::LogCapture log;
    auto answers = Google::Play::Review::ReviewManager::ReadAnswers();
    EXPECT_EQ(answers.request, Google::Play::Review::ReviewErrorCode::NoError);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Sandbox: the review section is refused"), 1);
  }
  Sandbox::UseDefaults();
  Google::Play::Review::ReviewManager store;
  auto request = store.RequestReviewFlow();
  EXPECT_FALSE(request.isDone()) << "never answered at once";
  for (int i = 0; i < 40; ++i) engine::World::Get().Frame(1.0f / 60);
  ASSERT_TRUE(request.isDone());
  ASSERT_EQ(request.Error(), Google::Play::Review::ReviewErrorCode::NoError);
  // Both launches use the same ticket with no frame in between; the first call succeeds and the
  // second ends in ErrorLaunchingFlow. The results are read after 40 frames, about 0.67 s.
  auto first = store.LaunchReviewFlow(request.GetResult());
  auto again = store.LaunchReviewFlow(request.GetResult());
  for (int i = 0; i < 40; ++i) engine::World::Get().Frame(1.0f / 60);
  EXPECT_EQ(first.Error(), Google::Play::Review::ReviewErrorCode::NoError);
  EXPECT_EQ(again.Error(), Google::Play::Review::ReviewErrorCode::ErrorLaunchingFlow);
  engine::World::Get().Reset();
}

class CountryTest : public MenusTest {
 protected:
  void TearDown() override {
    // The source is static and would otherwise still answer in the tests that follow.
    RateUsCountryConfig::MaxCountrySource = nullptr;
    MenusTest::TearDown();
  }
};

TEST_F(CountryTest, TheRateUsLevelFollowsTheMediationCountryOrTheOneStoredBefore) {
  using Source = std::function<std::optional<std::string>()>;
  const Source notReady = [] { return std::nullopt; };
  // A usable MAX country is trimmed, upper-cased, stored and wins over the stored one: " pk\n"
  // becomes PK and gives 35 where the stored IQ would give 10. With no answer, no source or an
  // empty code, the stored country decides and stays. An unlisted country is stored as well,
  // though its level is the general 349.
  struct Case {
    const char* what;
    const char* stored;  // before the launch; null: nothing
    Source max;
    int64_t level;
    const char* storedAfter;
  } cases[] = {
      {"IQ stored, MAX not ready", "IQ", notReady, 10, "IQ"},
      {"nothing known", nullptr, notReady, 349, ""},
      {"no MAX at all", nullptr, nullptr, 349, ""},
      {"MAX country normalised and stored", "IQ", [] { return std::optional<std::string>(" pk\n"); }, 35, "PK"},
      {"unlisted country", nullptr, [] { return std::optional<std::string>("us"); }, 349, "US"},
      {"MAX reports an empty code", "EG", [] { return std::optional<std::string>(""); }, 35, "EG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty store: IQ left over from the first case would turn the second
    // case's 349 into 10.
    engine::Store::DeleteAll();
    if (c.stored) engine::Store::SetString("RateUsCountryCode", c.stored);
    RateUsCountryConfig::MaxCountrySource = c.max;
    EXPECT_EQ(RateUsCountryConfig::GetRateUsLevel(), c.level);
    EXPECT_EQ(engine::Store::GetString("RateUsCountryCode", ""), c.storedAfter);
  }
}

TEST_F(CountryTest, AFailureToReadTheMediationCountryIsAWarningAndCountsAsNoCountry) {
  engine::Store::SetString("RateUsCountryCode", "IQ");
  RateUsCountryConfig::MaxCountrySource = []() -> std::optional<std::string> { throw std::runtime_error("not ready"); };
  engine::LogCapture log;
  EXPECT_EQ(RateUsCountryConfig::GetMaxCountryCode(), "");
  // Counted before the call to GetRateUsLevel, whose own read of the throwing source could add a
  // second warning.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Could not read MAX country: not ready"), 1);
  EXPECT_EQ(RateUsCountryConfig::GetRateUsLevel(), 10) << "the stored country still counts";
  EXPECT_EQ(RateUsCountryConfig::GetLevelForCountry("XX"), 349);
  EXPECT_EQ(RateUsCountryConfig::GetLevelForCountry(""), 349);
  EXPECT_EQ(RateUsCountryConfig::Normalize("  "), "");
}

}  // namespace

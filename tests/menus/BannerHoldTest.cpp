// The age screen covers the whole picture: no banner ad is drawn over it, whether the screen
// comes up before the facade's first banner request or over a banner already shown, and the
// banner comes back once the screen is accepted.
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/ui/CanvasGroup.h"
#include "menus/NeutralAgeScreenPanel.h"
#include "sdk/SandboxAdScreen.h"
#include "tests/ads/AdsFixture.h"

using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Ui::NeutralAgeScreenPanel;

namespace {

class BannerHoldTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Ads_().consent.region = "other";  // no form: the ads start at once
    PrefsData::HasAskedForAge = 0;
  }
  void TearDown() override {
    PlayerPrefsHandler::IsToShowAgePane = false;
    AdsTest::TearDown();
  }
  NeutralAgeScreenPanel* MakeAgePanel() {
    engine::SceneObject* o = engine::SceneObject::Create("KeptMenus");
    o->SetActive(false);
    auto* group = engine::SceneObject::Create("AgePanel", o->transform())->AddComponent<engine::CanvasGroup>();
    auto* p = o->AddComponent<NeutralAgeScreenPanel>();
    p->agePanel = group;
    o->SetActive(true);
    return p;
  }
  int BannerShows() { return Count("MAX", "ShowView", "banner0000000001"); }
};

TEST_F(BannerHoldTest, NoBannerWhileTheAgeScreenIsUpAndTheBannerReturnsWhenItIsAccepted) {
  struct Case {
    const char* name;
    double secondsBeforeTheScreen;  // the facade asks for its banner 2 s after its first frame
  };
  for (const Case& c : {Case{"the screen before the first banner", 0.2}, Case{"the screen over a shown banner", 6}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Launch();
    NeutralAgeScreenPanel* panel = MakeAgePanel();
    RunSeconds(c.secondsBeforeTheScreen);
    bool bannerBefore = SandboxAdScreen::AnyBannerVisible();
    PlayerPrefsHandler::IsToShowAgePane = true;  // the remote switch, as fetched
    panel->ShowThePanelOnStart();
    ASSERT_TRUE(panel->IsShown());
    RunSeconds(8);  // the facade's banner, the network's load and a refresh all fall in here
    EXPECT_FALSE(SandboxAdScreen::AnyBannerVisible()) << "banner before the screen: " << bannerBefore;
    int shows = BannerShows();
    panel->HidePanel();
    RunSeconds(1);
    EXPECT_TRUE(SandboxAdScreen::AnyBannerVisible());
    EXPECT_GT(BannerShows(), shows);
    EXPECT_FALSE(AdsCaller::IsBannerHeldBack);
  }
}

}  // namespace

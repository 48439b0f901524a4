// The player's country as the mediation reports it: logged with the device's region, and
// remembered so that a later launch asks for a rating at that country's level.
#include <filesystem>

#include "engine/core/Log.h"
#include "core/RateUsCountryConfig.h"
#include "sdk/MaxSdk.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Torvik::Smackaroo::Scripts::Helpers::RateUsCountryConfig;

class MediationCountryTest : public AdsTest {};

TEST_F(MediationCountryTest, MediationCountryChoosesTheRateUsLevelOfTheNextLaunch) {
  auto dir = TempDir("smk-ads-country");
  ASSERT_TRUE(engine::Store::Open(dir.string()));
  Ads_().countryCode = "iq";
  Ads_().consent.region = "other";
  engine::LogCapture log;
  EXPECT_EQ(RateUsCountryConfig::GetRateUsLevel(), 349) << "nothing known yet";
  Launch();
  RunSeconds(3);  // MAX ready
  EXPECT_TRUE(log.Contains("[CountryCode] Max Country Code: iq"));
  EXPECT_TRUE(log.Contains("[CountryCode] System Country Code: iq")) << "the device's region, not a fixed one";
  EXPECT_EQ(engine::Store::GetString(RateUsCountryConfig::CountryCodeKey, ""), "IQ");

  engine::World::Get().Reset();  // the next launch, before MAX is ready
  ResetFlags();
  ASSERT_TRUE(engine::Store::Open(dir.string()));
  EXPECT_FALSE(MaxSdk::IsInitialized());
  EXPECT_EQ(RateUsCountryConfig::GetRateUsLevel(), 10);
  engine::World::Get().Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

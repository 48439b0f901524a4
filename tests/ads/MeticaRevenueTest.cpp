// Metica ad revenue reported from the ad layer's thread reaches analytics on the main thread,
// through the Metica layer's queue.
#include <thread>

#include "tests/analytics/AnalyticsFixture.h"

namespace {

// Metica revenue from a native thread: the mediated report goes out at once, the stored totals
// change only on the main thread at the next frame.
TEST_F(AnalyticsTest, MeticaRevenueFromAnotherThreadUpdatesTotalsOnTheMainThread) {
  AnalyticsManager* m = MakeManager();
  MeticaIntegration::AdRevenueInfo info;
  info.Format = MeticaIntegration::AdFormat::MRec;
  info.AdUnitId = "metica-mrec";
  info.NetworkName = "AppLovin";
  info.Revenue = 0.04;
  std::thread native([&] { m->RevReport_Metica(info); });
  native.join();
  auto adjust = Rows("Adjust", "TrackAdRevenue", "applovin_max_sdk");
  ASSERT_EQ(adjust.size(), 1u);
  EXPECT_EQ(Args(adjust[0])["unit"], "MREC_metica-mrec");
  EXPECT_FALSE(engine::Store::HasKey("revenue_add"));
  Frame();
  EXPECT_EQ(engine::Store::GetString("revenue_add"), "0.04");
  EXPECT_FALSE(engine::Store::HasKey("ImpressionCount")) << "an MREC is not an interstitial impression";
}

}  // namespace

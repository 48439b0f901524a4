// The vibration stand-in without a device: every pattern is one counted, logged pulse and
// nothing is an error.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/Vibration.h"

using namespace engine;

class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Vibration::SetDeviceAllowed(false);  // the machine running the tests may have a pad
  }
  void TearDown() override { World::Get().Reset(); }
};

TEST_F(VibrationTest, PulsesAreCountedAndLoggedWithoutADevice) {
  LogCapture log;
  Vibration::VibrateSequence();  // before Init: initialises itself
  Vibration::Init();
  Vibration::Init();
  Vibration::VibrateSequence();
  Vibration::VibrateSequence();
  World::Get().Frame(0.1f);
  EXPECT_FALSE(Vibration::HasDevice());
  EXPECT_EQ(Vibration::PulseCount(), 3);
  EXPECT_EQ(log.Count(LogLevel::Debug, "Vibration: pulse"), 3);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Vibration"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "Vibration"), 0);

  World::Get().Reset();
  EXPECT_EQ(Vibration::PulseCount(), 0) << "a world reset starts the count again";
  EXPECT_FALSE(Vibration::Pattern().empty());
}

TEST_F(VibrationTest, InitWithDevicesAllowedNeverFails) {
  // Whatever this machine has, Init and a pattern must work and be counted.
  Vibration::SetDeviceAllowed(true);
  LogCapture log;
  Vibration::Init();
  Vibration::VibrateSequence();
  for (int i = 0; i < 10; ++i) World::Get().Frame(0.05f);  // lets a device's second buzz play
  EXPECT_EQ(Vibration::PulseCount(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Vibration"), 0);
  Vibration::SetDeviceAllowed(false);
}

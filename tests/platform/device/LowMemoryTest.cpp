// The desktop's low-memory warning: raised while little memory is left, at most every few seconds.
#include <gtest/gtest.h>

#include "platform/device/Device.h"

namespace platform {
namespace {

TEST(LowMemoryTest, WarnsWhileLittleMemoryIsLeftAtMostOncePerInterval) {
  Device::OverrideSystemMemoryMB(8000);
  Device::OverrideAvailableMemoryMB(1000);
  int warnings = 0;
  const int id = Device::AddLowMemoryListener([&warnings] { ++warnings; });

  Device::CheckLowMemory(100.0);  // 12.5 % left: no warning
  EXPECT_EQ(warnings, 0);
  Device::OverrideAvailableMemoryMB(399);  // under 5 % of 8000
  Device::CheckLowMemory(101.0);
  EXPECT_EQ(warnings, 1);
  Device::CheckLowMemory(101.0 + Device::CheckIntervalSeconds - 0.1);  // too soon to look again
  EXPECT_EQ(warnings, 1);
  Device::CheckLowMemory(101.0 + Device::CheckIntervalSeconds);
  EXPECT_EQ(warnings, 2);

  Device::OverrideAvailableMemoryMB(-1);  // the system cannot tell: no warning on a guess
  Device::CheckLowMemory(200.0);
  EXPECT_EQ(warnings, 2);

  Device::RemoveLowMemoryListener(id);
  Device::OverrideAvailableMemoryMB(std::nullopt);
  Device::OverrideSystemMemoryMB(std::nullopt);
  EXPECT_GT(Device::AvailableMemoryMB(), 0);  // /proc/meminfo on Linux
}

}  // namespace
}  // namespace platform

#pragma once
// A fresh world for each test, stepped with a fixed 1/60 s clock.

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace testsupport {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Time::UseFixedStep(1.0f / 60.0f);
    platform::World::Reset();
    platform::Input::Reset();
  }
  void TearDown() override { platform::World::Reset(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) platform::World::Frame();
  }
};

}  // namespace testsupport

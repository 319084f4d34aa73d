#pragma once
// A rewarded video the test answers, for the menus whose buttons play one: give a button
// VideoPlayer(); `videos` counts the requests and Answer settles the last one.

#include <functional>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace Cobaltfern::menutest {

class TestVideos {
 protected:
  using Player = std::function<void(std::function<void()> onFinish, std::function<void()> onFailed)>;

  Player VideoPlayer() {
    return [this](std::function<void()> onFinish, std::function<void()> onFailed) {
      ++videos;
      pending = {std::move(onFinish), std::move(onFailed)};
    };
  }
  // Ends the last video asked for: it pays when `paid`, else it fails.
  void Answer(bool paid) {
    ASSERT_TRUE(pending.has_value());
    auto callbacks = std::move(*pending);
    pending.reset();
    (paid ? callbacks.first : callbacks.second)();
  }

  int videos = 0;
  std::optional<std::pair<std::function<void()>, std::function<void()>>> pending;
};

}  // namespace Cobaltfern::menutest

#pragma once
// The vocabulary of the ads framework: ad units, play results, the payloads of its events and
// the interface of one advertising source.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ZuvoEngine {

enum class EAdUnit : std::int32_t { None = 0, Rewarded = 1, Interstitial = 2 };
enum class EAdPlayResult : std::int32_t { None = 0, Success = 1, Closed = 2, Failed = 3, NoCallbackFired = 4, NotReady = 5 };

const char* EAdUnitName(EAdUnit unit);
const char* EAdPlayResultName(EAdPlayResult result);

// Caller data that travels with a play request and comes back with its outcome.
class ICustomAdData {
 public:
  virtual ~ICustomAdData() = default;
};

struct SAdFinishInfo {
  EAdPlayResult Result = EAdPlayResult::None;
  std::string Info;  // the provider's error text for a failed show
};

struct SAdFinishData {
  SAdFinishInfo Result;
  EAdUnit Unit = EAdUnit::None;
  std::shared_ptr<ICustomAdData> CustomData;
};

struct SAdReadyData {
  EAdUnit Unit = EAdUnit::None;
  std::int32_t ElapsedSeconds = 0;  // whole seconds since the last ad start
};

struct SAdClickData {
  EAdUnit Unit = EAdUnit::None;
  double Revenue = -1.0;  // of the last impression; -1 when none
};

// One advertising source. Its callbacks may come from any thread.
class IAdProvider {
 public:
  virtual ~IAdProvider() = default;
  virtual void Init(std::function<void(SAdFinishInfo)> onAdFinished, std::function<void(EAdUnit)> onAdReady,
                    std::function<void(SAdClickData)> onAdClicked, std::function<void()> onAdOpened,
                    std::function<void()> onAdClosed, const std::string& userId) = 0;
  virtual bool IsAdReady(EAdUnit unit) const = 0;
  virtual void Show(EAdUnit unit, const std::shared_ptr<ICustomAdData>& customAdData) = 0;
  virtual void OnApplicationPause(bool pauseStatus) = 0;
  virtual void Dispose() = 0;
};

}  // namespace ZuvoEngine

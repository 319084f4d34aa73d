/*
 * Fetches a bundle through the platform's web client behind the IBundleWebRequest interface. The
 * request is issued on construction with a timeout and a byte cap; the caller then polls isDone,
 * asks the two error tests and takes the bytes from data.
 */
#include "engine/services/bundles/CBundleWebRequest.h"

#include "platform/net/WebRequest.h"

namespace ZuvoEngine {

namespace {

// A bundle over the platform's web client. An answer too large to take counts as not reached.
class CHttpBundleRequest : public IBundleWebRequest {
 public:
  CHttpBundleRequest(const std::string& url, std::size_t maxBytes) {
    platform::net::WebRequestOptions options;
    options.timeoutSeconds = kTimeoutSeconds;
    options.maxBytes = maxBytes;
    request_ = platform::net::WebRequest::Get(url, options);
  }

  bool isDone() const override { return request_.IsDone(); }
  // Progress has two steps: 0 until the request is done and 1 from then on.
  float downloadProgress() const override { return isDone() ? 1.0f : 0.0f; }
  bool isConnectionError() const override {
    const auto r = request_.Result();
    return r == platform::net::WebResult::ConnectionError || r == platform::net::WebResult::DataProcessingError;
  }
  bool isProtocolError() const override { return request_.IsProtocolError(); }
  std::string error() const override { return request_.Error(); }
  // The first call after completion copies the answer text into bytes_ and sets taken_, so later
  // calls return the same vector without copying. Before completion the vector is empty.
  const std::vector<std::uint8_t>& data() const override {
    if (!taken_ && isDone()) {
      const std::string& text = request_.Text();
      bytes_.assign(text.begin(), text.end());
      taken_ = true;
    }
    return bytes_;
  }
  void Abort() override { request_.Abort(); }

 private:
  static constexpr float kTimeoutSeconds = 30.0f;
  platform::net::WebRequest request_;
  mutable std::vector<std::uint8_t> bytes_;
  mutable bool taken_ = false;
};

}  // namespace

std::unique_ptr<IBundleWebRequest> CreateHttpBundleRequest(const std::string& url, std::size_t maxBytes) {
  return std::make_unique<CHttpBundleRequest>(url, maxBytes);
}

}  // namespace ZuvoEngine

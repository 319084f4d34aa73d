#pragma once
// Fetching a bundle's bytes from an address: a file on this machine (a plain path or a file://
// address) or a web server (http:// or https://). Every request is capped at kMaxBundleBytes and
// is polled from the main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZuvoEngine {

class IBundleWebRequest {
 public:
  virtual ~IBundleWebRequest() = default;
  virtual bool isDone() const = 0;
  // 0 to 1.
  virtual float downloadProgress() const = 0;
  // Could not reach the address (no server, no file, refused, timed out, too large).
  virtual bool isConnectionError() const = 0;
  // The server answered with an error status.
  virtual bool isProtocolError() const = 0;
  virtual std::string error() const = 0;
  // The bytes received, once done without an error.
  virtual const std::vector<std::uint8_t>& data() const = 0;
  virtual void Abort() = 0;
};

// Makes the request for an address; the default reads files itself and sends web addresses to
// the web client.
using BundleRequestFactory = std::function<std::unique_ptr<IBundleWebRequest>(const std::string& url, std::size_t maxBytes)>;

std::unique_ptr<IBundleWebRequest> CreateBundleRequest(const std::string& url, std::size_t maxBytes);
// Test seam: another factory (empty: the default again).
void SetBundleRequestFactory(BundleRequestFactory factory);

// The request for a local file, read whole when made.
std::unique_ptr<IBundleWebRequest> CreateFileBundleRequest(const std::string& path, std::size_t maxBytes);
// The request for a web address, through the web client.
std::unique_ptr<IBundleWebRequest> CreateHttpBundleRequest(const std::string& url, std::size_t maxBytes);

// A request that ended at once with a connection error.
std::unique_ptr<IBundleWebRequest> FailedBundleRequest(std::string error);

}  // namespace ZuvoEngine

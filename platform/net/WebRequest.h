#pragma once
// Web requests: an HTTP(S) GET run by libcurl's multi interface on one worker thread. A request
// has a time-out in real time (the wall clock, whatever clock the frame loop runs on), so a
// headless fixed-step run cannot let its virtual clock outrun a real socket: the request is done
// by its deadline at the latest. TLS peers and host names are always verified. The body is capped
// (a server's answer is untrusted). The main thread polls `IsDone()`, typically from a routine;
// everything else is read once the request is done. Releasing a request that is still running
// aborts it.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace platform::net {

enum class WebResult {
  InProgress = 0,
  Success = 1,
  ConnectionError = 2,      // no answer: refused, unreachable, time-out, TLS, aborted
  ProtocolError = 3,        // the server answered with an HTTP error status
  DataProcessingError = 4,  // the answer could not be taken (too large)
};

const char* WebResultName(WebResult result);

struct WebRequestOptions {
  float timeoutSeconds = 10.0f;
  // Bodies beyond this size fail the request with a data-processing error.
  std::size_t maxBytes = 1024 * 1024;
  // Redirects followed (to http or https only).
  long maxRedirects = 3;
};

class WebRequest {
 public:
  // Starts a GET of `url` (http or https; anything else fails at once with a connection error).
  static WebRequest Get(std::string url, const WebRequestOptions& options = {});

  WebRequest() = default;
  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  // Aborts a request still running.
  ~WebRequest();

  bool valid() const { return static_cast<bool>(state_); }
  const std::string& url() const;

  bool IsDone() const;
  // True once the request's time-out has passed in real time (it is done then, or about to be).
  bool Expired() const;
  // Blocks the calling thread until the request is done or `limit` has passed; true when done.
  bool WaitDone(std::chrono::milliseconds limit) const;
  // Stops the request; it completes as a connection error "Request aborted".
  void Abort();

  // Bytes of the body received so far (any time).
  std::size_t DownloadedBytes() const;

  // Valid once done.
  WebResult Result() const;
  bool IsConnectionError() const { return Result() == WebResult::ConnectionError; }
  bool IsProtocolError() const { return Result() == WebResult::ProtocolError; }
  // Empty on success; otherwise what went wrong, in words.
  const std::string& Error() const;
  long ResponseCode() const;
  const std::string& Text() const;

  struct State;

 private:
  explicit WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace platform::net

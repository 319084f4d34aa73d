/*
 * Runs HTTP GET requests on one worker thread through a libcurl multi handle. Get builds a State,
 * refuses other schemes on the spot and queues the rest; the worker moves each into running_,
 * drives the transfers, gathers the body in OnBody and ends them through Complete, which picks the
 * result and calls Finish. Abort only raises a flag and wakes the worker, which then does the
 * ending. The worker holds its own reference to the State, so a transfer can outlive the
 * WebRequest that began it.
 */
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace platform::net {

// The url, options and deadline are set before the State is queued and only read afterwards, so
// they need no lock.
struct WebRequest::State {
  std::string url;
  WebRequestOptions options;
  std::chrono::steady_clock::time_point deadline;

  // Written by the worker before `done` is set (release), read by others after (acquire).
  std::atomic<bool> done{false};
  std::atomic<bool> abortRequested{false};
  std::atomic<std::size_t> downloaded{0};
  WebResult result = WebResult::InProgress;
  std::string error;
  long responseCode = 0;
  std::string body;
  bool overflowed = false;

  // Worker only.
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  std::mutex waitMutex;
  std::condition_variable waitCondition;

  // Result and error are written before done, which publishes them. Storing done under waitMutex
  // closes the gap in which WaitDone has tested the flag but is not yet asleep and would miss the
  // notification.
  void Finish(WebResult r, std::string text) {
    result = r;
    error = std::move(text);
    {
      std::lock_guard lock(waitMutex);
      done.store(true, std::memory_order_release);
    }
    waitCondition.notify_all();
  }
};

namespace {

const std::string kEmpty;

// Called by libcurl on the worker thread for each block; returning fewer bytes than offered ends
// the transfer. The limit is tested before appending, so body never exceeds maxBytes: with a limit
// of 100 and 90 held, a block of 10 fits and a block of 11 is refused whole.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* state = static_cast<WebRequest::State*>(user);
  const std::size_t bytes = size * count;
  if (state->abortRequested.load(std::memory_order_relaxed)) return 0;
  if (state->body.size() + bytes > state->options.maxBytes) {
    state->overflowed = true;
    return 0;  // libcurl stops the transfer with a write error
  }
  state->body.append(data, bytes);
  state->downloaded.store(state->body.size(), std::memory_order_relaxed);
  return bytes;
}

// The one thread that runs every transfer. Started on the first request, stopped at exit.
class Worker {
 public:
  static Worker& Get() {
    static Worker worker;
    return worker;
  }

  void Submit(std::shared_ptr<WebRequest::State> state) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(state));
    }
    Wake();
  }

  void Wake() {
    // curl_multi_wakeup may be called from other threads, unlike the rest of the multi interface.
    // It cuts short the worker's curl_multi_poll.
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
  }

  ~Worker() {
    // The flag goes up before the wake, so the woken worker sees it. The join must precede the
    // clean-up, because Run uses multi_ until it returns.
    stop_.store(true);
    Wake();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    // These arrived after the worker last emptied the queue and never became transfers; finishing
    // them releases any waiter.
    for (auto& state : incoming_) state->Finish(WebResult::ConnectionError, "Request aborted");
    incoming_.clear();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

 private:
  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    if (multi_ != nullptr) thread_ = std::thread([this] { Run(); });
  }

  // Worker thread only. A request leaves here either finished or in running_ with its easy handle
  // set.
  void Start(const std::shared_ptr<WebRequest::State>& state) {
    if (state->abortRequested.load()) {
      state->Finish(WebResult::ConnectionError, "Request aborted");
      return;
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
      state->Finish(WebResult::ConnectionError, "Could not create the request");
      return;
    }
    // The deadline was fixed in Get, so time spent queued counts: a 10 second request that waited
    // 3 seconds gets about 7000 ms.
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        state->deadline - std::chrono::steady_clock::now());
    // At least 1, because libcurl reads a time-out of 0 as no time-out.
    const long timeoutMs = std::max<long>(1, static_cast<long>(remaining.count()));
    curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Get checks only the first address, so the schemes of redirect targets are limited here.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, state->options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, state->options.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Cobaltfern");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // libcurl keeps raw pointers to the State; the reference in running_, or the caller's during
    // Complete, keeps it alive until the easy handle is cleaned up.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get());
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
      state->Finish(WebResult::ConnectionError, "Could not start the request");
      return;
    }
    state->easy = easy;
    running_.push_back(state);
  }

  // Callers take the State out of running_ first and hold it themselves. The status has to be read
  // before the easy handle is destroyed.
  void Complete(const std::shared_ptr<WebRequest::State>& state, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, state->easy);
    curl_easy_cleanup(state->easy);
    state->easy = nullptr;
    state->responseCode = status;
    // Abort and overflow come first because both can reach here as libcurl's generic write error,
    // which would hide the real reason.
    if (state->abortRequested.load()) {
      state->Finish(WebResult::ConnectionError, "Request aborted");
    } else if (state->overflowed) {
      state->Finish(WebResult::DataProcessingError,
                    fmt::format("The answer is larger than {} bytes", state->options.maxBytes));
    } else if (code != CURLE_OK) {
      // The buffer usually names the particular failure, where curl_easy_strerror describes only
      // the code.
      std::string text = state->errorBuffer[0] != '\0' ? state->errorBuffer : curl_easy_strerror(code);
      state->Finish(WebResult::ConnectionError, std::move(text));
    } else if (status >= 400) {
      // A 404 is a completed transfer with CURLE_OK, so it is told apart by status; its body stays
      // readable through Text.
      state->Finish(WebResult::ProtocolError, fmt::format("HTTP/1.1 {}", status));
    } else {
      state->Finish(WebResult::Success, {});
    }
  }

  void Run() {
    while (!stop_.load()) {
      {
        // Swapping keeps the mutex for a moment only, so Submit does not wait while handles are
        // set up.
        std::deque<std::shared_ptr<WebRequest::State>> fresh;
        {
          std::lock_guard lock(mutex_);
          fresh.swap(incoming_);
        }
        for (auto& state : fresh) Start(state);
      }
      // Aborted or past their deadline (a backstop to libcurl's own time-out).
      const auto now = std::chrono::steady_clock::now();
      for (std::size_t i = 0; i < running_.size();) {
        auto& state = running_[i];
        const bool aborted = state->abortRequested.load();
        // The 250 ms of grace let libcurl report its own time-out first: a deadline at 10.000 s is
        // enforced here from 10.250 s.
        if (aborted || now >= state->deadline + std::chrono::milliseconds(250)) {
          // state refers to a slot in running_, so it is moved out before the erase. The next
          // element then slides into slot i, hence no increment.
          auto finished = std::move(state);
          running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
          Complete(finished, aborted ? CURLE_ABORTED_BY_CALLBACK : CURLE_OPERATION_TIMEDOUT);
          continue;
        }
        ++i;
      }

      int active = 0;
      curl_multi_perform(multi_, &active);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        for (std::size_t i = 0; i < running_.size(); ++i) {
          if (running_[i]->easy != message->easy_handle) continue;
          auto finished = std::move(running_[i]);
          running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
          // The result is passed by value, since removing the easy handle inside Complete
          // invalidates message.
          Complete(finished, message->data.result);
          break;
        }
      }
      if (stop_.load()) break;
      // Returns early on socket activity or Wake. With transfers running, the 50 ms cap keeps the
      // deadline check regular; an idle worker sleeps up to a second.
      curl_multi_poll(multi_, nullptr, 0, running_.empty() ? 1000 : 50, nullptr);
    }
    // Each easy handle is detached here, before the destructor cleans up the multi handle they
    // belong to.
    for (auto& state : running_) {
      curl_multi_remove_handle(multi_, state->easy);
      curl_easy_cleanup(state->easy);
      state->easy = nullptr;
      state->Finish(WebResult::ConnectionError, "Request aborted");
    }
    running_.clear();
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::deque<std::shared_ptr<WebRequest::State>> incoming_;
  std::vector<std::shared_ptr<WebRequest::State>> running_;  // worker only
};

bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

}  // namespace

const char* WebResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
  }
  return "InProgress";
}

WebRequest WebRequest::Get(std::string url, const WebRequestOptions& options) {
  auto state = std::make_shared<State>();
  state->url = std::move(url);
  state->options = options;
  // Zero, negative and NaN all fail the comparison and become 1 ms, so such a request soon times
  // out.
  const float seconds = options.timeoutSeconds > 0.0f ? options.timeoutSeconds : 0.001f;
  state->deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(seconds));
  if (!StartsWith(state->url, "http://") && !StartsWith(state->url, "https://")) {
    // Finished before the handle is returned, so the caller gets a request that is already done
    // and the worker is not involved.
    state->Finish(WebResult::ConnectionError, fmt::format("Unsupported address \"{}\": only http and https", state->url));
    return WebRequest(std::move(state));
  }
  Worker::Get().Submit(state);
  return WebRequest(std::move(state));
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // The request being replaced is aborted, as no handle would be left to read it. Without the
    // self-check, assigning a request to itself would abort it.
    Abort();
    state_ = std::move(other.state_);
  }
  return *this;
}

WebRequest::~WebRequest() { Abort(); }

const std::string& WebRequest::url() const { return state_ ? state_->url : kEmpty; }

bool WebRequest::IsDone() const { return !state_ || state_->done.load(std::memory_order_acquire); }

bool WebRequest::Expired() const { return !state_ || std::chrono::steady_clock::now() >= state_->deadline; }

// False means the limit passed first; the request keeps running and can be waited on again.
bool WebRequest::WaitDone(std::chrono::milliseconds limit) const {
  if (!state_) return true;
  std::unique_lock lock(state_->waitMutex);
  return state_->waitCondition.wait_for(lock, limit, [&] { return state_->done.load(std::memory_order_acquire); });
}

void WebRequest::Abort() {
  // A finished request keeps its result. Otherwise it may still be unfinished on return, until the
  // worker acts on the flag.
  if (!state_ || IsDone()) return;
  state_->abortRequested.store(true);
  Worker::Get().Wake();
}

std::size_t WebRequest::DownloadedBytes() const {
  // Usable during the transfer, unlike body, because the count is atomic. Relaxed order is enough
  // as no other data is read on the strength of it.
  return state_ ? state_->downloaded.load(std::memory_order_relaxed) : 0;
}

// An empty handle reports InProgress although IsDone is true for it, so a loop should test IsDone.
WebResult WebRequest::Result() const { return IsDone() && state_ ? state_->result : WebResult::InProgress; }

const std::string& WebRequest::Error() const { return IsDone() && state_ ? state_->error : kEmpty; }

long WebRequest::ResponseCode() const { return IsDone() && state_ ? state_->responseCode : 0; }

const std::string& WebRequest::Text() const { return IsDone() && state_ ? state_->body : kEmpty; }

}  // namespace platform::net

/*
 * Turns an address into a request for a bundle's bytes. CreateBundleRequest hands the address to
 * an installed factory if there is one, otherwise its prefix picks the web client or the file
 * reader. A file is read to its end inside the call, so the request that comes back is already
 * done and holds either the bytes or an error text.
 */
#include "engine/services/bundles/CBundleWebRequest.h"

#include <fmt/format.h>

#include <cstdio>
#include <sys/stat.h>

namespace ZuvoEngine {

namespace {

BundleRequestFactory& Factory() {
  static BundleRequestFactory factory;
  return factory;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The error text alone decides the outcome: empty means success, anything else reads as a
// connection error.
class CFinishedRequest : public IBundleWebRequest {
 public:
  CFinishedRequest(std::vector<std::uint8_t> bytes, std::string err) : bytes_(std::move(bytes)), error_(std::move(err)) {}
  bool isDone() const override { return true; }
  float downloadProgress() const override { return 1.0f; }
  bool isConnectionError() const override { return !error_.empty(); }
  bool isProtocolError() const override { return false; }
  std::string error() const override { return error_; }
  const std::vector<std::uint8_t>& data() const override { return bytes_; }
  void Abort() override {}

 private:
  std::vector<std::uint8_t> bytes_;
  std::string error_;
};

}  // namespace

std::unique_ptr<IBundleWebRequest> FailedBundleRequest(std::string error) {
  return std::make_unique<CFinishedRequest>(std::vector<std::uint8_t>{}, std::move(error));
}

std::unique_ptr<IBundleWebRequest> CreateFileBundleRequest(const std::string& path, std::size_t maxBytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FailedBundleRequest("no file at " + path);
  // Turns an oversized file away before any of it is read; a file of exactly maxBytes passes.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    return FailedBundleRequest(fmt::format("the file is larger than {} bytes", maxBytes));
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return FailedBundleRequest("cannot open " + path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  std::size_t n = 0;
  bool tooLarge = false;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // Checked before the append, so the buffer never holds more than maxBytes.
    if (bytes.size() + n > maxBytes) {
      tooLarge = true;  // grew since it was looked at
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  // fread returns 0 both at the end and on an error; the stream has to be asked which before
  // fclose ends it.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (tooLarge) return FailedBundleRequest(fmt::format("the file is larger than {} bytes", maxBytes));
  if (failed) return FailedBundleRequest("cannot read " + path);
  return std::make_unique<CFinishedRequest>(std::move(bytes), std::string());
}

std::unique_ptr<IBundleWebRequest> CreateBundleRequest(const std::string& url, std::size_t maxBytes) {
  if (Factory()) return Factory()(url, maxBytes);
  if (StartsWith(url, "http://") || StartsWith(url, "https://")) return CreateHttpBundleRequest(url, maxBytes);
  if (StartsWith(url, "file://")) return CreateFileBundleRequest(url.substr(7), maxBytes);
  // Any other scheme stops here, or it would be opened as a plain path below.
  if (url.find("://") != std::string::npos) return FailedBundleRequest("unsupported address " + url);
  return CreateFileBundleRequest(url, maxBytes);
}

void SetBundleRequestFactory(BundleRequestFactory factory) { Factory() = std::move(factory); }

}  // namespace ZuvoEngine

#pragma once
// A small web server for tests, inside the test program: it listens on 127.0.0.1 only, on a port
// the system picks, serves what the test puts in it, records every path asked for, and stops when
// it goes out of scope.

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
 public:
  LocalHttpServer() {
    // One request a connection, so stopping never waits for an idle client's connection.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LocalHttpServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Serves `body` with `status` at `path`, after `delay`.
  void Serve(const std::string& path, std::string body, int status = 200,
             std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    server_.Get(path, [this, body = std::move(body), status, delay](const httplib::Request& request,
                                                                      httplib::Response& response) {
      Record(request.path);
      if (delay.count() > 0) std::this_thread::sleep_for(delay);
      response.status = status;
      response.set_content(body, "application/json");
    });
  }

  std::vector<std::string> Paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  void Record(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.push_back(path);
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
};

// A port on 127.0.0.1 that nobody listens on: one the system handed out for a moment and took back.
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

}  // namespace testing_support

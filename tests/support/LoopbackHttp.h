#pragma once
// A small HTTP server on 127.0.0.1 for tests of the game's web requests. Each path answers in one
// of a few ways, including the bad ones a real server can show: an error status, no answer at
// all, a huge declared length, or a body that never stops.
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class LoopbackHttp {
 public:
  struct Route {
    enum class Kind {
      Answer,       // the status, then the body with its length
      Stall,        // reads the request and never answers
      DeclareHuge,  // declares a 1 GiB body and sends filler until the client leaves
      Endless,      // no length; sends filler until the client leaves (or streamBytes are out)
      Redirect,     // 302 to `body`
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::size_t streamBytes = 64u * 1024u * 1024u;
  };

  static Route Answer(int status, std::string body) { return Route{Route::Kind::Answer, status, std::move(body)}; }
  static Route Stall() { return Route{Route::Kind::Stall, 0, {}}; }
  static Route DeclareHuge() { return Route{Route::Kind::DeclareHuge, 200, {}}; }
  static Route Endless(std::size_t bytes) { return Route{Route::Kind::Endless, 200, {}, bytes}; }
  static Route Redirect(std::string location) { return Route{Route::Kind::Redirect, 302, std::move(location)}; }

  LoopbackHttp();
  ~LoopbackHttp();
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  void Add(const std::string& path, Route route);
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  // The paths asked for, in order.
  std::vector<std::string> Requests() const;
  // The paths of stalled requests whose client has hung up, in order.
  std::vector<std::string> HungUp() const;

  // A port on 127.0.0.1 that nothing listens on (bound, then closed).
  static int ClosedPort();

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mu_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
  std::vector<std::string> hungUp_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace testsupport

/*
 * Runs a small HTTP server on a loopback port that the system picks, and answers each path with
 * the behaviour registered for it, from a plain reply to a stalled or oversized one. The
 * constructor binds, listens and starts an accepting thread, which hands each connection to a
 * worker thread for a single request. Routes, seen paths and hang-ups are shared between threads
 * under one mutex. Waits for input last at most 50 ms at a time, so that the stop flag is noticed
 * soon and the destructor can join the threads.
 */
#include "support/LoopbackHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Binding to port 0 lets the kernel choose, so the real number has to be read back from the
// socket, in host byte order.
int BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) throw std::runtime_error("getsockname");
  return ntohs(a.sin_port);
}

// Waits for fd to become readable (or closed), up to `ms`; false on timeout.
bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

// One send may take only part of the data, so it loops. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would kill the process; a send timeout also ends up as
// false.
bool SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LoopbackHttp::LoopbackHttp() {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) throw std::runtime_error("socket");
  const sockaddr_in a = Loopback(0);
  if (::bind(listen_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 16) != 0)
    throw std::runtime_error("bind/listen");
  port_ = BoundPort(listen_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttp::~LoopbackHttp() {
  stop_ = true;
  ::shutdown(listen_, SHUT_RDWR);
  // The acceptor goes first: once it has ended, no worker can be added while the list is being
  // joined.
  acceptor_.join();
  for (std::thread& t : workers_) t.join();
  ::close(listen_);
}

void LoopbackHttp::Add(const std::string& path, Route route) {
  std::lock_guard lock(mu_);
  routes_[path] = std::move(route);
}

std::string LoopbackHttp::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttp::Requests() const {
  std::lock_guard lock(mu_);
  return requests_;
}

std::vector<std::string> LoopbackHttp::HungUp() const {
  std::lock_guard lock(mu_);
  return hungUp_;
}

// The socket is bound but never listens, and is closed before returning, so the number was free a
// moment ago and nothing here accepts on it.
int LoopbackHttp::ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in a = Loopback(0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind");
  const int port = BoundPort(fd);
  ::close(fd);
  return port;
}

void LoopbackHttp::AcceptLoop() {
  while (!stop_) {
    if (!WaitReadable(listen_, 50)) continue;
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stop_) return;
      continue;
    }
    // A client that stops reading must not hold a sending thread (and the server's end) forever.
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    std::lock_guard lock(mu_);
    workers_.emplace_back([this, fd] {
      Serve(fd);
      ::close(fd);
    });
  }
}

void LoopbackHttp::Serve(int fd) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (stop_) return;
    if (!WaitReadable(fd, 50)) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<std::size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const std::size_t a = request.find(' ');
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from index 4.
  const std::size_t b = request.find(' ', a + 1);
  const std::string path = request.substr(a + 1, b - a - 1);
  Route route;
  bool found = false;
  {
    std::lock_guard lock(mu_);
    // Noted before any reply and also for unknown paths, so a client holding its answer already
    // finds the path in Requests().
    requests_.push_back(path);
    if (auto it = routes_.find(path); it != routes_.end()) {
      // Copied so that the slow sending below runs without the lock.
      route = it->second;
      found = true;
    }
  }
  if (!found) {
    route.status = 404;
    route.body = "no such page";
  }
  const std::string filler(64 * 1024, 'x');
  switch (route.kind) {
    case Route::Kind::Answer:
      SendAll(fd, "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(route.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + route.body);
      break;
    case Route::Kind::Redirect:
      SendAll(fd,
              "HTTP/1.1 302 Found\r\nLocation: " + route.body + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      break;
    case Route::Kind::Stall:
      // Hold the connection open, silent, until the client gives up or the server stops.
      while (!stop_) {
        // Readable with recv giving 0 or less means the client has gone; further bytes from it are
        // dropped and the wait goes on.
        if (WaitReadable(fd, 50) && ::recv(fd, buf, sizeof buf, 0) <= 0) {
          std::lock_guard lock(mu_);
          hungUp_.push_back(path);
          break;
        }
      }
      break;
    case Route::Kind::DeclareHuge:
    case Route::Kind::Endless: {
      // Both stream filler; one announces 1 GiB, the other gives no length, so only the close
      // marks its end.
      const bool declared = route.kind == Route::Kind::DeclareHuge;
      if (!SendAll(fd, std::string("HTTP/1.1 200 OK\r\n") + (declared ? "Content-Length: 1073741824\r\n" : "") +
                           "Connection: close\r\n\r\n"))
        break;
      // The limit is checked before each 64 KiB block, so the total rounds up: 100000 sends two
      // blocks, 131072 bytes.
      std::size_t sent = 0;
      while (!stop_ && sent < route.streamBytes && SendAll(fd, filler)) sent += filler.size();
      break;
    }
  }
  ::shutdown(fd, SHUT_WR);
  // Let the client read to the end before the socket goes.
  while (!stop_ && WaitReadable(fd, 50)) {
    // Closing with unread input can make TCP reset the connection and cost the client the tail of
    // the reply. The loop ends when the client closes or after 50 ms of silence.
    if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
  }
}

}  // namespace testsupport

#pragma once
// HTTP GET through libcurl, driven from the frame loop.
//
// A request never blocks its caller: Start only checks the URL and hands the transfer to a curl
// multi handle, and every Poll does whatever network work is ready without waiting (names are
// resolved on curl's own resolver thread). The routine form polls once a frame, so the answer,
// good or bad, reaches its callback on the main thread, in the frame loop, like everything else.
//
// Only http and https are fetched, redirects included. A request gives up after a connect and a
// total timeout, and refuses an answer larger than its size cap: one with a larger declared
// length before its body arrives, one without a length as soon as it grows past the cap. Only a
// 2xx answer counts as success; any other status, and every transport failure, comes back as a
// failure with the status or the reason.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace engine::net {

struct HttpOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};  // the whole request: connect, redirects, body
  std::size_t maxBytes = 8u * 1024u * 1024u;       // the answer's body
  long maxRedirects = 5;
};

enum class HttpOutcome {
  Pending,
  Success,    // a 2xx status; body holds the answer
  HttpError,  // an answer with any other status; body holds what the server sent
  Failed,     // no usable answer: a refused or malformed URL, no connection, a timeout, too large
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::Pending;
  long status = 0;  // the HTTP status of the last answer; 0 when none came
  std::string body;
  std::string error;  // what went wrong, for the log; empty on success
  bool IsOk() const { return outcome == HttpOutcome::Success; }
};

// The reason a URL cannot be fetched ("" when it can): it must parse as an absolute http or
// https URL with a host.
std::string CheckHttpUrl(std::string_view url);

class HttpGet {
 public:
  // Starts the request. A URL that cannot be fetched gives a request that is already done, with
  // the reason as its error.
  static std::shared_ptr<HttpGet> Start(std::string url, HttpOptions options = {});
  ~HttpGet();  // abandons a request that is still running, at once
  HttpGet(const HttpGet&) = delete;
  HttpGet& operator=(const HttpGet&) = delete;

  // Moves the transfer on without waiting; true once the request has finished.
  bool Poll();
  bool IsDone() const;
  const HttpResponse& response() const;
  const std::string& url() const;

 private:
  HttpGet();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A routine that runs one GET, polling it once a frame, and then calls `done` with the response.
// Abandoning the routine (its owner destroyed) abandons the request; `done` is then not called.
Routine Fetch(std::string url, HttpOptions options, std::function<void(const HttpResponse&)> done);

}  // namespace engine::net

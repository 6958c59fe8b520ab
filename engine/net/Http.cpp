#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <mutex>
#include <new>
#include <utility>

#include <fmt/format.h>

namespace engine::net {

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

long Millis(std::chrono::milliseconds ms) {
  return static_cast<long>(std::clamp<std::chrono::milliseconds::rep>(ms.count(), 1, LONG_MAX));
}

}  // namespace

std::string CheckHttpUrl(std::string_view url) {
  if (url.empty()) return "the URL is empty";
  if (url.find('\0') != std::string_view::npos) return "the URL holds a NUL character";
  GlobalInit();
  std::unique_ptr<CURLU, UrlFree> u(curl_url());
  if (!u) return "out of memory";
  const std::string text(url);
  if (const CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK)
    return fmt::format("malformed URL ({})", curl_url_strerror(rc));
  char* scheme = nullptr;
  if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr)
    return "the URL has no scheme";
  const std::string s = Lower(scheme);
  curl_free(scheme);
  if (s != "http" && s != "https") return fmt::format("only http and https URLs are fetched, not {}", s);
  char* host = nullptr;
  if (curl_url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr || *host == '\0') {
    curl_free(host);
    return "the URL has no host";
  }
  curl_free(host);
  return {};
}

struct HttpGet::Impl {
  std::string url;
  HttpOptions options;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
  bool done = false;
  HttpResponse response;

  ~Impl() { Release(); }

  void Release() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    easy = nullptr;
    multi = nullptr;
  }

  void Fail(std::string why) {
    response.outcome = HttpOutcome::Failed;
    response.error = std::move(why);
    response.body.clear();
    done = true;
    Release();
  }

  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const std::size_t bytes = size * count;
    if (bytes > self->options.maxBytes - std::min(self->options.maxBytes, self->response.body.size())) {
      self->tooLarge = true;
      return 0;  // anything but `bytes` ends the transfer with CURLE_WRITE_ERROR
    }
    try {
      self->response.body.append(data, bytes);
    } catch (const std::bad_alloc&) {
      self->tooLarge = true;
      return 0;
    }
    return bytes;
  }

  void Finish(CURLcode rc) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (rc == CURLE_OK) {
      if (status >= 200 && status < 300) {
        response.outcome = HttpOutcome::Success;
        done = true;
        Release();
        return;
      }
      response.outcome = HttpOutcome::HttpError;
      response.error = fmt::format("HTTP {}", status);
      done = true;
      Release();
      return;
    }
    if (tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
      return Fail(fmt::format("the answer is larger than {} bytes", options.maxBytes));
    const std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(rc));
    Fail(detail);
  }
};

HttpGet::HttpGet() : impl_(std::make_unique<Impl>()) {}

HttpGet::~HttpGet() = default;

std::shared_ptr<HttpGet> HttpGet::Start(std::string url, HttpOptions options) {
  std::shared_ptr<HttpGet> req(new HttpGet());
  Impl& m = *req->impl_;
  m.url = std::move(url);
  m.options = options;
  if (m.options.maxBytes == 0) m.options.maxBytes = 1;  // a cap of 0 would mean "no cap" to curl
  if (std::string why = CheckHttpUrl(m.url); !why.empty()) {
    m.Fail(std::move(why));
    return req;
  }
  GlobalInit();
  m.multi = curl_multi_init();
  m.easy = curl_easy_init();
  if (!m.multi || !m.easy) {
    m.Fail("libcurl could not start a request");
    return req;
  }
  CURL* e = m.easy;
  bool ok = true;
  auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
  set(curl_easy_setopt(e, CURLOPT_URL, m.url.c_str()));
  // Protocols are limited here as well as in CheckHttpUrl, so that a redirect cannot lead to
  // file://, ftp:// or anything else libcurl would otherwise follow.
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
  set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, m.options.maxRedirects));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(m.options.connectTimeout)));
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(m.options.totalTimeout)));
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m.options.maxBytes)));
  // The game's threads must never see curl's SIGALRM; the threaded resolver needs none.
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m.errorText));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnData));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &m));
  set(curl_easy_setopt(e, CURLOPT_USERAGENT, "tiles/" TILES_VERSION));
  if (!ok) {
    m.Fail("libcurl refused the request's options");
    return req;
  }
  if (curl_multi_add_handle(m.multi, e) != CURLM_OK) {
    m.Fail("libcurl could not start a request");
    return req;
  }
  return req;
}

bool HttpGet::Poll() {
  Impl& m = *impl_;
  if (m.done) return true;
  int running = 0;
  if (const CURLMcode mc = curl_multi_perform(m.multi, &running); mc != CURLM_OK) {
    m.Fail(curl_multi_strerror(mc));
    return true;
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == m.easy) {
      m.Finish(msg->data.result);
      break;
    }
  }
  return m.done;
}

bool HttpGet::IsDone() const { return impl_->done; }
const HttpResponse& HttpGet::response() const { return impl_->response; }
const std::string& HttpGet::url() const { return impl_->url; }

Routine Fetch(std::string url, HttpOptions options, std::function<void(const HttpResponse&)> done) {
  std::shared_ptr<HttpGet> req = HttpGet::Start(std::move(url), options);
  if (!req->IsDone()) {
    // A named awaiter: GCC 12 destroys a temporary awaiter in a co_await expression twice, which
    // would release a captured shared_ptr twice. The frame keeps `req` alive for the wait.
    HttpGet* pending = req.get();
    Until wait{[pending] { return pending->Poll(); }};
    co_await wait;
  }
  if (done) done(req->response());
}

}  // namespace engine::net

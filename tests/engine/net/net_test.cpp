// Digests, Base64, AES and HTTP GET of the engine's network layer. The expected digests and
// cipher texts were computed once with the openssl command line, e.g.
//   printf '%s' abc | openssl dgst -md5
//   printf '%s' abc | openssl enc -aes-256-ecb -K <hex of the key> -nosalt | openssl base64 -A
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Aes.h"
#include "engine/net/Base64.h"
#include "engine/net/Digest.h"
#include "engine/net/Http.h"
#include "support/LoopbackHttp.h"

namespace {

using engine::net::HttpOutcome;
using testsupport::LoopbackHttp;
using namespace std::chrono_literals;

constexpr std::string_view kKey256 = "73915820467391582046739158204673";

TEST(Digest, Md5MatchesOpenSslCommandLine) {
  struct Case {
    std::string text, hex;
  };
  const Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"道空悟", "7F1F3B586DC607412324FA4BBB1E3EE3"},
      {"Level_3: {\"ID\":3,\"Name\":\"Gate\"} 存档", "6282DAA33F98E00519C1996891B97C75"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::net::HexUpper(engine::net::Md5(c.text)), c.hex) << c.text;
}

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"", ""},
      {"abc", "YWJj"},
      {"道空悟", "6YGT56m65oKf"},
      {"?>?>", "Pz4/Pg=="},
      {"\xfb\xff\xbf\xfb", "+/+/+w=="},  // the two characters where the URL-safe alphabet differs
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::net::Base64Encode(c.bytes), c.text);
    EXPECT_EQ(engine::net::Base64Decode(c.text), c.bytes) << c.text;
  }
  // Line breaks and spaces of wrapped text are skipped.
  EXPECT_EQ(engine::net::Base64Decode("Pz4/\r\nPg =="), "?>?>");
}

TEST(Base64, RefusesWhatIsNotStandardBase64) {
  for (const char* bad : {"-_-_-w==", "Pz4_Pg==", "YWJ", "YWJj=", "Y=Jj", "====", "YW==YWJj", "YWJj\x01", "道空"})
    EXPECT_FALSE(engine::net::Base64Decode(bad).has_value()) << bad;
}

TEST(Aes, EcbWithPkcs7MatchesOpenSslCommandLine) {
  struct Case {
    std::string plain, base64;
  };
  const Case cases[] = {
      {"", "AFaXXOBUrQQCrnnajERGdQ=="},  // one block of padding
      {"abc", "w/k3mwJiyZSvOa9KqB3OLQ=="},
      {"0123456789abcdef", "RHqOv3Aj2dg6/DhkCCYteQBWl1zgVK0EAq552oxERnU="},  // a whole block gains a padding block
      {"道空悟", "dYXC9f5mj6VdcaqqVLtNJg=="},
      {"Level_3: {\"ID\":3,\"Name\":\"Gate\"} 存档",
       "FTPFKTC6uXC9YBq9aJubTzo6/byURkcuUMG+N6OCTMBafDNTmwqZp+r7yaJoiQmh"},
  };
  for (const Case& c : cases) {
    const auto cipher = engine::net::AesEcbEncrypt(kKey256, c.plain);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(engine::net::Base64Encode(*cipher), c.base64) << c.plain;
    EXPECT_EQ(engine::net::AesEcbDecrypt(kKey256, *engine::net::Base64Decode(c.base64)), c.plain);
  }
  // The 128-bit form with the first half of the key, also from the command line.
  EXPECT_EQ(engine::net::Base64Encode(*engine::net::AesEcbEncrypt(kKey256.substr(0, 16), "abc")),
            "yAfowEylaoG58wQEF4G/fA==");
}

TEST(Aes, RefusesBadKeysAndBadCipherTexts) {
  std::string error;
  EXPECT_FALSE(engine::net::AesEcbEncrypt("short key", "abc", &error).has_value());
  EXPECT_NE(error.find("16, 24 or 32"), std::string::npos);
  const std::string cipher = *engine::net::Base64Decode("w/k3mwJiyZSvOa9KqB3OLQ==");
  EXPECT_FALSE(engine::net::AesEcbDecrypt(kKey256, cipher.substr(0, 15)).has_value());  // not whole blocks
  EXPECT_FALSE(engine::net::AesEcbDecrypt(kKey256, "").has_value());
  // A wrong key: the padding check fails (for this text, as for nearly every one).
  EXPECT_FALSE(engine::net::AesEcbDecrypt("03915820467391582046739158204673", cipher, &error).has_value());
  EXPECT_NE(error.find("padding"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// HTTP

// Polls as the frame loop would, a little apart, until the request ends (or a generous guard
// passes, so that a broken timeout fails the test instead of hanging it).
const engine::net::HttpResponse& Finish(engine::net::HttpGet& req) {
  const auto guard = std::chrono::steady_clock::now() + 20s;
  while (!req.Poll() && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(2ms);
  EXPECT_TRUE(req.IsDone()) << "the request never ended: " << req.url();
  return req.response();
}

// Within the guard above, yet far more than a loopback answer needs even from a sanitizer build
// on a busy machine: a timeout here would pass for the fault a case is about.
engine::net::HttpOptions Quick() {
  engine::net::HttpOptions o;
  o.connectTimeout = 10s;
  o.totalTimeout = 10s;
  return o;
}

TEST(Http, A2xxAnswerIsTheOnlySuccess) {
  LoopbackHttp server;
  server.Add("/table.json", LoopbackHttp::Answer(200, R"([{"ID":1}])"));
  server.Add("/broken", LoopbackHttp::Answer(500, "oops"));
  auto ok = engine::net::HttpGet::Start(server.Url("/table.json"), Quick());
  EXPECT_FALSE(ok->IsDone()) << "Start must not wait for the answer";
  const auto& r = Finish(*ok);
  EXPECT_EQ(r.outcome, HttpOutcome::Success);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"([{"ID":1}])");
  EXPECT_EQ(r.error, "");

  struct Case {
    std::string path;
    long status;
  };
  for (const Case& c : {Case{"/missing.json", 404}, Case{"/broken", 500}}) {
    auto req = engine::net::HttpGet::Start(server.Url(c.path), Quick());
    const auto& e = Finish(*req);
    EXPECT_EQ(e.outcome, HttpOutcome::HttpError) << c.path;
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.error, "HTTP " + std::to_string(c.status));
    EXPECT_FALSE(e.IsOk());
  }
}

TEST(Http, TransportFailuresComeBackWithAReason) {
  LoopbackHttp server;
  server.Add("/stall", LoopbackHttp::Stall());
  server.Add("/huge", LoopbackHttp::DeclareHuge());
  server.Add("/endless", LoopbackHttp::Endless(4u * 1024u * 1024u));
  server.Add("/to-file", LoopbackHttp::Redirect("file:///etc/passwd"));

  engine::net::HttpOptions stalled = Quick();
  stalled.totalTimeout = 300ms;
  engine::net::HttpOptions capped = Quick();
  capped.maxBytes = 64 * 1024;
  struct Case {
    std::string url;
    engine::net::HttpOptions options;
    std::string reasonPart;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(LoopbackHttp::ClosedPort()) + "/x", Quick(), "onnect"},
      {server.Url("/stall"), stalled, "timed out"},
      // A 1 GiB answer is refused on its declared length, before its body is read.
      {server.Url("/huge"), Quick(), "larger than 8388608 bytes"},
      // Without a declared length the cap applies as the body arrives.
      {server.Url("/endless"), capped, "larger than 65536 bytes"},
      // Redirects are held to http and https as well.
      {server.Url("/to-file"), Quick(), "file"},
  };
  for (const Case& c : cases) {
    auto req = engine::net::HttpGet::Start(c.url, c.options);
    const auto& r = Finish(*req);
    EXPECT_EQ(r.outcome, HttpOutcome::Failed) << c.url;
    EXPECT_NE(r.error.find(c.reasonPart), std::string::npos) << c.url << ": " << r.error;
    EXPECT_EQ(r.body, "") << c.url;
  }
}

TEST(Http, UrlsThatCannotBeFetchedFailAtOnce) {
  struct Case {
    std::string url, reasonPart;
  };
  const Case cases[] = {
      {"", "empty"},
      {"not a url", "malformed"},
      {"http://", "malformed"},
      {"http://exa mple.com/", "malformed"},
      {"/streaming/table.json", "malformed"},
      {"ftp://127.0.0.1/table.json", "only http and https"},
      {"file:///etc/passwd", "only http and https"},
      {std::string("http://127.0.0.1/a\0b", 20), "NUL"},
  };
  for (const Case& c : cases) {
    auto req = engine::net::HttpGet::Start(c.url);
    ASSERT_TRUE(req->IsDone()) << c.url;
    EXPECT_TRUE(req->Poll());
    EXPECT_EQ(req->response().outcome, HttpOutcome::Failed);
    EXPECT_NE(req->response().error.find(c.reasonPart), std::string::npos) << c.url << ": " << req->response().error;
  }
  EXPECT_EQ(engine::net::CheckHttpUrl("HTTPS://Example.com/x.json"), "");
}

// Waits (as a guard, not a measure) until the server has seen the client hang up.
bool SeesHangUp(const LoopbackHttp& server) {
  const auto guard = std::chrono::steady_clock::now() + 10s;
  while (server.HungUp().empty() && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(2ms);
  return !server.HungUp().empty();
}

TEST(Http, AnAbandonedRequestHangsUpAtOnce) {
  LoopbackHttp server;
  server.Add("/stall", LoopbackHttp::Stall());
  auto req = engine::net::HttpGet::Start(server.Url("/stall"));  // default timeouts: far away
  while (server.Requests().empty()) {
    req->Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(req->Poll());
  req.reset();
  EXPECT_TRUE(SeesHangUp(server));
}

class Host : public engine::Component {};

TEST(Http, FetchHandsTheAnswerOverInALaterFrame) {
  engine::Log::SetConsoleEnabled(false);
  LoopbackHttp server;
  server.Add("/a.json", LoopbackHttp::Answer(200, "[1]"));
  engine::World world;
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
  std::string body;
  int calls = 0;
  host->StartRoutine(engine::net::Fetch(server.Url("/a.json"), Quick(), [&](const engine::net::HttpResponse& r) {
    ++calls;
    body = r.body;
  }));
  EXPECT_EQ(calls, 0) << "the answer never comes within the call that starts the request";
  const auto guard = std::chrono::steady_clock::now() + 20s;
  while (calls == 0 && std::chrono::steady_clock::now() < guard) {
    world.Step(1.f / 60);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(body, "[1]");

  // A routine whose owner goes away drops its request and never calls back.
  server.Add("/stall", LoopbackHttp::Stall());
  Host* doomed = engine::GameObject::Create("Doomed")->AddComponent<Host>();
  bool called = false;
  doomed->StartRoutine(
      engine::net::Fetch(server.Url("/stall"), {}, [&](const engine::net::HttpResponse&) { called = true; }));
  while (server.Requests().size() < 2) {
    world.Step(1.f / 60);
    std::this_thread::sleep_for(1ms);
  }
  engine::Destroy(doomed->gameObject());
  world.Step(1.f / 60);
  EXPECT_TRUE(SeesHangUp(server));
  world.Step(1.f / 60);
  EXPECT_FALSE(called);
}

}  // namespace

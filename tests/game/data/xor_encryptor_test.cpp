// Files scrambled with a repeating XOR key, in place or into another file, over several frames.
#include "game/data/XOREncryptor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/RunTiles.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

class Host : public engine::Component {};

constexpr std::size_t MiB = 1024 * 1024;

std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

// What the file must become: each byte XOR the key, up to `upTo`; the bytes after it as they were.
std::string Xored(std::string s, const std::string& key, std::size_t upTo = std::string::npos) {
  for (std::size_t i = 0; i < s.size() && i < upTo; ++i) s[i] = static_cast<char>(s[i] ^ key[i % key.size()]);
  return s;
}

struct XorTest : ::testing::Test {
  XorTest() {
    engine::Log::SetConsoleEnabled(false);
    folder = testsupport::MakeTempDir("tiles-xor");
  }
  ~XorTest() override {
    XOREncryptor::XorKey = "MintLatticeBow58";
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, ec);
    fs::remove_all(folder, ec);
  }

  std::string Path(const std::string& name) const { return folder + "/" + name; }

  // Starts the routine (it runs up to its first wait at once) and steps frames until it is over;
  // answers the number of frames that took.
  int Run(engine::Routine routine, int maxFrames = 1000) {
    engine::RoutineHandle h = host->StartRoutine(std::move(routine));
    int frames = 0;
    while (h.IsRunning() && frames < maxFrames) {
      world.Step(1.f / 60);
      ++frames;
    }
    return frames;
  }

  // Everything in the folder: no temporary file may be left behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder;
  engine::World world;
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
  engine::ScopedLogCapture log;
};

TEST_F(XorTest, InPlaceWithAKeyThatDoesNotDivideTheChunkRoundTripsOverThreeFrames) {
  XOREncryptor::XorKey = "道k5";  // 5 bytes; 2 MiB is no multiple of it
  const std::string original = Pattern(5 * MiB + 3);
  const std::string file = Path("big.bin");
  testsupport::WriteFile(file, original);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  std::optional<std::vector<uint8_t>> buffer;
  // Chunks of 2, 2 and 1 MiB (+3), a frame after each.
  const int frames = Run(
      XOREncryptor::EncryptFileXORStreaming(file, file, [&](const std::vector<uint8_t>& b) { buffer = b; }));
  EXPECT_EQ(frames, 3);
  ASSERT_TRUE(buffer.has_value());
  EXPECT_EQ(buffer->size(), XOREncryptor::kChunkBytes);
  const std::string once = Xored(original, XOREncryptor::XorKey);
  ASSERT_EQ(testsupport::ReadFile(file), once);
  // The working buffer starts with the last chunk written.
  EXPECT_EQ(std::string(buffer->begin(), buffer->begin() + MiB + 3), once.substr(4 * MiB));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  Run(XOREncryptor::EncryptFileXORStreaming(file, file, {}));
  EXPECT_EQ(testsupport::ReadFile(file), original);
  EXPECT_EQ(Listing(), std::vector<std::string>{"big.bin"});
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(XorTest, IntoAnotherFileAndEmptyFiles) {
  const std::string original = Pattern(3000);
  testsupport::WriteFile(Path("in"), original);
  bool done = false;
  Run(XOREncryptor::EncryptFileXORStreaming(Path("in"), Path("out"),
                                            [&](const std::vector<uint8_t>&) { done = true; }));
  EXPECT_TRUE(done);
  EXPECT_EQ(testsupport::ReadFile(Path("in")), original);
  EXPECT_EQ(testsupport::ReadFile(Path("out")), Xored(original, "MintLatticeBow58"));

  testsupport::WriteFile(Path("empty"), "");
  done = false;
  const int frames = Run(XOREncryptor::EncryptFileXORStreaming(Path("empty"), Path("empty.out"),
                                                               [&](const std::vector<uint8_t>&) { done = true; }));
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(done);
  EXPECT_TRUE(fs::exists(Path("empty.out")));
  EXPECT_EQ(fs::file_size(Path("empty.out")), 0u);
}

TEST_F(XorTest, FirstKilobyteOnlyWithItsProgressLines) {
  XOREncryptor::XorKey = "abc";
  struct Case {
    std::size_t size;
    std::vector<std::string> progress;
  };
  const Case cases[] = {
      {0, {}},
      {700, {}},  // all of it scrambled, no copying left
      {1024, {}},
      {1024 + 32 * 1024, {"1kb加密进度: 51.5%", "1kb加密进度: 100.0%"}},
      {1024 + 3 * 16384 + 5,
       {"1kb加密进度: 34.7%", "1kb加密进度: 67.3%", "1kb加密进度: 100.0%", "1kb加密进度: 100.0%"}},
  };
  for (const Case& c : cases) {
    log->Clear();
    const std::string original = Pattern(c.size);
    const std::string file = Path("head-" + std::to_string(c.size));
    testsupport::WriteFile(file, original);
    std::optional<bool> result;
    Run(XOREncryptor::EncryptFirst1KB(file, file, [&](bool ok) { result = ok; }));
    EXPECT_EQ(result, true) << c.size;
    EXPECT_EQ(testsupport::ReadFile(file), Xored(original, "abc", 1024)) << c.size;
    EXPECT_EQ(log->Texts(LogLevel::Info), c.progress) << c.size;
    Run(XOREncryptor::EncryptFirst1KB(file, file, {}));
    EXPECT_EQ(testsupport::ReadFile(file), original) << c.size;
  }
}

TEST_F(XorTest, TheFirstKilobyteModeWaitsAFrameEverySixteenMegabytes) {
  const std::string file = Path("long");
  testsupport::WriteFile(file, Pattern(33 * MiB));
  log->Clear();
  const int frames = Run(XOREncryptor::EncryptFirst1KB(file, Path("long.out"), {}));
  EXPECT_EQ(frames, 2);  // past 16 and past 32 MiB
  EXPECT_EQ(log->Texts(LogLevel::Info).back(), "1kb加密进度: 100.0%");
}

TEST_F(XorTest, ACrashMidwayLeavesTheOriginalWhole) {
  const std::string original = Pattern(5 * MiB);
  const std::string file = Path("save.bin");
  testsupport::WriteFile(file, original);
  // The child gets two chunks into the temporary file, then dies without any clean-up.
  EXPECT_EXIT(
      {
        Run(XOREncryptor::EncryptFileXORStreaming(file, file, {}), 1);
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(testsupport::ReadFile(file), original);

  // Abandoned midway (its owner destroyed): the original stays and the temporary file goes.
  engine::RoutineHandle h = host->StartRoutine(XOREncryptor::EncryptFileXORStreaming(file, file, {}));
  world.Step(1.f / 60);
  ASSERT_TRUE(h.IsRunning());
  engine::Destroy(host->gameObject());
  world.Step(1.f / 60);
  EXPECT_EQ(testsupport::ReadFile(file), original);
  // Only the crashed child's temporary file may remain; the abandoned run left none.
  std::vector<std::string> left = Listing();
  std::erase(left, "save.bin");
  EXPECT_LE(left.size(), 1u);
}

TEST_F(XorTest, FailuresAreErrorsAndNeverReportSuccess) {
  const std::string original = Pattern(4096);
  testsupport::WriteFile(Path("plain"), original);
  testsupport::WriteFile(Path("locked"), original);
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::group_read);
  fs::create_directories(Path("sub"));

  struct Case {
    std::string key, input, output, errorPart;
  };
  const Case cases[] = {
      {"k", Path("absent"), Path("out"), "无法打开输入文件"},
      {"k", Path("locked"), Path("locked"), "输出文件是只读的"},  // a read-only file to encrypt in place
      {"k", Path("plain"), Path("sub"), "输出路径是文件夹"},
      {"k", Path("sub"), Path("out"), "输入路径是文件夹"},
      {"k", Path("plain"), Path("no/such/folder/out"), "无法在输出文件夹中创建临时文件"},
      // /proc/self/mem reports no length and fails its first read at address 0: a read error,
      // which must not pass for the end of the file.
      {"k", "/proc/self/mem", Path("out"), "读取输入文件出错"},
      {"", Path("plain"), Path("plain"), "XOR密钥不能为空"},
  };
  for (const Case& c : cases) {
    for (bool head : {false, true}) {
      log->Clear();
      XOREncryptor::XorKey = c.key;
      bool called = false;
      if (head) Run(XOREncryptor::EncryptFirst1KB(c.input, c.output, [&](bool) { called = true; }));
      else
        Run(XOREncryptor::EncryptFileXORStreaming(c.input, c.output,
                                                  [&](const std::vector<uint8_t>&) { called = true; }));
      EXPECT_FALSE(called) << c.errorPart;
      EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "XOR加密失败: " + c.errorPart))
          << c.errorPart << " head=" << head;
    }
  }
  EXPECT_EQ(testsupport::ReadFile(Path("plain")), original);
  EXPECT_EQ(testsupport::ReadFile(Path("locked")), original);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"locked", "plain", "sub"}));
}

}  // namespace

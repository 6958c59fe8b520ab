// XOR encryption of a 64 MB file in place (read, combine, write the temporary file, sync, rename),
// against `cat` copying the same file beside itself as the floor: what the disk and the page
// cache give without any work on the bytes. Both report bytes per second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/XOREncryptor.h"

extern char** environ;

namespace {

constexpr std::size_t kBytes = 64u * 1024u * 1024u;

class Host : public engine::Component {};

struct BigFile {
  std::string folder;
  std::string path;
  BigFile() {
    engine::Log::SetConsoleEnabled(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "tiles-xor-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    folder = tmpl;
    path = folder + "/big.bin";
    std::vector<char> data(kBytes);
    uint32_t x = 1;
    for (char& c : data) {
      x = x * 1664525u + 1013904223u;
      c = static_cast<char>(x >> 24);
    }
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  ~BigFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

BigFile& File() {
  static BigFile f;
  return f;
}

void RunToEnd(engine::Routine routine) {
  engine::World world;
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
  engine::RoutineHandle h = host->StartRoutine(std::move(routine));
  while (h.IsRunning()) world.Step(1.f / 60);
}

void BM_XorStreamingInPlace(benchmark::State& state) {
  const std::string path = File().path;
  for (auto _ : state) RunToEnd(XOREncryptor::EncryptFileXORStreaming(path, path, {}));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_XorFirst1KBInPlace(benchmark::State& state) {
  const std::string path = File().path;
  for (auto _ : state) RunToEnd(XOREncryptor::EncryptFirst1KB(path, path, {}));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

// `cat big.bin > copy.bin`, without a shell; with `sync`, the copy is also synced to the disk
// as the encryptor syncs its result before renaming it into place.
void BM_CatFloor(benchmark::State& state) {
  const bool sync = state.range(0) != 0;
  const std::string in = File().path;
  const std::string out = File().folder + "/copy.bin";
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(in.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot run cat");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("cat failed");
    if (sync) {
      const int fd = ::open(out.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

}  // namespace

// Wall time throughout: cat's work is done in another process, and the syncs wait on the disk.
BENCHMARK(BM_CatFloor)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_XorStreamingInPlace)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_XorFirst1KBInPlace)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();

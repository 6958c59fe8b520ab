#include "game/gameplay/RunLogStore.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/data/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRunPrefix = "run-";
constexpr std::string_view kSuffix = ".json";

// The number of a kept run's file name, or none for any other name.
std::optional<uint64_t> RunNumber(std::string_view name) {
  if (!name.starts_with(kRunPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  const std::string_view digits = name.substr(kRunPrefix.size(), name.size() - kRunPrefix.size() - kSuffix.size());
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  uint64_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

const char* BestName(游戏mode mode) {
  switch (mode) {
    case 游戏mode::空: return "best-kong.json";
    case 游戏mode::悟: return "best-wu.json";
    case 游戏mode::道: break;
  }
  return "best-dao.json";
}

// The kept runs in the folder, by number, oldest first: only names the store gives, only files
// and links (a link goes itself when removed, never what it leads to). `highest` learns the
// highest number any entry bears, whatever it is, so that a new run never takes a name in use.
std::vector<std::pair<uint64_t, fs::path>> Runs(const std::string& folder, uint64_t* highest = nullptr) {
  std::vector<std::pair<uint64_t, fs::path>> runs;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto n = RunNumber(it->path().filename().string());
    if (!n) continue;
    if (highest) *highest = std::max(*highest, *n);
    std::error_code sec;
    const fs::file_status st = it->symlink_status(sec);
    if (sec || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
    runs.emplace_back(*n, it->path());
  }
  std::sort(runs.begin(), runs.end());
  return runs;
}

}  // namespace

std::string RunLogStore::Folder() { return (fs::path(engine::Application::persistentDataPath()) / kFolder).string(); }

std::string RunLogStore::BestPath(游戏mode mode) { return (fs::path(Folder()) / BestName(mode)).string(); }

std::vector<std::string> RunLogStore::RecentRuns() {
  std::vector<std::string> out;
  if (!AtomicFile::StaysInside(Folder())) return out;
  for (auto& [n, path] : Runs(Folder())) out.push_back(path.string());
  return out;
}

bool RunLogStore::Keep(const RunLog& log, bool best) {
  const std::string folder = Folder();
  std::string why;
  // Made the way every folder of the data is reached: never through a link leading out of it.
  if (!AtomicFile::MakeFolders(folder, nullptr, &why)) {
    if (!AtomicFile::IsBehindRefusedLink(folder))
      engine::Log::Error(fmt::format("The run log is not kept: {} cannot hold it ({})", folder, why));
    return false;
  }
  const std::string text = RunLogText(log);
  uint64_t highest = 0;
  auto runs = Runs(folder, &highest);
  const uint64_t next = highest + 1;
  const std::string path = (fs::path(folder) / fmt::format("{}{:06}{}", kRunPrefix, next, kSuffix)).string();
  bool ok = true;
  if (!AtomicFile::Write(path, text, &why)) {
    engine::Log::Error(fmt::format("The run log cannot be written to {}: {}", path, why));
    ok = false;
  } else {
    runs.emplace_back(next, path);
  }
  if (best && !AtomicFile::Write(BestPath(log.mode), text, &why)) {
    engine::Log::Error(fmt::format("The best run cannot be written to {}: {}", BestPath(log.mode), why));
    ok = false;
  }
  // The old ones go through plain paths: only where the folder is the data folder's own.
  while (runs.size() > kRecentRuns && AtomicFile::StaysInside(folder)) {
    std::error_code ec;
    fs::remove(runs.front().second, ec);
    if (ec)
      engine::Log::Warning(
          fmt::format("An old run log cannot be removed: {}: {}", runs.front().second.string(), ec.message()));
    runs.erase(runs.begin());
  }
  return ok;
}

RunLogParse RunLogStore::Best(游戏mode mode) { return ReadRunLog(BestPath(mode)); }

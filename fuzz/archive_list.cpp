// The archive list's reader: the input stands as Save/FileData.json (its first byte picks the mode
// and the slot count) beside a few record files. Whatever the list says, what is kept names only
// records of the player folder, the slots keep their number, and records present are never hidden.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/data/ArchiveList.h"
#include "game/data/Asset.h"
#include "support/FuzzData.h"

namespace {

const std::vector<std::string> kRecords = {"20240101_000000.json", "20240305_120000.json", "存档.json"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& root = fuzzdata::Root();
  for (const std::string& name : kRecords) fuzzdata::WriteBytes(root + "/Save/FileData/" + name, "{}");
  // Files the list may name that are no records of the folder.
  fuzzdata::WriteBytes(root + "/Save/outside.json", "{}");
  std::error_code ec;
  std::filesystem::create_symlink("/", root + "/Save/FileData/root.json", ec);
  std::filesystem::create_directories(root + "/Save/FileData/folder.json", ec);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const 存档模式 mode = (data[0] & 1) ? 存档模式::栏位模式 : 存档模式::无限模式;
  const int32_t fileMax = static_cast<int32_t>(data[0] >> 1) % 9 - 1;  // -1 to 7
  const std::string_view listText = fuzzdata::AsText(data + 1, size - 1);
  const std::string listPath = fuzzdata::Root() + "/Save/FileData.json";
  fuzzdata::WriteBytes(listPath, listText);

  std::vector<std::string> names;
  FUZZ_CHECK(ArchiveList::Read(names), listText);
  // A list that could not be read was made again and written back as a list.
  std::vector<std::string> written;
  FUZZ_CHECK(engine::json::ReadCompactText(fuzzdata::ReadBytes(listPath), written).IsOk(), listText);

  const std::vector<std::string> kept = ArchiveList::Matching(names, mode, fileMax);
  const std::string folder = ArchiveList::PlayerFolder();
  for (const std::string& name : kept) {
    if (name.empty()) {
      FUZZ_CHECK(mode == 存档模式::栏位模式, listText);
      continue;
    }
    FUZZ_CHECK(std::find(kRecords.begin(), kRecords.end(), name) != kRecords.end(), name);
  }
  if (mode == 存档模式::栏位模式) FUZZ_CHECK(kept.size() == ArchiveList::Cap(fileMax), listText);
  // Records are present, so only slots emptied on purpose (or none at all) leave none named.
  const bool named = std::any_of(kept.begin(), kept.end(), [](const std::string& n) { return !n.empty(); });
  const bool emptied = std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
  if (mode == 存档模式::无限模式 || (ArchiveList::Cap(fileMax) > 0 && !emptied)) FUZZ_CHECK(named, listText);
  return 0;
}

// The names of the copies kept of damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AtomicFile.h"
#include "data/PlayersSaveData.h"
#include "engine/core/Log.h"
#include "savetest_support.h"

using savetest::Entries;
using savetest::WriteBytes;

namespace {

struct AtomicFileTest : savetest::DataFolderTest {};

}  // namespace

// Every name a damaged record's copy gets is recognised as one, so clearing out the folder
// spares it; names that only look like one are not.
TEST_F(AtomicFileTest, DamagedCopyNamesAreTheOnesTheCopiesGet) {
  engine::ScopedLogCapture log;
  // Three loads of the same record, each time damaged differently, keep three copies.
  const std::string path = PlayerPath("a.json");
  for (int i = 0; i < 3; ++i) {
    WriteBytes(path, "{\"金币\": " + std::to_string(i));
    PlayersSaveData p;
    p.FileName = "a.json";
    p.Load();
  }
  const std::vector<std::string> copies = {"a.json.damaged", "a.json.damaged.1", "a.json.damaged.2"};
  std::vector<std::string> recognised;
  for (const std::string& name : Entries(SavePath("FileData")))
    if (AtomicFile::IsDamagedCopyName(name)) recognised.push_back(name);
  EXPECT_EQ(recognised, copies);

  const struct {
    const char* name;
    bool copy;
  } names[] = {
      {"20240307_180509.json.damaged", true},
      {"20240307_180509.json.damaged.1", true},
      {"20240307_180509.json.damaged.42", true},
      {"a.damaged.damaged.3", true},  // the copy of a file that is itself named like one
      {"20240307_180509.json", false},
      {"20240307_180509.json.damagedX", false},
      {"20240307_180509.json.damaged.abc", false},
      {"20240307_180509.json.damaged.", false},
      {"20240307_180509.json.damaged.0", false},
      {"20240307_180509.json.damaged.01", false},
      {"20240307_180509.json.damaged.-1", false},
      {"20240307_180509.json.damaged.+1", false},
      {"20240307_180509.json.damaged.1a", false},
      {"20240307_180509.json.damaged.1.tmp-abc123", false},
      {"20240307_180509.json.DAMAGED", false},
      {".damaged", false},  // a copy is named after its file
      {".damaged.1", false},
  };
  for (const auto& n : names) EXPECT_EQ(AtomicFile::IsDamagedCopyName(n.name), n.copy) << n.name;
}

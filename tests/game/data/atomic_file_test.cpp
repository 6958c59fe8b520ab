// The atomic writer's syncs, its temporary names, the reader's bound and the names of the copies
// kept of damaged files.
//
// A killed process keeps the page cache, so no kill test can tell a save that syncs from one that
// does not; only a power cut could. The syncs are therefore watched through the writer's sync
// function: the new bytes must be synced before the rename puts them in place, and the folder
// after it, and a failed sync of the new bytes must be a failed save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/AtomicFile.h"
#include "game/data/PlayersSaveData.h"
#include "support/SaveTestSupport.h"

using savetest::Entries;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace fs = std::filesystem;

namespace {

// One call of the sync function: what it was handed, and what stood at the watched path then.
struct SyncSeen {
  fs::path path;  // the open file's or folder's own path
  bool folder = false;
  std::string bytes;                    // a file's bytes as they were synced
  std::optional<std::string> atWatched;  // nothing: no file at the watched path
};

// Records every sync while it lives. The call numbered `failAt` (0 for the first) fails with EIO
// and syncs nothing, as a failing disk would answer.
class ScopedSyncRecorder {
 public:
  explicit ScopedSyncRecorder(std::string watched, int failAt = -1)
      : watched_(std::move(watched)), failAt_(failAt) {
    current_ = this;
    previous_ = AtomicFile::SetSyncFunction(&Record);
  }
  ~ScopedSyncRecorder() {
    AtomicFile::SetSyncFunction(previous_);
    current_ = nullptr;
  }
  ScopedSyncRecorder(const ScopedSyncRecorder&) = delete;
  ScopedSyncRecorder& operator=(const ScopedSyncRecorder&) = delete;

  std::vector<SyncSeen> seen;

 private:
  static int Record(int fd) {
    ScopedSyncRecorder& self = *current_;
    SyncSeen s;
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    std::error_code ec;
    s.path = fs::read_symlink(fdPath, ec);
    struct stat st {};
    if (::fstat(fd, &st) == 0) s.folder = S_ISDIR(st.st_mode);
    if (!s.folder) s.bytes = ReadBytes(fdPath);  // opened afresh: the writer's own is write-only
    if (savetest::Exists(self.watched_)) s.atWatched = ReadBytes(self.watched_);
    const bool fail = static_cast<int>(self.seen.size()) == self.failAt_;
    self.seen.push_back(std::move(s));
    if (fail) {
      errno = EIO;
      return -1;
    }
    return ::fsync(fd);
  }

  static inline ScopedSyncRecorder* current_ = nullptr;
  std::string watched_;
  int failAt_;
  AtomicFile::SyncFunction previous_ = nullptr;
};

struct AtomicFileTest : savetest::DataFolderTest {
  // The folder as the open files name it (the temporary folder may sit behind a link).
  fs::path Folder() const { return fs::canonical(root); }
};

}  // namespace

// The new bytes reach the disk under the temporary name while the old file still stands, the
// rename follows, and then the folder is synced so that the rename itself survives a power cut.
// A failed sync of the bytes stops the save before the rename: the old file stays, the temporary
// one goes. A folder that cannot be synced (some file systems refuse) no longer matters to the
// outcome: the new file is already in place, so the save stands.
TEST_F(AtomicFileTest, SaveSyncsTheBytesBeforeTheRenameAndTheFolderAfter) {
  struct Case {
    const char* label;
    std::optional<std::string> old;  // nothing: no file before the save
    int failAt;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"over an old file", std::string("the old record, longer"), -1, true},
      {"a new file", std::nullopt, -1, true},
      {"the bytes' sync fails", std::string("the old record, longer"), 0, false},
      {"the bytes' sync fails on a new file", std::nullopt, 0, false},
      {"the folder's sync fails", std::string("the old record, longer"), 1, true},
  };
  const std::string path = root + "/rec.json";
  const std::string text = "the new record";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(path);
    if (c.old) WriteBytes(path, *c.old);
    std::string error;
    bool written = false;
    std::vector<SyncSeen> seen;
    {
      ScopedSyncRecorder recorder(path, c.failAt);
      written = AtomicFile::Write(path, text, &error);
      seen = recorder.seen;
    }
    EXPECT_EQ(written, c.saved) << error;
    ASSERT_EQ(seen.size(), c.failAt == 0 ? 1u : 2u);

    EXPECT_FALSE(seen[0].folder);
    EXPECT_EQ(seen[0].path.parent_path(), Folder());
    EXPECT_TRUE(AtomicFile::IsTempFileName(seen[0].path.filename().string())) << seen[0].path;
    EXPECT_EQ(seen[0].bytes, text);
    EXPECT_EQ(seen[0].atWatched, c.old);  // not renamed yet
    if (seen.size() > 1) {
      EXPECT_TRUE(seen[1].folder);
      EXPECT_EQ(seen[1].path, Folder());
      EXPECT_EQ(seen[1].atWatched, text);  // renamed already
    }

    if (c.saved) {
      EXPECT_EQ(ReadBytes(path), text);
    } else {
      EXPECT_EQ(savetest::Exists(path), c.old.has_value());
      if (c.old) { EXPECT_EQ(ReadBytes(path), *c.old); }
      EXPECT_NE(error.find("cannot sync"), std::string::npos) << error;
      EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
    }
    EXPECT_EQ(Entries(root), c.saved || c.old ? std::vector<std::string>{"rec.json"} : std::vector<std::string>{});
  }
}

// Each save writes under a temporary name of its own: whatever comes to stand under a name an
// earlier save used (a crash's leftover, a planted link) is never opened and never stops a save.
TEST_F(AtomicFileTest, EverySaveTakesAFreshTemporaryName) {
  const std::string path = root + "/rec.json";
  const std::string elsewhere = root + "/elsewhere";
  WriteBytes(elsewhere, "not the record");
  std::set<std::string> names;
  for (int save = 0; save < 8; ++save) {
    SCOPED_TRACE(save);
    std::string error;
    std::vector<SyncSeen> seen;
    {
      ScopedSyncRecorder recorder(path);
      ASSERT_TRUE(AtomicFile::Write(path, "save " + std::to_string(save), &error)) << error;
      seen = recorder.seen;
    }
    ASSERT_FALSE(seen.empty());
    const fs::path temp = seen[0].path;
    EXPECT_TRUE(AtomicFile::IsTempFileName(temp.filename().string())) << temp;
    EXPECT_TRUE(names.insert(temp.filename().string()).second) << temp << " was used before";
    fs::create_symlink(elsewhere, temp);
  }
  EXPECT_EQ(ReadBytes(path), "save 7");
  EXPECT_EQ(ReadBytes(elsewhere), "not the record");
}

// The bound holds for the bytes read, not only for the size the file gave when it was opened: a
// file that grows while it is read is refused once it passes the bound. A file of the kernel's
// stands in for one that grows, without a race: it says it holds nothing and yields far more.
TEST_F(AtomicFileTest, AFileThatYieldsMoreThanItsSizeIsRefusedPastTheBound) {
  const std::string grows = "/proc/self/status";
  struct stat st {};
  ASSERT_EQ(::stat(grows.c_str(), &st), 0);
  ASSERT_TRUE(S_ISREG(st.st_mode));
  ASSERT_EQ(st.st_size, 0);
  std::string text, error;
  EXPECT_EQ(AtomicFile::Read(grows, text, 100, &error), AtomicFile::ReadStatus::TooLarge);
  EXPECT_EQ(text, "");
  EXPECT_NE(error.find("more than 100 bytes"), std::string::npos) << error;
  EXPECT_EQ(AtomicFile::Read(grows, text, 1 << 20, &error), AtomicFile::ReadStatus::Ok) << error;
  EXPECT_GT(text.size(), 100u);
}

// The copy of a damaged file is the player's only copy of that progress: it is synced before it
// is answered, and a copy whose sync failed is no copy (the damaged file may be written over
// next), so it is removed and none is answered.
TEST_F(AtomicFileTest, KeptCopyIsSyncedOrNotKept) {
  const std::string path = root + "/rec.json";
  const std::string copyPath = path + std::string(AtomicFile::kDamagedSuffix);
  const std::string damaged = "{\"金币\": 1";
  WriteBytes(path, damaged);
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "the sync fails" : "the sync succeeds");
    fs::remove(copyPath);
    std::string error;
    std::optional<std::string> copy;
    std::vector<SyncSeen> seen;
    {
      ScopedSyncRecorder recorder(copyPath, fail ? 0 : -1);
      copy = AtomicFile::KeepCopy(path, copyPath, &error);
      seen = recorder.seen;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].folder);
    EXPECT_EQ(seen[0].path, Folder() / "rec.json.damaged");
    EXPECT_EQ(seen[0].bytes, damaged);
    if (fail) {
      EXPECT_FALSE(copy.has_value());
      EXPECT_NE(error.find("cannot sync"), std::string::npos) << error;
      EXPECT_EQ(Entries(root), std::vector<std::string>{"rec.json"});
    } else {
      EXPECT_EQ(copy, copyPath) << error;
      EXPECT_EQ(ReadBytes(copyPath), damaged);
    }
  }
}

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

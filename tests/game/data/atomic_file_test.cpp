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

#include <algorithm>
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
#include "game/data/SettingData.h"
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

namespace {

// A folder outside the data folder, where a planted link leads, and what it held before.
struct Outside {
  std::string dir;
  Outside() {
    std::string tmpl = (fs::temp_directory_path() / "tiles-outside-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir = tmpl;
  }
  ~Outside() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Every file below it with its bytes, and every folder.
  std::vector<std::string> Snapshot() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string rel = fs::relative(e.path(), dir).string();
      out.push_back(e.is_directory() ? rel + "/" : rel + "=" + ReadBytes(e.path().string()));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

int Errors(const engine::ScopedLogCapture& log) {
  return static_cast<int>(const_cast<engine::ScopedLogCapture&>(log)->Texts(engine::LogLevel::Error).size());
}

}  // namespace

// A link standing as a folder anywhere below the data folder, leading out of it: nothing is read,
// written, made, copied or removed behind it, the outside stays byte for byte as it was (an empty
// folder empty), and one error names the link however often it is met.
TEST_F(AtomicFileTest, ALinkStandingAsAFolderThatLeadsOutIsNeverGoneThrough) {
  struct Case {
    const char* link;  // below the data folder
    const char* file;  // the file the game would write, below the data folder
    bool victims;      // the outside folder holds files of the same names
  } cases[] = {
      {"Save", "Save/SettingData.json", false},
      {"Save", "Save/FileData/a.json", true},
      {"Save/FileData", "Save/FileData/a.json", true},
      {"Toolkit", "Toolkit/样本.bin", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(root + "/Save");
    fs::remove_all(root + "/Toolkit");
    Outside out;
    const std::string within = fs::path(c.file).lexically_relative(c.link).string();  // the file behind the link
    if (c.victims) {
      WriteBytes(out.dir + "/" + within, "victim");
      WriteBytes(out.dir + "/" + within + ".tmp-abc123", "someone's");
    }
    fs::create_directories(fs::path(root + "/" + c.link).parent_path());
    fs::create_symlink(out.dir, root + "/" + c.link);
    const std::vector<std::string> before = out.Snapshot();
    engine::ScopedLogCapture log;

    const std::string path = root + "/" + c.file;
    const std::string folder = fs::path(path).parent_path().string();
    std::string error, text;
    EXPECT_FALSE(AtomicFile::Write(path, "new", &error));
    EXPECT_NE(error.find("link leading out of the data folder"), std::string::npos) << error;
    EXPECT_EQ(AtomicFile::Read(path, text, 100), AtomicFile::ReadStatus::Link);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(AtomicFile::MakeFolders(folder + "/deeper"));
    EXPECT_FALSE(AtomicFile::KeepCopy(path, path + ".damaged"));
    AtomicFile::RemoveTempFiles(folder);
    EXPECT_FALSE(AtomicFile::StaysInside(folder));
    EXPECT_TRUE(AtomicFile::IsBehindRefusedLink(path));
    EXPECT_TRUE(AtomicFile::Write(root + "/beside.json", "{}"));  // the rest of the data folder is as it was

    EXPECT_EQ(out.Snapshot(), before);
    ASSERT_EQ(Errors(log), 1);
    const std::string line = log->Texts(engine::LogLevel::Error)[0];
    EXPECT_NE(line.find("数据文件夹中的 " + std::string(c.link) + " 是通向数据文件夹之外的链接"), std::string::npos)
        << line;
    EXPECT_NE(line.find(fs::canonical(out.dir).string()), std::string::npos) << line;
  }
}

// A link that stays inside the data folder is an ordinary way to keep a folder elsewhere in it: it
// is followed, relative or absolute, through a chain of them, and one further down the way that
// leads out is still refused; a dangling link leading out is refused too.
TEST_F(AtomicFileTest, ALinkThatStaysInsideIsFollowed) {
  engine::ScopedLogCapture log;
  fs::create_directories(root + "/kept/records");
  fs::create_symlink("kept", root + "/Save");                           // relative
  fs::create_symlink(root + "/kept/records", root + "/kept/FileData");  // absolute, inside the first
  ASSERT_TRUE(AtomicFile::MakeFolders(root + "/Save/FileData/sub"));
  ASSERT_TRUE(AtomicFile::Write(root + "/Save/FileData/a.json", "inside"));
  EXPECT_EQ(ReadBytes(root + "/kept/records/a.json"), "inside");
  EXPECT_TRUE(fs::is_directory(root + "/kept/records/sub"));
  std::string text;
  EXPECT_EQ(AtomicFile::Read(root + "/Save/FileData/a.json", text, 100), AtomicFile::ReadStatus::Ok);
  EXPECT_EQ(text, "inside");
  EXPECT_TRUE(AtomicFile::StaysInside(root + "/Save/FileData"));
  EXPECT_EQ(Errors(log), 0);

  Outside out;
  fs::create_symlink(out.dir, root + "/kept/records/away");
  EXPECT_FALSE(AtomicFile::Write(root + "/Save/FileData/away/b.json", "x"));
  fs::create_symlink(out.dir + "/not-yet", root + "/kept/gone");
  EXPECT_FALSE(AtomicFile::MakeFolders(root + "/Save/gone/c"));
  EXPECT_TRUE(fs::is_empty(out.dir));
  EXPECT_EQ(Errors(log), 2);
  EXPECT_FALSE(fs::exists(out.dir + "/not-yet"));
}

// A damaged file past the records' bound (a gigabyte planted as the settings) is not copied: that
// would cost as much disk and time again. It is moved aside whole under the copy's name, never
// over a name that is taken, and the settings go on from their defaults.
TEST_F(AtomicFileTest, AFileTooLargeToCopyIsMovedAsideWhole) {
  engine::ScopedLogCapture log;
  const std::string path = SavePath("SettingData.json");
  WriteBytes(path, "{");
  fs::resize_file(path, std::uintmax_t{1} << 30);  // sparse: nothing is really written
  Outside out;
  WriteBytes(out.dir + "/victim", "keep");
  fs::create_symlink(out.dir + "/victim", path + ".damaged");
  SettingData s;
  s.MainVolume = 3;
  s.Load();
  EXPECT_EQ(s.MainVolume, 100);
  EXPECT_TRUE(s.需要存档);
  EXPECT_EQ(Entries(SavePath()), (std::vector<std::string>{"SettingData.json.damaged", "SettingData.json.damaged.1"}));
  EXPECT_EQ(fs::file_size(path + ".damaged.1"), std::uintmax_t{1} << 30);
  struct stat st {};
  ASSERT_EQ(::stat((path + ".damaged.1").c_str(), &st), 0);
  EXPECT_LT(st.st_blocks * 512, 1 << 20) << "the bytes were copied, not moved";
  EXPECT_EQ(ReadBytes(out.dir + "/victim"), "keep");
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "SettingData.json 损坏的存档已另存为: " + path + ".damaged.1"));
}

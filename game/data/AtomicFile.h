#pragma once
// The one way save data reaches the disk. A file is never rewritten in place: the new text goes
// to a temporary file beside it, is flushed and synced, and only then renamed over the old file,
// so a crash, a kill or a full disk at any moment leaves either the old file or the new one,
// never a torn or empty one.
//
// Nothing here follows a symbolic link or opens a file that was already there: temporary files
// and kept copies get fresh names and are created exclusively, and a link standing at a path that
// is read is reported, not read through. A link planted in the data folder can therefore never
// make a save write, or a load read, a file somewhere else.
//
// Nor can a link standing as a folder, at any depth (Save/, Save/FileData/, Toolkit/): for a path
// inside the data folder every folder on the way is opened one by one, from the data folder down,
// with openat and O_NOFOLLOW, and the file is then made, read, renamed or removed through the last
// folder opened. A link met on the way that stays inside the data folder is taken by walking again
// along the link-free folders it resolves to; one that leads out of it is not followed: it is
// reported once, as an error naming it, and whatever lies behind it is as if missing (reads) or
// cannot be made (writes). A path outside the data folder (a script the player names) is opened
// as the system finds it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class AtomicFile {
 public:
  // Replaces the file at `path` with `text`. The folder must exist. A link standing at `path` is
  // replaced itself; what it pointed to is left alone. On failure the old file is untouched, the
  // temporary file is removed, and `error` (when given) says what went wrong.
  static bool Write(const std::string& path, std::string_view text, std::string* error = nullptr);

  // Temporary files are named after their file: "<name>.tmp-" and six random letters or digits.
  // Only a crash mid-write leaves one behind.
  static bool IsTempFileName(std::string_view fileName);
  // Removes the temporary files that crashes left directly inside `folder` (a link standing
  // under such a name goes itself, never what it points to).
  static void RemoveTempFiles(const std::string& folder);

  // Makes `folder` and the folders on the way to it that are missing, the way Write reaches them:
  // never through a link leading out of the data folder. `made` says whether any was made.
  static bool MakeFolders(const std::string& folder, bool* made = nullptr, std::string* error = nullptr);
  // False when a folder on the way to `folder`, or `folder` itself, is a link leading out of the
  // data folder (reported once, as everywhere here); true otherwise, missing folders included.
  // For the clean-ups that remove files: they go through plain paths, so they ask first.
  static bool StaysInside(const std::string& folder);
  // Whether `path` is, or lies behind, a link already refused: a failure there was reported once.
  static bool IsBehindRefusedLink(const std::string& path);

  enum class ReadStatus {
    Ok,
    Missing,   // nothing at the path
    TooLarge,  // larger than maxBytes
    Link,      // a symbolic link stands at the path, or a folder on the way to it is one leading
               // out of the data folder: not followed
    NotAFile,  // a folder, a device, a pipe or a socket: not opened for reading
    Failed,    // the file could not be read
  };
  // Reads the whole regular file at `path`; a file larger than `maxBytes` is not read. Never
  // blocks on a pipe and never reads through a link at the path itself.
  static ReadStatus Read(const std::string& path, std::string& out, std::size_t maxBytes, std::string* error = nullptr);

  // Keeps a copy of the regular file at `from` under a fresh name: `copyPath`, or `copyPath` +
  // ".1", ".2", ... when that is taken. A copy already holding the same bytes is not made twice.
  // Answers the path of the copy; nothing (and `error`) when none could be made.
  static std::optional<std::string> KeepCopy(const std::string& from, const std::string& copyPath,
                                             std::string* error = nullptr);

  // Moves the regular file at `from` to a fresh name, `copyPath` or `copyPath` + ".1", ".2", ...,
  // never over one that is taken: for a file too large to be worth copying, which then no longer
  // stands at `from`. Answers the new path; nothing (and `error`) when it could not be moved.
  static std::optional<std::string> MoveAside(const std::string& from, const std::string& copyPath,
                                              std::string* error = nullptr);

  // A damaged file is kept beside itself as "<name>.damaged" (through KeepCopy, so ".damaged.1",
  // ".damaged.2", ... when that is taken). The copy may be the player's only copy of their
  // progress: whatever clears out a folder spares every name this recognises.
  static constexpr std::string_view kDamagedSuffix = ".damaged";
  static bool IsDamagedCopyName(std::string_view fileName);

  // Every sync to the disk, of a file's bytes or of a folder's entries, goes through one
  // function: ::fsync, unless a test puts in its own (answering as ::fsync does: 0, or -1 with
  // errno set) to see the syncs a save makes and their order, or to make one fail.
  // SetSyncFunction answers the function it replaces; nullptr puts ::fsync back.
  using SyncFunction = int (*)(int fd);
  static SyncFunction SetSyncFunction(SyncFunction sync);
};

#pragma once
// Scrambles a file into another (or into itself) by XOR with a repeating key, the whole file in
// 2 MiB chunks or only its first kilobyte, spread over frames. XOR with the same key is its own
// inverse: running an operation again on its output gives the file back.
//
// Nothing is written over until the work is complete: the result goes to a new temporary file in
// the output's folder (created exclusively, never through a link) and is renamed over the output
// only after the last byte is written and synced. So encrypting a file in place is safe, and a
// failure, a crash or an abandoned routine at any point leaves the output as it was (and the
// input, when they are the same file). An output that exists must be writable: a read-only file
// is refused, not replaced behind its owner's back. The replacement keeps the old file's mode.
//
// Every failure (a missing or unreadable input, an unwritable output, a read or write error
// midway, an empty key) is logged as an error and ends the routine without calling onSuccess.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

class XOREncryptor {
 public:
  // The key setting; its UTF-8 bytes are the key. Byte n of a file is combined with key byte
  // n mod the key's length. It must not be empty.
  static inline std::string XorKey = "MintLatticeBow58";

  static constexpr std::size_t kChunkBytes = 2u * 1024u * 1024u;
  static constexpr std::size_t kHeadBytes = 1024;
  static constexpr std::size_t kCopyBytes = 16u * 1024u;
  static constexpr std::uint64_t kCopyStepBytes = 16u * 1024u * 1024u;

  // The whole file, 2 MiB a frame: after every full chunk, and after the last, it waits for the
  // next frame. onSuccess gets the 2 MiB working buffer, whose first bytes are the last chunk
  // written.
  static engine::Routine EncryptFileXORStreaming(std::string inputPath, std::string outputPath,
                                                 std::function<void(const std::vector<std::uint8_t>&)> onSuccess = {});

  // Only the first 1024 bytes are combined with the key; the rest is copied unchanged in 16 KiB
  // pieces, each followed by the information line "1kb加密进度: 51.5%" (the output's size over
  // the input's, one decimal). It waits for the next frame whenever the output passes another
  // 16 MiB. onSuccess(true) at the end.
  static engine::Routine EncryptFirst1KB(std::string inputPath, std::string outputPath,
                                         std::function<void(bool)> onSuccess = {});
};

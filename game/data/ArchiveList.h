#pragma once
// The archive list, Save/FileData.json: the names of the player's record files in Save/FileData,
// newest first. Reading it and keeping the names that stand for records; the player data
// controller owns the list and writes it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/SaveData.h"

namespace ArchiveList {

// Save/FileData.json in the data folder (the folder Save is made when missing).
std::string Path();
// Save/FileData, where the record files are.
std::string PlayerFolder();

// Reads the list file into names; false when there is none. A file that is not a list of names is
// made again from the record files present, and written back.
bool Read(std::vector<std::string>& names);

// The names of the list that stand for records of the player folder, kept as the mode keeps them:
// unlimited, only names of record files; slots, those and empty slots, exactly `fileMax` of them.
// A list that names no record at all (and empties no slot on purpose) gives way to the record
// files present, so that the player's progress is never hidden behind a useless list.
std::vector<std::string> Matching(const std::vector<std::string>& names, 存档模式 mode, int32_t fileMax);

// The record files in the player folder, newest name first (names are creation stamps).
std::vector<std::string> RecordFilesPresent();

// The list keeps at most this many names; none for a cap below 1.
inline std::size_t Cap(int32_t fileMax) { return fileMax > 0 ? static_cast<std::size_t>(fileMax) : 0; }

}  // namespace ArchiveList

#pragma once
// What the fuzz targets share: a data folder of their own for the whole run (on a memory file
// system where there is one, since every load and save syncs to the disk), removed at exit, and a
// check that stops the run with a message when an invariant fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzdata {

// Creates the data folder and points the application at it; the log goes nowhere.
const std::string& Root();

// Plain bytes into a file (no atomic writer: inputs stand where anything might have left them).
void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);

std::string_view AsText(const uint8_t* data, std::size_t size);

// Stops the run: libFuzzer keeps the input that led here.
[[noreturn]] void Fail(const char* what, std::string_view detail = {});

}  // namespace fuzzdata

#define FUZZ_CHECK(cond, detail)                                   \
  do {                                                             \
    if (!(cond)) ::fuzzdata::Fail("check failed: " #cond, detail); \
  } while (false)

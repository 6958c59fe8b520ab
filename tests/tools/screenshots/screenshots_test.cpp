// The listing's screenshots: tools/screenshots renders, from the built runner's own screens, a
// picture for every image the AppStream listing names, at the size the listing gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>

#include "support/RunTiles.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunProgram;

namespace {

// Puts the first byte highest: 00 00 04 38 gives 0x438, which is 1080. The cast to uint8_t stops
// bytes from 0x80 up being sign-extended over the higher bits. The caller makes sure that four
// bytes exist at the offset.
uint32_t BigEndian(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

TEST(Screenshots, EveryImageTheListingNamesIsRenderedAtItsSize) {
  const std::string out = testsupport::MakeTempDir("tiles-screenshots");
  const auto r = RunProgram(std::string(TILES_SOURCE_DIR) + "/tools/screenshots", {TILES_RUNNER, out});
  ASSERT_EQ(r.status, 0) << r.output;

  const std::string listing = ReadFile(std::string(TILES_SOURCE_DIR) + "/dist/io.github.daokongwu.tiles.metainfo.xml");
  // Captures the width, the height and what follows the last slash of the address, which is the
  // file name looked for in the output folder.
  const std::regex image(R"re(<image type="source" width="(\d+)" height="(\d+)">https://[^<]*/([^/<]+)</image>)re");
  int images = 0;
  std::string first;
  for (std::sregex_iterator it(listing.begin(), listing.end(), image), end; it != end; ++it, ++images) {
    const std::string name = (*it)[3];
    SCOPED_TRACE(name);
    const std::string png = ReadFile(out + "/" + name);
    // A PNG has an 8-byte signature, then a chunk length and type of 4 bytes each, so the width
    // lies at 16 and the height at 20, ending at byte 24.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian(png, 16), static_cast<uint32_t>(std::stoul((*it)[1])));
    EXPECT_EQ(BigEndian(png, 20), static_cast<uint32_t>(std::stoul((*it)[2])));
    if (images == 0) first = png;
    else EXPECT_NE(png, first) << "each shows a screen of its own";
  }
  // Guards against a pattern that matches nothing, where the loop would pass without checking a
  // picture.
  EXPECT_EQ(images, 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), images);
  fs::remove_all(out);
}

}  // namespace

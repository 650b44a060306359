// The block writer: whatever the pieces the bytes come in, the file receives exactly those bytes
// in order, past the write-behind size too, and the hash sees them all.

#include "output/block_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr std::size_t block = BlockWriter::blockSize;

// Bytes that tell their offset, so that a block written twice, dropped or out of order shows.
std::string patterned(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 131 + i / 251 + seed) & 0xFF);
  }
  return bytes;
}

struct Pieces {
  const char* what;
  std::vector<std::size_t> sizes;  // written in turn; 1 goes by writeByte
};

TEST(BlockWriter, WritesEveryPieceInOrder) {
  const Pieces cases[] = {
      {"nothing", {}},
      {"less than a block", {10, 0, 300}},
      {"exactly one block", {block}},
      {"pieces across many blocks", {block - 3, 7, 1, 1, 2 * block + 5, 100, block}},
      {"single bytes over a block's end", std::vector<std::size_t>(block + 17, 1)},
      {"more than the write-behind size", {BlockWriter::writeBehindSize + 3 * block + 11}},
  };
  for (const Pieces& pieces : cases) {
    SCOPED_TRACE(pieces.what);
    test::ScratchDirectory scratch;
    FileServices files;
    File file = files.create("out.bin");
    std::string expected;
    ContentHash hash;
    {
      BlockWriter out(file, &hash);
      unsigned seed = 0;
      for (const std::size_t size : pieces.sizes) {
        const std::string piece = patterned(size, ++seed);
        if (size == 1) {
          out.writeByte(static_cast<std::uint8_t>(piece[0]));
        } else {
          out.write(piece);
        }
        expected += piece;
      }
      out.flush();
    }
    file.close();
    EXPECT_TRUE(scratch.read("out.bin") == expected) << "the bytes in the file differ";
    ContentHash direct;
    direct.add(expected.data(), expected.size());
    EXPECT_EQ(hash.value(), direct.value());
  }
}

}  // namespace
}  // namespace vocabrix

// The block writer: whatever the pieces the bytes come in, the file receives exactly those bytes
// in order, and the hash sees them all, whether the blocks are written behind, by the writer's
// own thread, or here; a failed write reaches the caller by the flush at the latest.

#include "output/block_writer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/program_exit.hpp"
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

TEST(BlockWriter, WritesEveryPieceInOrderBehindAndHere) {
  const Pieces cases[] = {
      {"nothing", {}},
      {"less than a block", {10, 0, 300}},
      {"exactly one block", {block}},
      {"pieces across many blocks", {block - 3, 7, 1, 1, 2 * block + 5, 100, block}},
      {"single bytes over a block's end", std::vector<std::size_t>(block + 17, 1)},
      {"more than the write-behind size", {BlockWriter::writeBehindSize + 3 * block + 11}},
  };
  for (const BlockWrites writes : {BlockWrites::behind, BlockWrites::here}) {
    for (const Pieces& pieces : cases) {
      SCOPED_TRACE(std::string(pieces.what) +
                   (writes == BlockWrites::behind ? " (behind)" : " (here)"));
      test::ScratchDirectory scratch;
      FileServices files;
      File file = files.create("out.bin");
      std::string expected;
      ContentHash hash;
      {
        BlockWriter out(file, &hash, writes);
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
}

// A write that fails (here a file open for reading only) ends the save or the compile: the
// failure of a block written behind is thrown by a later hand-over or by the flush, and a
// writer destroyed on the way out of that failure waits for its thread.
TEST(BlockWriter, AFailedWriteIsThrownByTheFlushAtTheLatest) {
  for (const BlockWrites writes : {BlockWrites::behind, BlockWrites::here}) {
    test::ScratchDirectory scratch;
    scratch.write("in.bin", "x");
    FileServices files;
    File file = files.openForReading("in.bin");
    const auto writeThreeBlocksAndFlush = [&] {
      BlockWriter out(file, nullptr, writes);
      out.write(patterned(3 * block + 5, 1));
      out.flush();
    };
    EXPECT_THROW(writeThreeBlocksAndFlush(), RuntimeError);
  }
}

}  // namespace
}  // namespace vocabrix

// WritePng: the pixels come back through an independent reader, and a failed write
// leaves neither a partial file nor a temporary one.
#include "io/png_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/png_reader_test.h"
#include "io/scratch_folder_test.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

// Pixels that a swapped channel, a wrong row stride or a lost row would all disturb.
std::vector<std::uint32_t> Pattern(int width, int height) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red mixes x and y, green follows y alone and blue is x ^ y, each modulo 256. Pixel (2, 1)
      // has red 75, green 11 and blue 3, which makes 0xFF4B0B03.
      pixels[std::size_t(y) * width + x] =
          0xFF000000u | std::uint32_t(x * 37 + y) % 256 << 16 | std::uint32_t(y * 11) % 256 << 8 |
          std::uint32_t(x ^ y) % 256;
    }
  }
  return pixels;
}

// Noise deflate cannot shrink, so the image data needs several IDAT chunks.
std::vector<std::uint32_t> Noise(int width, int height) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  // A fixed start gives the same image on every run, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (auto& p : pixels) {
    state = state * 1664525u + 1013904223u;
    // Takes the upper 24 bits of the state, since the low bits of such a generator repeat after
    // short periods. The top byte is 0xFF as in the reader's pixels, so whole words can be
    // compared.
    p = 0xFF000000u | (state >> 8);
  }
  return pixels;
}

TEST(WritePng, PixelsComeBackExactly) {
  struct Case {
    int width, height;
    bool noise;
  };
  // The small sizes cover a single pixel, a single column and a single row, where a stride or
  // row-count mistake shows first.
  for (const Case c : {Case{1, 1, false}, Case{3, 2, false}, Case{1, 50, false},
                       Case{77, 1, false}, Case{200, 150, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ScratchFolder dir;
    const auto pixels = c.noise ? Noise(c.width, c.height) : Pattern(c.width, c.height);
    const WriteResult written = WritePng(dir / "p.png", pixels, c.width, c.height);
    ASSERT_TRUE(written.ok) << written.reason;
    const auto png = ReadPng(dir / "p.png");
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.width, std::uint32_t(c.width));
    EXPECT_EQ(png.height, std::uint32_t(c.height));
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, 2);
    EXPECT_EQ(png.pixels, pixels);
    // 200 x 150 pixels make 90150 bytes with the filter bytes. Noise does not shrink, so this
    // passes the 64 KiB piece size and needs a second IDAT.
    if (c.noise) {
      EXPECT_GT(png.idatChunks, 1);
    }
    // The picture must be alone in the folder: a temporary file left behind would be listed too.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"p.png"});
  }
}

TEST(WritePng, ChannelsLandInRgbOrder) {
  ScratchFolder dir;
  // Red, green, blue and cyan, the marker's color; the top byte is not alpha.
  const std::vector<std::uint32_t> pixels = {0xFFFF0000u, 0xFF00FF00u, 0x000000FFu, 0xFF00FFFFu};
  const WriteResult written = WritePng(dir / "rgb.png", pixels, 4, 1);
  ASSERT_TRUE(written.ok) << written.reason;
  const auto png = ReadPng(dir / "rgb.png");
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(png.At(1, 0), 0xFF00FF00u);
  // This pixel went in with a top byte of 0. It comes back as 0xFF because the file stores only R,
  // G and B and the reader fills in the top byte.
  EXPECT_EQ(png.At(2, 0), 0xFF0000FFu);
  EXPECT_EQ(png.At(3, 0), 0xFF00FFFFu);
}

TEST(WritePng, ReplacesAnExistingFileWhole) {
  ScratchFolder dir;
  const std::string path = dir / "old.png";
  {
    // The stream is a temporary, closed at the end of this statement, so all 100000 bytes are in
    // the file before WritePng runs. They far outnumber the new picture's bytes, so writing over
    // them without shortening the file would leave a tail.
    std::ofstream(path, std::ios::binary) << std::string(100000, 'z');
  }
  const auto pixels = Pattern(4, 4);
  const WriteResult written = WritePng(path, pixels, 4, 4);
  ASSERT_TRUE(written.ok) << written.reason;
  const auto png = ReadPng(path);  // trailing 'z's would be data after IEND
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.pixels, pixels);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.png"});
}

TEST(WritePng, GetsTheUsualFileMode) {
  ScratchFolder dir;
  // A known umask makes the expected mode certain: 0666 without 022 is 0644. It belongs to the
  // whole process, so it is put back before any assertion can leave the test.
  const mode_t old = umask(022);
  const WriteResult written = WritePng(dir / "m.png", Pattern(2, 2), 2, 2);
  umask(old);
  ASSERT_TRUE(written.ok) << written.reason;
  struct stat st;
  ASSERT_EQ(stat((dir / "m.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(WritePng, RefusesWhatCannotBeWritten) {
  struct Case {
    const char* name;
    std::string target;  // relative to the folder
    std::string reason;
  };
  const Case cases[] = {
      {"missing folder", "no/such/f.png", "the folder does not exist"},
      {"folder in its place", "sub", "it is a folder"},
      {"folder with a slash", "sub/", "it is a folder"},
      {"file as a folder", "plain/f.png", "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    fs::create_directory(dir.path() / "sub");
    std::ofstream(dir / "plain") << "x";
    // Taken after the setup, so the comparison below shows that the refused write neither added
    // nor removed an entry. The inside of sub is checked separately.
    const auto before = dir.Entries();
    const WriteResult written = WritePng(dir / c.target, Pattern(2, 2), 2, 2);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.reason, c.reason);
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
  }
}

TEST(WritePng, RefusesAFolderWithoutWritePermission) {
  // Permission bits do not stop root, so the write would succeed and the test would fail for no
  // fault of WritePng.
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  ScratchFolder dir;
  fs::create_directory(dir.path() / "ro");
  // The execute bit still lets paths through the folder be looked up; only creating a file in it
  // is denied.
  fs::permissions(dir.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const WriteResult written = WritePng(dir / "ro/f.png", Pattern(2, 2), 2, 2);
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, "Permission denied");
}

TEST(WritePng, RefusesEmptyImages) {
  ScratchFolder dir;
  // For 0 x 0 the empty buffer does match the pixel count, so only the check on width and height
  // can refuse it. The expected reason also shows that this check comes before the one on the
  // buffer.
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 1}}) {
    const WriteResult written = WritePng(dir / "e.png", {}, w, h);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.reason, "a PNG needs a width and height of at least 1");
  }
  // Four pixels for an image of six.
  const WriteResult mismatched = WritePng(dir / "e.png", Pattern(2, 2), 3, 2);
  EXPECT_FALSE(mismatched.ok);
  EXPECT_NE(mismatched.reason, "");
  EXPECT_TRUE(dir.Entries().empty());
}

// A write that fails half-way (here: the file size limit) keeps the old file and leaves
// no temporary one. Run in a child, since the limit is per process.
TEST(WritePng, FailureHalfWayLeavesTheOldFile) {
  ScratchFolder dir;
  const std::string path = dir / "keep.png";
  std::ofstream(path) << "old";
  const auto pixels = Noise(300, 300);  // some 270 kB of PNG
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default, passing the limit kills the process with this signal. Ignored, it lets the write
    // fail with an error that WritePng can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const WriteResult written = WritePng(path, pixels, 300, 300);
    // The exit status carries the result to the parent: 0 for an unexpected success, 1 for the
    // expected reason, 2 for another one. _exit ends the child without running destructors or the
    // rest of the tests in the copied process.
    _exit(written.ok ? 0 : written.reason == "File too large" ? 1 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WEXITSTATUS means something only when the child exited by itself rather than by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.png"});
  const auto bytes = ReadBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
}

}  // namespace
}  // namespace quorvex

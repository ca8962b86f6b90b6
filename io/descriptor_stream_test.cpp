// DescriptorBuffer: the bytes reach the descriptor in order, whatever the sizes of the
// writes, and a failed write leaves its reason.
#include "io/descriptor_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "io/scratch_folder_test.h"

namespace quorvex {
namespace {

TEST(DescriptorBuffer, PassesEveryByteInOrder) {
  ScratchFolder dir;
  const int fd = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    // Single characters, short lines, and pieces larger than the buffer, interleaved.
    for (int k = 0; k < 3000; ++k) {
      const std::string line = "line " + std::to_string(k) + '\n';
      out << line;
      expected += line;
      if (k % 700 == 0) {
        const std::string big(100000 + std::size_t(k), char('a' + k % 26));
        out.write(big.data(), std::streamsize(big.size()));
        out.put('!');
        expected += big + '!';
      }
    }
    out.flush();
    EXPECT_TRUE(out);
    EXPECT_EQ(WriteFailureOf(out), "");
    out << "after the flush";
    expected += "after the flush";
  }  // the rest goes when the buffer does
  close(fd);
  EXPECT_EQ(ReadText(dir / "out"), expected);
}

TEST(DescriptorBuffer, KeepsTheReasonOfTheFirstFailedWrite) {
  const int full = open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  DescriptorBuffer buffer(full);
  std::ostream out(&buffer);
  out << "no room" << std::flush;
  EXPECT_FALSE(out);
  EXPECT_EQ(WriteFailureOf(out), "No space left on device");
  close(full);

  // A pipe whose reader is gone, with SIGPIPE ignored as quorvex-render ignores it.
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_IGN);
    int ends[2];
    if (pipe(ends) != 0) _exit(2);
    close(ends[0]);
    DescriptorBuffer piped(ends[1]);
    std::ostream toPipe(&piped);
    toPipe << "nobody reads" << std::flush;
    _exit(!toPipe && WriteFailureOf(toPipe) == "Broken pipe" ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  // Any other stream has no reason to give.
  std::ostringstream text;
  text.setstate(std::ios::badbit);
  EXPECT_EQ(WriteFailureOf(text), "");
}

}  // namespace
}  // namespace quorvex

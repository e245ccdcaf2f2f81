// Writing a whole buffer to a descriptor: everything arrives, and a failing write is reported with
// the system's text and leaves errno set for callers that pass it on.
#include "base/write_all.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "base/os_error.hpp"

namespace {

using vesperline::write_all;

TEST(WriteAll, WritesEveryByteThroughAPipeThatTakesThemInParts) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // More than a pipe holds at once, so the writes come back short and are carried on.
  std::string text(1 << 20, 'x');
  for (std::size_t i = 0; i < text.size(); i += 4093) text[i] = static_cast<char>('a' + i % 26);
  std::string read_back;
  std::thread reader([&] {
    char buffer[8192];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
      read_back.append(buffer, static_cast<std::size_t>(n));
  });
  const auto written = write_all(ends[1], text);
  close(ends[1]);
  reader.join();
  close(ends[0]);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(read_back, text);
}

TEST(WriteAll, AFailingWriteGivesTheSystemsTextAndLeavesErrnoSet) {
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  errno = 0;
  const auto written = write_all(fd, "words that find no room");
  const int error = errno;
  close(fd);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), vesperline::os_error_text(ENOSPC));
  EXPECT_EQ(error, ENOSPC);
}

}  // namespace

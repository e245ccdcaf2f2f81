// The sealed memory a large reply crosses to the page in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "shell/shared_reply.hpp"

namespace {

using vesperline::shell::sealed_copy;

TEST(SealedCopy, HoldsTheTextWholeAndCannotChange) {
  std::string text(3 * 65536 + 7, 'x');
  text[0] = '{';
  text[text.size() / 2] = '\0';
  text.back() = '}';
  const vesperline::UniqueFd copy = sealed_copy(text);
  ASSERT_TRUE(copy) << errno;
  const int fd = copy.get();
  struct stat info {};
  ASSERT_EQ(fstat(fd, &info), 0);
  EXPECT_EQ(static_cast<std::size_t>(info.st_size), text.size());
  void* mapped = mmap(nullptr, text.size(), PROT_READ, MAP_PRIVATE, fd, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  EXPECT_EQ(std::string(static_cast<const char*>(mapped), text.size()), text);
  munmap(mapped, text.size());

  // The page's process may rely on it: no write, no resize, no shared writable mapping, and the
  // seals themselves are fixed.
  EXPECT_EQ(pwrite(fd, "y", 1, 0), -1);
  EXPECT_EQ(ftruncate(fd, 1), -1);
  EXPECT_EQ(ftruncate(fd, static_cast<off_t>(text.size() * 2)), -1);
  EXPECT_EQ(mmap(nullptr, text.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0), MAP_FAILED);
  EXPECT_EQ(fcntl(fd, F_ADD_SEALS, F_SEAL_FUTURE_WRITE), -1);
}

}  // namespace

// Sets (or unsets) one environment variable for the life of a test and restores it afterwards.
// Tests of the recent list and the user folders point HOME and XDG_DATA_HOME at a TempDir.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vesperline::test_support {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    apply(value);
  }
  ~ScopedEnv() { apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void apply(const std::optional<std::string>& value) {
    if (value) setenv(name_.c_str(), value->c_str(), 1);
    else unsetenv(name_.c_str());
  }

  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace vesperline::test_support

// A gateway under test: HOME pointed at a fresh folder (XDG_DATA_HOME unset), the Notebook menu
// double registered, and the system opener replaced by a recorder. Calls go through
// handle_command with JSON argument text, as the shell's bridge makes them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/config.hpp"
#include "lib/gateway.hpp"
#include "support/fake_menu.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace vesperline::test_support {

class GatewayTest : public ::testing::Test {
 protected:
  GatewayTest() {
    context.notebook_menu = menu.menu();
    context.open_with_system = [this](const std::string& target) -> Result<void> {
      opened.push_back(target);
      if (opener_failure) return fail(*opener_failure);
      return {};
    };
  }

  // The reply of a command that exists; fails the test for an unknown name.
  Result<std::string> call(std::string_view name, std::string_view args = "{}") {
    auto reply = handle_command(name, args, context);
    EXPECT_TRUE(reply.has_value()) << name << " is no command";
    return reply ? *reply : fail("no command");
  }

  std::filesystem::path home() const { return dir.path() / "home"; }
  std::filesystem::path recent_file() const { return home() / ".local" / "share" / APP_IDENTIFIER / "recent.json"; }

  TempDir dir;
  ScopedEnv home_env{"HOME", dir.file("home")};
  ScopedEnv data_home_env{"XDG_DATA_HOME", std::nullopt};
  FakeNotebookMenu menu;
  AppContext context;
  std::vector<std::string> opened;
  std::optional<std::string> opener_failure;
};

}  // namespace vesperline::test_support

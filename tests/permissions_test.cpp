#include "lib/permissions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/case_name.hpp"

namespace vesperline {
namespace {

TEST(Permissions, AllowListHoldsElevenFamiliesOfOneHundredAndEightCommands) {
  std::size_t total = 0;
  std::set<std::string> families;
  for (const auto& grant : allowed_shell_commands()) {
    families.insert(std::string(grant.family));
    total += grant.commands.size();
  }
  EXPECT_EQ(families, (std::set<std::string>{"app", "dialog", "event", "image", "menu", "opener", "path", "resources",
                                             "tray", "webview", "window"}));
  EXPECT_EQ(total, 108u);
}

struct Call {
  std::string name;
  std::string webview;
  bool allowed;
};

class ShellCommandCheck : public testing::TestWithParam<Call> {};

TEST_P(ShellCommandCheck, AllowsExactlyTheGrantedCommandsOfWindowMain) {
  const auto& call = GetParam();
  const auto checked = check_shell_command(call.name, call.webview);
  EXPECT_EQ(checked.has_value(), call.allowed) << call.name << " from " << call.webview;
  if (!call.allowed) {
    EXPECT_FALSE(checked.error().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grants, ShellCommandCheck,
    testing::Values(
        // What the page's features rest on.
        Call{"plugin:dialog|open", "main", true}, Call{"plugin:dialog|save", "main", true},
        Call{"plugin:opener|open_url", "main", true}, Call{"plugin:opener|reveal_item_in_dir", "main", true},
        Call{"plugin:event|listen", "main", true}, Call{"plugin:event|unlisten", "main", true},
        Call{"plugin:window|destroy", "main", true}, Call{"plugin:window|set_min_size", "main", true},
        Call{"plugin:window|current_monitor", "main", true}, Call{"plugin:window|fit_page", "main", true},
        Call{"plugin:window|enter_focus", "main", true}, Call{"plugin:window|leave_focus", "main", true},
        Call{"plugin:app|version", "main", true}, Call{"plugin:menu|set_as_windows_menu_for_nsapp", "main", true},
        Call{"plugin:tray|set_visible", "main", true},
        // Offered by the shell but not granted.
        Call{"plugin:window|close", "main", false}, Call{"plugin:dialog|message", "main", false},
        Call{"plugin:dialog|ask", "main", false}, Call{"plugin:dialog|confirm", "main", false},
        Call{"plugin:opener|open_path", "main", false}, Call{"plugin:window|set_fullscreen", "main", false},
        // Only window main.
        Call{"plugin:window|destroy", "focus", false}, Call{"plugin:app|version", "", false},
        // Names compared exactly; malformed names refused.
        Call{"plugin:window|Destroy", "main", false}, Call{"plugin:Window|destroy", "main", false},
        Call{"plugin:window|destroy|x", "main", false}, Call{"plugin:window|", "main", false},
        Call{"plugin:|destroy", "main", false}, Call{"plugin:window", "main", false},
        Call{"window|destroy", "main", false}, Call{"next_wip_number", "main", false}),
    test_support::named_by([](const Call& c) { return c.name + " " + c.webview; }));

TEST(Permissions, RefusalNamesTheCommand) {
  EXPECT_EQ(check_shell_command("plugin:window|close", "main").error(), "window.close not allowed on webview main");
}

TEST(Permissions, ShellCommandsAreTheNamesWithThePluginPrefix) {
  EXPECT_TRUE(is_shell_command("plugin:window|destroy"));
  EXPECT_FALSE(is_shell_command("book_open"));
  EXPECT_FALSE(is_shell_command("Plugin:window|destroy"));
  const auto parsed = parse_shell_command("plugin:opener|open_url");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->family, "opener");
  EXPECT_EQ(parsed->command, "open_url");
}

TEST(Permissions, OpensOnlyMailTelephoneAndWebAddresses) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"mailto:writer@example.org", true},
      {"MAILTO:writer@example.org", true},
      {"tel:+15550100", true},
      {"http://example.org", true},
      {"HTTPS://example.org/a?b", true},
      {"Https://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"http:example.org", false},
      {"https:/example.org", false},
      {" https://example.org", false},
      {"vesperline://app/index.html", false},
      {"", false},
      {"mailto", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(is_openable_url(url), allowed) << url;
}

// A line break hands the rest of the link to the opener as a line of its own (xdg-open takes its
// file branch on a line that starts with file://), and white space splits it into words: a link
// holding either, anywhere, is refused. Escaped forms (%0A) are the link's own text and pass.
// Some mail programs attach the local file that an attach= or attachment= member names: a mail
// link carrying such a member, in any letter case or escaped, is refused; other members pass.
TEST(Permissions, RefusesMailLinksThatAttachFiles) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"mailto:writer@example.org?attach=/etc/passwd", false},
      {"mailto:writer@example.org?attachment=/home/writer/.ssh/id_ed25519", false},
      {"mailto:writer@example.org?subject=Hi&attach=file:///etc/passwd", false},
      {"mailto:writer@example.org?subject=Hi&ATTACHMENT=%2Fetc%2Fpasswd", false},
      {"MAILTO:writer@example.org?Attach=/etc/passwd", false},
      {"mailto:?body=x&attach=/etc/passwd&to=writer@example.org", false},
      {"mailto:writer@example.org?%61ttach=/etc/passwd", false},
      {"mailto:writer@example.org?attach%6Dent=/etc/passwd", false},
      {"mailto:writer@example.org?subject=Hi?attach=/etc/passwd", false},
      {"mailto:writer@example.org?attach", false},
      {"mailto:writer@example.org?subject=attach%3D%2Fetc%2Fpasswd", true},
      {"mailto:writer@example.org?subject=Re%3A%20attachments&body=attach=none", true},
      {"mailto:writer@example.org?attached=yes&attachments=2", true},
      {"mailto:attach@example.org", true},
      {"https://example.org/?attach=/etc/passwd", true},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(is_openable_url(url), allowed) << url;
}

TEST(Permissions, RefusesLinksHoldingControlCharactersOrWhiteSpace) {
  using namespace std::string_literals;
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://x.example\nfile:///etc/passwd", false},
      {"https://x.example\rfile:///etc/passwd", false},
      {"https://x.example\r\n", false},
      {"https://x.example\n", false},
      {"https://x.example/a b", false},
      {"https://x.example/\ta", false},
      {"https://x.example/\va", false},
      {"https://x.example/\fa", false},
      {"https://x.example/\x1b[0m", false},
      {"https://x.example/\x7f", false},
      {"https://x.example/\0file:///etc/passwd"s, false},
      {"mailto:writer@example.org\nfile:///etc/passwd", false},
      {"tel:+1 555 0100", false},
      {"https://x.example/\u0085a", false},                   // next line (a C1 control)
      {"https://x.example/\u009fa", false},                   // the last C1 control
      {"https://x.example/\u00a0a", false},                   // no-break space
      {"https://x.example/\u1680a", false},                   // ogham space mark
      {"https://x.example/\u2003a", false},                   // em space
      {"https://x.example/\u2028file:///etc/passwd", false},  // line separator
      {"https://x.example/\u2029a", false},                   // paragraph separator
      {"https://x.example/\u202fa", false},                   // narrow no-break space
      {"https://x.example/\u205fa", false},                   // medium mathematical space
      {"https://x.example/\u3000a", false},                   // ideographic space
      {"https://x.example/\ufeffa", false},                   // zero-width no-break space
      {"https://x.example/\xff\xfe", false},                  // not UTF-8
      {"https://x.example/\xc2", false},                      // a sequence cut short
      {"https://x.example/%0Afile:///etc/passwd", true},
      {"https://x.example/%20a?q=%E2%80%A8", true},
      {"https://x.example/caf\u00e9/\u00a1/\u2030/\U0001F3B5", true},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(is_openable_url(url), allowed) << testing::PrintToString(url);
}

}  // namespace
}  // namespace vesperline

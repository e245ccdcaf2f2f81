// What the shell tells a watcher of the run: the events tests read back (the page's events and
// whom they reached, the close request, a lost page, the Notebook menu's marks, the time the
// application's commands took and how large replies went). A run watched by tests has one
// observer, given at start-up; every other run has none, and then the shell neither reports nor
// builds anything for it.
//
// The observer is also the one place that answers the native file dialogs in such a run: no test
// can drive the desktop's own dialog, and the answers come from the same test folder the events
// go to.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vesperline::shell {

class ShellObserver {
 public:
  virtual ~ShellObserver() = default;

  // Application command `name` took `took`. Called on the command thread.
  virtual void command_took(std::string_view name, std::chrono::steady_clock::duration took) = 0;
  // A reply of `bytes` that could go through shared memory was sent, through it when `shared`.
  virtual void large_reply(std::size_t bytes, bool shared) = 0;

  // The page's events: `event` waits for a handler the page has not registered yet; it reached
  // `handlers` of the page's handlers (-1: the page could not be reached); the page starts or
  // stops handling `event`; a waiting `event` is dropped with the page that was to handle it.
  virtual void event_waiting(std::string_view event, const nlohmann::json& payload) = 0;
  virtual void event_delivered(std::string_view event, const nlohmann::json& payload, int handlers) = 0;
  virtual void listening(std::string_view event, bool listens) = 0;
  virtual void event_dropped(std::string_view event, const nlohmann::json& payload) = 0;

  // The page's web process ended: the window closes (a close was pending) or the page reloads.
  virtual void page_lost(bool closing) = 0;
  // The user asked to close the window: the page is asked, or the window closes at once.
  virtual void close_requested(bool to_page) = 0;
  // The Notebook menu's style items as the widgets show them, after every change.
  virtual void menu_marks(const nlohmann::json& items) = 0;

  // The answer to the native dialog `kind` ("open", "save") with arguments `args`, in place of
  // showing it: {"choose": path | [paths] | null, "replace": bool}, or an error for arguments that
  // cannot be passed on. For the question "not-responding" (a close waits for a page that has not
  // answered for long), {"choose": "close"} closes without the page and any other answer waits.
  virtual Result<nlohmann::json> answer_dialog(std::string_view kind, const nlohmann::json& args) = 0;
};

}  // namespace vesperline::shell

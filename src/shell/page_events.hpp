// The host's events sent to the page's handlers, and the events the page says it handles (see
// page_event_queue.hpp for the events that wait for a handler).
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/page_event_queue.hpp"

namespace vesperline::shell {

class Shell;

class PageEvents {
 public:
  explicit PageEvents(Shell& shell);
  PageEvents(const PageEvents&) = delete;
  PageEvents& operator=(const PageEvents&) = delete;

  // Sends `event` with `payload` to the page's handlers; `delivered` (optional) learns how many
  // handlers ran, or -1 when the page could not be reached.
  void emit(std::string_view event, const nlohmann::json& payload, std::function<void(int delivered)> delivered);

  // The page tells the host which events it handles.
  void listen(std::string_view event);
  void unlisten(std::string_view event);
  bool listens(std::string_view event) const { return queue_.listens(event); }

  // A new document, or none: the page handles no event until it says so again, and the events
  // that waited for its handlers are dropped.
  void forget_listeners();

 private:
  // Hands one event to the page's bridge.
  void send(unsigned ticket, const std::string& event, const nlohmann::json& payload);

  Shell& shell_;
  PageEventQueue queue_;
};

}  // namespace vesperline::shell

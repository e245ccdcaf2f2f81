// The host's events sent to the page's handlers, and the events the page says it handles.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vesperline::shell {

class Shell;

class PageEvents {
 public:
  explicit PageEvents(Shell& shell) : shell_(shell) {}
  PageEvents(const PageEvents&) = delete;
  PageEvents& operator=(const PageEvents&) = delete;

  // Sends `event` with `payload` to the page's handlers; `delivered` (optional) learns how many
  // handlers ran, or -1 when the page could not be reached.
  void emit(std::string_view event, const nlohmann::json& payload, std::function<void(int delivered)> delivered);

  // The page tells the host which events it handles.
  void listen(std::string_view event);
  void unlisten(std::string_view event);
  bool listens(std::string_view event) const { return listened_.contains(event); }

  // A new document, or none: the page handles no event until it says so again.
  void forget_listeners() { listened_.clear(); }

 private:
  Shell& shell_;
  std::set<std::string, std::less<>> listened_;
};

}  // namespace vesperline::shell

// Taking a command's arguments by key, with the argument errors the page receives:
// "invalid args `{key}` for command `{command}`: {reason}". Used by the command gateway.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/invalid_args.hpp"
#include "base/json_type_text.hpp"
#include "base/result.hpp"

namespace vesperline {

class CommandArgs {
 public:
  // Arguments sent as JSON text (normally an object; anything else holds no keys).
  static CommandArgs from_json(std::string_view text);
  // Arguments sent as JSON text, with the `state` member of their `request` given apart from it.
  static CommandArgs from_json(std::string_view text, std::string request_state);
  // A call whose arguments came as raw bytes instead of JSON: every key fails to be taken.
  static CommandArgs from_bytes();

  // A JSON string.
  Result<std::string> text(std::string_view command, std::string_view key) const;
  // A JSON string that is handed on as a C string (a path, an opener's target): one holding a NUL
  // character is refused, since the C side would read only the text before it.
  Result<std::string> c_text(std::string_view command, std::string_view key) const;
  // JSON true or false.
  Result<bool> flag(std::string_view command, std::string_view key) const;
  // A JSON string; null or an absent key give nullopt.
  Result<std::optional<std::string>> optional_text(std::string_view command, std::string_view key) const;
  // Any JSON value, as the exact text that was sent for it (so its decoder sees it undecoded).
  Result<std::string> raw(std::string_view command, std::string_view key) const;

  // The `state` of `request` given apart from the arguments' text, handed over once; nullopt when
  // none was given.
  std::optional<std::string> take_request_state() { return std::exchange(request_state_, std::nullopt); }

 private:
  enum class Form { json, invalid_json, bytes };
  CommandArgs(Form form, std::string text, nlohmann::json value)
      : form_(form), text_(std::move(text)), value_(std::move(value)) {}

  // The member `key`, or the argument error that stops taking it.
  Result<const nlohmann::json*> member(std::string_view command, std::string_view key, bool required) const;

  Form form_;
  std::string text_;
  nlohmann::json value_;
  std::optional<std::string> request_state_;
};

// The text of the value of the last top-level member named `key` of a valid JSON object text,
// or nullopt when there is none.
std::optional<std::string_view> member_text(std::string_view object, std::string_view key);

}  // namespace vesperline

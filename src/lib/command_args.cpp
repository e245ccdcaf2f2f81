/*
 * Reads command arguments out of JSON text. Each CommandArgs keeps the sent text, its parse (or
 * the mark that it was invalid JSON or came as bytes) and an optional request state. Every typed
 * getter goes through member, which turns the form and the key's presence into an argument error.
 * raw also returns to the text through member_text, a scanner that skips strings, nested brackets
 * and bare values without parsing them, so a value is handed on character for character.
 */
#include "lib/command_args.hpp"

#include <fmt/format.h>

namespace vesperline {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

// The end of the string token that starts at `at` (on its opening quote).
std::size_t skip_string(std::string_view text, std::size_t at) {
  // Steps past the opening quote; a backslash skips the character after it, so an escaped quote
  // does not end the string.
  ++at;
  while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
  // The end includes the closing quote; the clamp keeps it inside the text when the string is
  // unterminated or ends in a lone backslash.
  return std::min(at + 1, text.size());
}

// The end of the JSON value that starts at `at`.
std::size_t skip_value(std::string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  if (text[at] == '"') return skip_string(text, at);
  // Objects and arrays are skipped by counting brackets of either kind, with strings jumped whole;
  // e.g. `[1,{"a":"]"}]` ends after its last `]`, where depth returns to zero.
  if (text[at] == '{' || text[at] == '[') {
    int depth = 0;
    while (at < text.size()) {
      char c = text[at];
      if (c == '"') {
        at = skip_string(text, at);
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      ++at;
      if (depth == 0) break;
    }
    return at;
  }
  while (at < text.size() && !is_space(text[at]) && text[at] != ',' && text[at] != '}' && text[at] != ']') ++at;
  // A bare value (number, true, false, null) ends at the first space, comma or closing bracket.
  return at;
}

}  // namespace

std::optional<std::string_view> member_text(std::string_view object, std::string_view key) {
  std::optional<std::string_view> found;
  std::size_t at = skip_space(object, 0);
  if (at >= object.size() || object[at] != '{') return found;
  at = skip_space(object, at + 1);
  while (at < object.size() && object[at] == '"') {
    std::size_t key_end = skip_string(object, at);
    // The key is decoded by the JSON parser, so an escaped spelling of a name matches it; a key
    // that fails to parse matches nothing.
    nlohmann::json name = nlohmann::json::parse(object.substr(at, key_end - at), nullptr, false);
    at = skip_space(object, key_end);
    if (at >= object.size() || object[at] != ':') break;
    std::size_t value_start = skip_space(object, at + 1);
    std::size_t value_end = skip_value(object, value_start);
    // A later member with the same name replaces an earlier one, so the walk goes on after a
    // match.
    if (name.is_string() && name.get_ref<const std::string&>() == key) {
      found = object.substr(value_start, value_end - value_start);
    }
    at = skip_space(object, value_end);
    // The walk stops at the first character that is not a comma, so only the members before a
    // malformed point are seen.
    if (at >= object.size() || object[at] != ',') break;
    at = skip_space(object, at + 1);
  }
  return found;
}

CommandArgs CommandArgs::from_json(std::string_view text) {
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Parsing never throws; a failed parse is remembered so each key taken later reports the
  // arguments as invalid JSON.
  Form form = value.is_discarded() ? Form::invalid_json : Form::json;
  return CommandArgs(form, std::string(text), std::move(value));
}

CommandArgs CommandArgs::from_json(std::string_view text, std::string request_state) {
  CommandArgs args = from_json(text);
  args.request_state_ = std::move(request_state);
  return args;
}

CommandArgs CommandArgs::from_bytes() { return CommandArgs(Form::bytes, {}, nullptr); }

Result<const nlohmann::json*> CommandArgs::member(std::string_view command, std::string_view key, bool required) const {
  // Bytes and unparsed text fail even for optional keys, before any lookup.
  if (form_ == Form::bytes) {
    return fail(invalid_args_text(
        command, key,
        fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload", command, key)));
  }
  if (form_ == Form::invalid_json) return fail(invalid_args_text(command, key, "the arguments are not valid JSON"));
  // JSON that is not an object holds no keys: a required key is then missing, an optional one
  // absent (nullptr).
  if (value_.is_object()) {
    auto it = value_.find(std::string(key));
    if (it != value_.end()) return &*it;
  }
  if (!required) return nullptr;
  return fail(invalid_args_text(command, key, fmt::format("command {} missing required key {}", command, key)));
}

Result<std::string> CommandArgs::text(std::string_view command, std::string_view key) const {
  auto value = member(command, key, true);
  if (!value) return fail(value.error());
  if (!(*value)->is_string()) return fail(invalid_args_text(command, key, type_mismatch_text(**value, "a string")));
  return (*value)->get<std::string>();
}

Result<std::string> CommandArgs::c_text(std::string_view command, std::string_view key) const {
  auto value = text(command, key);
  // An error from text passes on unchanged; only a string that was read is searched for NUL.
  if (value && value->find('\0') != std::string::npos) {
    return fail(invalid_args_text(command, key, "the text holds a NUL character"));
  }
  return value;
}

Result<bool> CommandArgs::flag(std::string_view command, std::string_view key) const {
  auto value = member(command, key, true);
  if (!value) return fail(value.error());
  if (!(*value)->is_boolean()) return fail(invalid_args_text(command, key, type_mismatch_text(**value, "a boolean")));
  return (*value)->get<bool>();
}

Result<std::optional<std::string>> CommandArgs::optional_text(std::string_view command, std::string_view key) const {
  auto value = member(command, key, false);
  if (!value) return fail(value.error());
  // Explicit null and an absent key both give an empty optional rather than an error.
  if (*value == nullptr || (*value)->is_null()) return std::optional<std::string>();
  if (!(*value)->is_string()) return fail(invalid_args_text(command, key, type_mismatch_text(**value, "a string")));
  return std::optional<std::string>((*value)->get<std::string>());
}

Result<std::string> CommandArgs::raw(std::string_view command, std::string_view key) const {
  auto value = member(command, key, true);
  if (!value) return fail(value.error());
  // Scans the original text, so the value keeps the spacing, escapes and number spelling that a
  // dump of the parse would change.
  auto text = member_text(text_, key);
  // The parsed object holds the member, so its text is there; dumping is the fallback only.
  return text ? std::string(*text) : (*value)->dump();
}

}  // namespace vesperline

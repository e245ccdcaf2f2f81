/*
 * Keeps a process-wide flag set at start-up. When it is set, each web context gets spell checking
 * turned on, with the user's first listed language as a dictionary plus US English.
 */
#include "platform/spell_checking.hpp"

#include <string>
#include <vector>

namespace vesperline::platform {
namespace {

bool spell_checking_enabled = false;

// "de_DE.UTF-8" → "de_DE"; nothing for "C" and "POSIX".
std::string dictionary_of(const char* locale) {
  std::string name = locale != nullptr ? locale : "";
  // Cuts at the first '.' or '@': "sr_RS@latin" gives "sr_RS", and an empty or null locale gives
  // nothing.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return {};
  return name;
}

}  // namespace

void enable_continuous_spell_checking() { spell_checking_enabled = true; }

void apply_spell_checking(WebKitWebContext* context) {
  if (!spell_checking_enabled) return;
  std::vector<std::string> languages;
  const std::string user = dictionary_of(g_get_language_names()[0]);
  if (!user.empty()) languages.push_back(user);
  // en_US is added only once, so a US English user gets a one-entry list.
  if (user != "en_US") languages.push_back("en_US");
  std::vector<const char*> list;
  for (const auto& language : languages) list.push_back(language.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_spell_checking_languages(context, list.data());
  webkit_web_context_set_spell_checking_enabled(context, TRUE);
}

}  // namespace vesperline::platform

/*
 * Builds the feedback mail link and hands it to the system opener. The operating system and
 * processor, fixed at compile time, form the platform text; the program name and version make the
 * subject and a signature line under an empty body. Both are percent-encoded before going into the
 * mailto URL that send_feedback opens.
 */
#include "lib/feedback.hpp"

#include <fmt/format.h>

#include "base/ascii.hpp"
#include "base/config.hpp"
#include "lib/permissions.hpp"

namespace vesperline {

namespace {

#if defined(__linux__)
constexpr std::string_view BUILD_OS = "linux";
#elif defined(__APPLE__)
constexpr std::string_view BUILD_OS = "macos";
#elif defined(__FreeBSD__)
constexpr std::string_view BUILD_OS = "freebsd";
#else
#error "unknown operating system"
#endif

#if defined(__x86_64__)
constexpr std::string_view BUILD_ARCH = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view BUILD_ARCH = "aarch64";
#elif defined(__i386__)
constexpr std::string_view BUILD_ARCH = "x86";
#elif defined(__arm__)
constexpr std::string_view BUILD_ARCH = "arm";
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::string_view BUILD_ARCH = "riscv64";
#else
#error "unknown processor architecture"
#endif

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string_view platform_text() {
  // Formatted on the first call only; later calls return the same stored text.
  static const std::string text = fmt::format("{} {}", BUILD_OS, BUILD_ARCH);
  return text;
}

std::string percent_encode(std::string_view text) {
  std::string out;
  // Three output bytes per input byte is the most any byte can take.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out += ch;
    } else {
      // Each other byte becomes '%' and its high then low nibble: a space gives "%20", the two
      // UTF-8 bytes of "é" give "%C3%A9".
      out += '%';
      out += hex_digit(c >> 4, /*upper=*/true);
      out += hex_digit(c, /*upper=*/true);
    }
  }
  return out;
}

std::string feedback_url(std::string_view address) {
  // The configured version is already written as major.minor.patch[-pre][+build].
  const std::string subject = fmt::format("{} feedback ({})", PRODUCT_NAME, APP_VERSION);
  // The blank lines leave room for the message above a dash line naming the program, version and
  // platform.
  const std::string body = fmt::format("\n\n\n\u2014\n{} {} \u00B7 {}", PRODUCT_NAME, APP_VERSION, platform_text());
  return fmt::format("mailto:{}?subject={}&body={}", address, percent_encode(subject), percent_encode(body));
}

void send_feedback(std::string_view address, AppContext& context) {
  // With no opener set, no URL is built or opened.
  if (!context.open_with_system) return;
  const std::string url = feedback_url(address);
  if (!is_openable_url(url)) return;
  (void)context.open_with_system(url);
}

}  // namespace vesperline

/*
 * Serves the program's embedded document to the web view under the configured scheme.
 * register_document_scheme installs answer_request with the document root and policy and marks the
 * scheme secure and CORS-enabled. Each request is then answered from GResources, with a content
 * type chosen by file extension and the same Content-Security-Policy on every answer, not-found
 * ones included. document_url and is_document_url build and test URLs on that same origin.
 */
#include "shell/web_document.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "base/ascii.hpp"
#include "shell/glib_ref.hpp"

namespace vesperline::shell {
namespace {

// Searched by content_type_for with a linear, ASCII-case-insensitive scan; an extension absent
// here is served as application/octet-stream.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> CONTENT_TYPES = {{
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"txt", "text/plain; charset=utf-8"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"webp", "image/webp"},
    {"gif", "image/gif"},
    {"ico", "image/x-icon"},
    {"avif", "image/avif"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"wasm", "application/wasm"},
    {"xml", "application/xml"},
}};

// One per registered scheme, allocated in register_document_scheme and deleted by the context's
// destroy notify, so it lives as long as the handler.
struct SchemeData {
  std::string root;
  std::string content_policy;
};

// Sets the status, the content type and the content security policy; the type is repeated in the
// headers, which are what fetch() shows the page.
void describe(WebKitURISchemeResponse* response, guint status, const char* reason, const char* type,
              const std::string& content_policy) {
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_response_set_content_type(response, type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type);
  soup_message_headers_append(headers, "Content-Security-Policy", content_policy.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
}

void answer_not_found(WebKitURISchemeRequest* request, const SchemeData& data) {
  static constexpr std::string_view BODY = "Not found";
  GObjectRef<GInputStream> stream(
      g_memory_input_stream_new_from_data(BODY.data(), static_cast<gssize>(BODY.size()), nullptr));
  GObjectRef<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(BODY.size())));
  describe(response.get(), 404, "Not Found", "text/plain; charset=utf-8", data.content_policy);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void answer_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* data = static_cast<const SchemeData*>(user_data);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  // The path is percent-decoded before the checks so they see what the lookup will use; an escaped
  // NUL makes the result null, which answers 404.
  g_autofree char* decoded = g_uri_unescape_string(raw_path != nullptr ? raw_path : "", nullptr);
  std::string_view path = decoded != nullptr ? decoded : "";
  while (path.starts_with('/')) path.remove_prefix(1);
  // Leading slashes are dropped and an empty path means the index: both "/" and "//" serve
  // index.html.
  if (path.empty()) path = "index.html";
  // Resource paths are never resolved, so ".." cannot leave the document; refuse it all the same.
  if (decoded == nullptr || path.find("..") != std::string_view::npos || path.ends_with('/')) {
    answer_not_found(request, *data);
    return;
  }
  // Joined by plain concatenation: root "/app/" and request "/css/a.css" look up "/app/css/a.css".
  const std::string resource = data->root + std::string(path);
  const GOwned<GBytes, g_bytes_unref> bytes(
      g_resources_lookup_data(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
  if (!bytes) {
    answer_not_found(request, *data);
    return;
  }
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes.get()));
  GObjectRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectRef<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  const std::string type(content_type_for(path));
  describe(response.get(), 200, "OK", type.c_str(), data->content_policy);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

std::string_view content_type_for(std::string_view file_name) {
  // Only the last path component and its last dot count: "a.b/c" has no extension and gets
  // octet-stream, while "x.min.JS" matches "js".
  const auto slash = file_name.rfind('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  const auto dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string_view extension = file_name.substr(dot + 1);
  const auto found = std::ranges::find_if(
      CONTENT_TYPES, [extension](const auto& entry) { return equal_ignoring_ascii_case(entry.first, extension); });
  return found == CONTENT_TYPES.end() ? "application/octet-stream" : found->second;
}

std::string document_url(const Configuration& configuration, std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  // Leading slashes are stripped so exactly one slash follows the host: "/index.html" and
  // "index.html" give the same URL.
  return fmt::format("{}://{}/{}", configuration.scheme, DOCUMENT_HOST, path);
}

std::string content_security_policy(const Configuration& configuration) {
  // The document's own scheme, data: and blob: only; WebAssembly (the picture encoder) compiles
  // under 'wasm-unsafe-eval'; React and the editor set style attributes.
  const std::string own = fmt::format("'self' {}:", configuration.scheme);
  // Every directive starts from the same own-origin list; frames, plugins, base URLs and form
  // targets are refused outright.
  return fmt::format(
      "default-src {0}; script-src {0} blob: 'wasm-unsafe-eval'; style-src {0} 'unsafe-inline'; "
      "img-src {0} data: blob:; font-src {0} data:; media-src {0} data: blob:; connect-src {0} data: blob:; "
      "worker-src {0} blob:; child-src {0} blob:; frame-src 'none'; object-src 'none'; base-uri 'none'; "
      "form-action 'none'",
      own);
}

bool is_document_url(const Configuration& configuration, std::string_view uri) {
  // A plain, case-sensitive prefix match that includes the slash after the host, so the same
  // scheme with another host or a port does not match.
  const std::string origin = fmt::format("{}://{}/", configuration.scheme, DOCUMENT_HOST);
  return uri.starts_with(origin);
}

void register_document_scheme(WebKitWebContext* context, const Configuration& configuration) {
  const std::string scheme(configuration.scheme);
  auto* data = new SchemeData{std::string(configuration.document_root), content_security_policy(configuration)};
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer_request, data,
                                         [](gpointer p) { delete static_cast<SchemeData*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // WebKit's secure-origin and cross-origin checks then accept the scheme instead of treating it
  // as unknown.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace vesperline::shell

// Serves the embedded web document to the web view under the program's own scheme: each file at
// its path with its content type, a real 404 for anything else.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "shell/configuration.hpp"

namespace vesperline::shell {

// Registers the scheme on `context` (secure and CORS-enabled, so fetch and module imports work)
// and answers its requests from the resources under `configuration.document_root`.
void register_document_scheme(WebKitWebContext* context, const Configuration& configuration);

// The URL of a document path, e.g. "vesperline://app/index.html".
std::string document_url(const Configuration& configuration, std::string_view path);

// True when `uri` lies in the document's origin.
bool is_document_url(const Configuration& configuration, std::string_view uri);

// The Content-Security-Policy every answer of the scheme carries: the page loads only from the
// document's own scheme, data: and blob:, and connects nowhere else.
std::string content_security_policy(const Configuration& configuration);

// The content type served for a file name, by its extension (case-insensitive).
std::string_view content_type_for(std::string_view file_name);

}  // namespace vesperline::shell

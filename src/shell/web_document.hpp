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

// The content type served for a file name, by its extension (case-insensitive).
std::string_view content_type_for(std::string_view file_name);

}  // namespace vesperline::shell

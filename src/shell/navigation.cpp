/*
 * Keeps the web view inside the program's own document. A policy handler allows only navigations
 * whose URL the configuration counts as the document's, and it refuses every new-window request.
 * The create handler makes no web view, and the context-menu handler strips the entries that open,
 * download or move through history before tidying the separators. apply_navigation_policy wires
 * the three handlers to the web view, so navigations started before it is called are not filtered.
 */
#include "shell/navigation.hpp"

#include <string_view>
#include <vector>

#include "shell/web_document.hpp"

namespace vesperline::shell {
namespace {

// Stock actions pruned from every context menu; Inspect Element joins them unless the build
// defines VESPERLINE_DEVELOPER_TOOLS.
bool has_removed_action(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK: return true;
#ifndef VESPERLINE_DEVELOPER_TOOLS
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT: return true;
#endif
    default: return false;
  }
}

// Other decision types, such as responses, return FALSE, so WebKit applies its default handling to
// them.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  const auto* shell = static_cast<const Shell*>(data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // A request without a URI is checked as the empty string instead of dereferencing null.
      const std::string_view target = uri != nullptr ? uri : "";
      // The page never leaves the program's own document, not even for about:blank; outside links go to the system's
      // handler through the link rule of the bridge script.
      if (is_document_url(shell->configuration(), target)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    // New-window requests are refused at the policy stage as well as in create, so such a link
    // neither opens a window nor navigates the current page.
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: webkit_policy_decision_ignore(decision); return TRUE;
    default: return FALSE;
  }
}

// window.open and links into a new window create no window.
GtkWidget* create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// The items of `menu` that `drop` picks, collected first so that removing them leaves the walk
// intact.
template <class Drop>
void remove_items(WebKitContextMenu* menu, Drop drop) {
  std::vector<WebKitContextMenuItem*> removed;
  for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
    if (drop(item)) removed.push_back(WEBKIT_CONTEXT_MENU_ITEM(item->data));
  }
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) webkit_context_menu_remove(menu, *it);
}

gboolean context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  remove_items(menu, [](GList* item) {
    return has_removed_action(webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(item->data)));
  });
  // Drop separators left at either end or doubled by the removals.
  bool previous_was_separator = true;
  remove_items(menu, [&](GList* item) {
    const bool separator = webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(item->data));
    // Starting with previous_was_separator true drops a leading separator. For example, [Copy,
    // sep, sep, Paste, sep] keeps the first sep, drops the second as doubled and drops the last as
    // trailing, giving [Copy, sep, Paste].
    const bool drop = separator && (previous_was_separator || item->next == nullptr);
    previous_was_separator = separator;
    return drop;
  });
  // Returning TRUE only when nothing is left marks the event handled, so WebKit shows no empty
  // menu.
  return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace

void apply_navigation_policy(Shell& shell, WebKitWebView* web_view) {
  // Only decide_policy reads the shell pointer, for its configuration; the other two handlers
  // ignore their data.
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(decide_policy), &shell);
  g_signal_connect(web_view, "create", G_CALLBACK(create), &shell);
  g_signal_connect(web_view, "context-menu", G_CALLBACK(context_menu), &shell);
}

}  // namespace vesperline::shell

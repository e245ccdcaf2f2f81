// The host's events on their way to the page's handlers, and the events the page says it handles.
// A menu choice is the user asking for something: it is never lost in a gap in which the page has
// no handler for it (while it starts, or between letting go of one handler and taking the next).
// Such an event waits while the page handles none of its kind, and goes, in the order raised, once
// the page says it handles it; one that reached the page when no handler took it after all waits
// again the same way, still ahead of those raised after it: so each goes only once the one before
// it has been taken. A new document, or none, drops what waits: the page that was asked is gone.
// Every other event goes at once and reaches whoever listens. Free of GTK, so that it can be tested
// alone; PageEvents hands the events to the web view.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vesperline::shell {

class PageEventQueue {
 public:
  using Json = nlohmann::json;
  // Learns how many of the page's handlers ran, or -1 when the page could not be reached (or the
  // event was dropped with its page).
  using Delivered = std::function<void(int delivered)>;
  // Hands an event to the page; the page's answer is given to `answered` with the same ticket.
  using Send = std::function<void(unsigned ticket, const std::string& event, const Json& payload)>;

  struct Event {
    // The order in which events were raised.
    unsigned order = 0;
    std::string name;
    Json payload;
    Delivered delivered;
  };

  explicit PageEventQueue(Send send) : send_(std::move(send)) {}

  // Whether an event of this name waits for a handler of the page rather than reaching nobody.
  static bool waits_for_handler(std::string_view event) { return event == "menu"; }

  // Sends `event` to the page, or keeps it waiting for a handler: false when it waits.
  bool emit(std::string event, Json payload, Delivered delivered) {
    Event raised{next_order_++, std::move(event), std::move(payload), std::move(delivered)};
    if (waits_for_handler(raised.name) &&
        (!listens(raised.name) || has_waiting(raised.name) || in_flight(raised.name))) {
      wait(std::move(raised));
      return false;
    }
    send(std::move(raised));
    return true;
  }

  // The page's answer to the event sent with `ticket`.
  void answered(unsigned ticket, int count) {
    auto found = sent_.find(ticket);
    if (found == sent_.end()) return;
    Event event = std::move(found->second.event);
    const bool same_page = found->second.page == page_;
    const bool listened_since = found->second.listens_before != listens_;
    sent_.erase(found);
    if (count == 0 && same_page && waits_for_handler(event.name)) {
      const std::string name = event.name;
      // The page had let go of its handlers when the event came: until it says it handles the
      // event again, events of this name wait. When it has said so since, the event goes again.
      if (!listened_since) listened_.erase(name);
      wait(std::move(event));
      send_next(name);
      return;
    }
    const std::string name = event.name;
    if (event.delivered) event.delivered(same_page ? count : -1);
    if (same_page && waits_for_handler(name)) send_next(name);
  }

  // The page says it handles `event`: what waited for a handler of it goes now, in order.
  void listen(std::string_view event) {
    ++listens_;
    listened_.insert(std::string(event));
    send_next(event);
  }

  void unlisten(std::string_view event) {
    if (auto found = listened_.find(event); found != listened_.end()) listened_.erase(found);
  }

  bool listens(std::string_view event) const { return listened_.contains(event); }

  // A new document, or none: the page handles no event until it says so again. Returns the events
  // that waited, dropped (each has learnt -1).
  std::vector<Event> page_gone() {
    ++page_;
    listened_.clear();
    std::vector<Event> dropped(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
    waiting_.clear();
    for (Event& event : dropped) {
      if (event.delivered) event.delivered(-1);
    }
    return dropped;
  }

  // The events waiting for a handler, in order.
  const std::deque<Event>& waiting() const { return waiting_; }

 private:
  struct Sent {
    Event event;
    unsigned page;
    // How many times the page had said it handles an event when this one was sent.
    unsigned listens_before;
  };

  // Sends the first event that waits for a handler of `event`, when the page handles it and no
  // event of its name is on its way.
  void send_next(std::string_view event) {
    if (!listens(event) || in_flight(event)) return;
    auto next = waiting_.begin();
    while (next != waiting_.end() && next->name != event) ++next;
    if (next == waiting_.end()) return;
    Event event_now = std::move(*next);
    waiting_.erase(next);
    send(std::move(event_now));
  }

  // Whether an event of this name went to the page, which has not answered it.
  bool in_flight(std::string_view event) const {
    for (const auto& [ticket, sent] : sent_) {
      if (sent.page == page_ && sent.event.name == event) return true;
    }
    return false;
  }

  bool has_waiting(std::string_view event) const {
    for (const Event& waiting : waiting_) {
      if (waiting.name == event) return true;
    }
    return false;
  }

  // Keeps the order in which the events were raised, also for one that comes back from the page.
  void wait(Event event) {
    auto place = waiting_.begin();
    while (place != waiting_.end() && place->order < event.order) ++place;
    waiting_.insert(place, std::move(event));
  }

  void send(Event event) {
    const unsigned ticket = next_ticket_++;
    const std::string name = event.name;
    const Json payload = event.payload;
    sent_.emplace(ticket, Sent{std::move(event), page_, listens_});
    send_(ticket, name, payload);
  }

  Send send_;
  std::set<std::string, std::less<>> listened_;
  std::deque<Event> waiting_;
  std::map<unsigned, Sent> sent_;
  unsigned next_order_ = 0;
  unsigned next_ticket_ = 0;
  // How many times the page has said it handles an event.
  unsigned listens_ = 0;
  // Counts the documents gone: an answer from an earlier one does not make its event wait again.
  unsigned page_ = 0;
};

}  // namespace vesperline::shell

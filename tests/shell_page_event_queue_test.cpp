// The events on their way to the page: a menu choice made while the page handles no menu event
// waits and reaches the page's handler once, in order; a new document drops what waited.
#include "shell/page_event_queue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesperline::shell {
namespace {

// A page that answers each event with its number of handlers: `handlers` of the event's name.
struct FakePage {
  struct Sent {
    unsigned ticket;
    std::string event;
    std::string payload;
  };
  std::vector<Sent> sent;
  std::vector<std::string> delivered;
  PageEventQueue queue{[this](unsigned ticket, const std::string& event, const nlohmann::json& payload) {
    sent.push_back({ticket, event, payload.get<std::string>()});
  }};

  void emit(const std::string& event, const std::string& payload) {
    queue.emit(event, payload,
               [this, payload](int count) { delivered.push_back(payload + ":" + std::to_string(count)); });
  }
  // The page answers every event sent and not yet answered.
  void answer(int count) {
    for (auto& sent_event : sent) {
      if (sent_event.ticket != ANSWERED) queue.answered(std::exchange(sent_event.ticket, ANSWERED), count);
    }
  }
  std::vector<std::string> payloads() const {
    std::vector<std::string> out;
    for (const auto& sent_event : sent) out.push_back(sent_event.payload);
    return out;
  }
  static constexpr unsigned ANSWERED = ~0U;
};

TEST(PageEventQueue, AMenuChoiceMadeBeforeThePageListensReachesItsHandlerOnceInOrder) {
  FakePage page;
  page.emit("menu", "open-notebook");
  page.emit("menu", "new-notebook");
  EXPECT_TRUE(page.sent.empty());
  EXPECT_EQ(page.queue.waiting().size(), 2U);

  page.queue.listen("menu");
  page.emit("menu", "save");
  EXPECT_EQ(page.payloads(), (std::vector<std::string>{"open-notebook", "new-notebook", "save"}));
  page.answer(1);
  EXPECT_EQ(page.delivered, (std::vector<std::string>{"open-notebook:1", "new-notebook:1", "save:1"}));

  // Saying so again sends nothing twice.
  page.queue.listen("menu");
  EXPECT_EQ(page.sent.size(), 3U);
  EXPECT_TRUE(page.queue.waiting().empty());
}

TEST(PageEventQueue, AMenuChoiceNoHandlerTookWaitsForTheNextHandlerAheadOfLaterChoices) {
  FakePage page;
  page.queue.listen("menu");
  page.emit("menu", "open-notebook");
  // The page had let go of its handler when the event came.
  page.answer(0);
  EXPECT_TRUE(page.delivered.empty());
  EXPECT_FALSE(page.queue.listens("menu"));
  page.emit("menu", "save");
  EXPECT_EQ(page.sent.size(), 1U);

  page.queue.listen("menu");
  page.answer(1);
  EXPECT_EQ(page.payloads(), (std::vector<std::string>{"open-notebook", "open-notebook", "save"}));
  EXPECT_EQ(page.delivered, (std::vector<std::string>{"open-notebook:1", "save:1"}));
}

TEST(PageEventQueue, ANewDocumentDropsTheChoicesThatWaitedAndOtherEventsNeverWait) {
  FakePage page;
  page.queue.listen("menu");
  page.emit("menu", "save");
  page.queue.unlisten("menu");
  page.emit("menu", "open-notebook");
  EXPECT_EQ(page.sent.size(), 1U);

  const auto dropped = page.queue.page_gone();
  ASSERT_EQ(dropped.size(), 1U);
  EXPECT_EQ(dropped[0].payload, "open-notebook");
  // The answer of the page that is gone does not bring its event back.
  page.answer(0);
  EXPECT_EQ(page.delivered, (std::vector<std::string>{"open-notebook:-1", "save:-1"}));
  page.queue.listen("menu");
  EXPECT_EQ(page.sent.size(), 1U);

  // An event that only informs the page goes at once, listened to or not.
  page.emit("close-requested", "");
  EXPECT_EQ(page.sent.size(), 2U);
}

}  // namespace
}  // namespace vesperline::shell

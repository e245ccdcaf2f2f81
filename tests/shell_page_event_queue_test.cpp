// The events on their way to the page: a menu choice made while the page handles no menu event
// waits and reaches the page's handler once, in order; a new document drops what waited.
#include "shell/page_event_queue.hpp"

#include <gtest/gtest.h>

#include <cstddef>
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
  // The page answers every event sent and not yet answered, also those its answers let go.
  void answer(int count) {
    while (answer_next(count)) {
    }
  }
  // The page answers the first event sent and not yet answered; false when there is none.
  bool answer_next(int count) {
    for (std::size_t i = 0; i < sent.size(); ++i) {
      if (sent[i].ticket == ANSWERED) continue;
      queue.answered(std::exchange(sent[i].ticket, ANSWERED), count);
      return true;
    }
    return false;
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
  page.answer(1);
  EXPECT_EQ(page.payloads(), (std::vector<std::string>{"open-notebook", "new-notebook", "save"}));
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

// Two quick choices, the first reaching the page just as it let go of its handler: the second
// never runs ahead of the first, whether the page says it handles them again before or after
// its answer to the first comes.
TEST(PageEventQueue, TwoQuickChoicesReachTheHandlerInTheOrderMadeWhenTheFirstFoundNoHandler) {
  for (const bool listens_before_answer : {false, true}) {
    SCOPED_TRACE(listens_before_answer ? "listens again before its answer" : "listens again after its answer");
    FakePage page;
    page.queue.listen("menu");
    page.emit("menu", "save");
    page.emit("menu", "close-notebook");
    if (listens_before_answer) {
      page.queue.unlisten("menu");
      page.queue.listen("menu");
    }
    // The page had just let go of its handler when "save" came; it took a new one at once.
    ASSERT_TRUE(page.answer_next(0));
    if (!listens_before_answer) page.queue.listen("menu");
    page.answer(1);
    EXPECT_EQ(page.delivered, (std::vector<std::string>{"save:1", "close-notebook:1"}));
    EXPECT_TRUE(page.queue.waiting().empty());
  }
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

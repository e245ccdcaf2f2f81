// A generated book document of about 1 MB for the history benchmarks: cast, places and notes
// with long HTML bodies, several thousand leaves.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace vesperline::bench {

// Builds an identifier shaped like a version-4 UUID from four draws of `random`: 8, 4, 4 and 4 hex
// digits, then 12 more from a 32-bit draw shifted left by 16 bits, which fits in 48 bits. That
// makes 36 characters, plus the terminator in the 37-byte buffer.
inline std::string fake_id(std::mt19937& random) {
  char id[37];
  std::snprintf(id, sizeof id, "%08x-%04x-4%03x-a%03x-%012llx", static_cast<unsigned>(random()),
                static_cast<unsigned>(random() & 0xFFFF), static_cast<unsigned>(random() & 0xFFF),
                static_cast<unsigned>(random() & 0xFFF), static_cast<unsigned long long>(random()) << 16);
  return id;
}

// Joins `count` words chosen by `random() % 19` from the list, with single spaces between them; a
// count of 0 gives an empty string. The list includes non-ASCII words and a dash, so the text is
// not plain ASCII.
inline std::string words(std::mt19937& random, int count) {
  static const char* WORDS[] = {"the",   "lantern",    "river",   "quietly", "over",   "a",   "window",
                                "she",   "remembered", "letters", "of",      "winter", "and", "café",
                                "naïve", "north",      "harbour", "—",       "old"};
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += WORDS[random() % (sizeof WORDS / sizeof *WORDS)];
  }
  return out;
}

// Six paragraphs of 83 words each (40, then 3 in bold, then 40), with HTML tags and an `&nbsp;`
// entity, so every note body is long markup text.
inline std::string note_body(std::mt19937& random) {
  std::string body;
  for (int paragraph = 0; paragraph < 6; ++paragraph) {
    body += "<p>" + words(random, 40) + " <strong>" + words(random, 3) + "</strong>&nbsp;" + words(random, 40) + "</p>";
  }
  return body;
}

// The document text, deterministic for a seed; 300 notes make about 1 MB, and the size grows with
// the number of notes.
inline std::string large_book(unsigned seed = 1, int note_count = 300) {
  // A single generator is drawn from in a fixed order across every helper, so the same seed and
  // note count always give the same text; reordering any call changes the whole text after it.
  std::mt19937 random(seed);
  nlohmann::json book = {{"wipNumber", 7},
                         {"workingTitle", "The Lantern Harbour"},
                         {"author", "A. Writer"},
                         {"binderStyle", "oxblood"},
                         {"vowlet", "light the way home"},
                         {"vowletScreenSeen", true},
                         {"storyStep", 2},
                         {"story",
                          {{"sentence", words(random, 20)},
                           {"twoSentences", words(random, 40)},
                           {"paragraph", words(random, 120)},
                           {"firstLine", words(random, 15)}}}};
  // Two lists, `cast` and `world`, of 150 cards each, where `position` equals the card's index.
  for (const char* list : {"cast", "world"}) {
    nlohmann::json cards = nlohmann::json::array();
    for (int i = 0; i < 150; ++i) {
      cards.push_back({{"id", fake_id(random)},
                       {"name", words(random, 2)},
                       {"role", words(random, 4)},
                       {"image", nullptr},
                       {"position", i},
                       {"createdAt", "2026-03-01T09:30:00.000Z"},
                       {"updatedAt", "2026-03-01T09:30:00.000Z"}});
    }
    book[list] = cards;
  }
  nlohmann::json notes = nlohmann::json::array();
  for (int i = 0; i < note_count; ++i) {
    notes.push_back({{"id", fake_id(random)},
                     {"createdAt", "2026-03-01T09:30:00.000Z"},
                     {"updatedAt", "2026-03-01T09:30:00.000Z"},
                     {"kind", "thoughts"},
                     {"title", words(random, 4)},
                     {"body", note_body(random)},
                     {"position", i},
                     {"open", false},
                     {"linkedCardId", nullptr}});
  }
  book["notes"] = notes;
  book["mood"] = {{"items", nlohmann::json::array()}, {"playlist", ""}};
  // The default nlohmann::json object keeps its keys sorted, so the dump lists members
  // alphabetically rather than in insertion order.
  return book.dump();
}

// The large book, and the same book with a few words typed into one note body.
struct OneNoteEdit {
  std::string before;
  std::string after;
};

// Built once, on the first call. It needs at least 151 notes; the default 300 gives that. `after`
// is a reparse of `before` that is dumped again, so the two texts differ only in the edited body.
inline const OneNoteEdit& one_note_edit() {
  static const OneNoteEdit both = [] {
    OneNoteEdit made{large_book(), {}};
    auto book = nlohmann::json::parse(made.before);
    auto& body = book["notes"][150]["body"].get_ref<std::string&>();
    // The phrase goes in at the middle byte offset of the body string.
    body.insert(body.size() / 2, " and then the tide came in");
    made.after = book.dump();
    return made;
  }();
  return both;
}

}  // namespace vesperline::bench

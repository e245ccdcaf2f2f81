// A book document as the page stores it, for tests and benchmarks that write notebooks through
// the host's commands directly.

/**
 * The page's empty book (`defaultBook()` of web/src/book/document.ts without its pictures), member
 * for member and in its order: a web test (web/test/e2eBookDocument.test.ts) holds the two equal.
 */
export const EMPTY_BOOK = Object.freeze({
  wipNumber: 1,
  workingTitle: "WIP No. 01",
  author: "",
  binderStyle: "notebook",
  vowlet: null,
  vowletScreenSeen: false,
  story: Object.freeze({ sentence: "", twoSentences: "", paragraph: "", firstLine: "" }),
  storyStep: 0,
  cast: Object.freeze([]),
  selectedCastId: null,
  world: Object.freeze([]),
  selectedPlaceId: null,
  mood: Object.freeze([]),
  playlist: Object.freeze({ url: "", label: "" }),
  notes: Object.freeze([]),
});

/**
 * A cast member or place as the book stores it: `fields` (a cast member's questions, a place's
 * description) over the members every card has, made and changed at `at`, with no picture.
 */
export const bookCard = (id, name, at, fields = {}) => ({ id, createdAt: at, updatedAt: at, name, role: "", image: null, position: 0, ...fields });

/**
 * The empty book as the tests start from it, with the given top-level members over it: no title of
 * its own, and the vowlet screen already passed, so that opening it shows the notebook.
 */
export function bookDocument(fields = {}) {
  return { ...structuredClone(EMPTY_BOOK), workingTitle: "", vowletScreenSeen: true, ...fields };
}

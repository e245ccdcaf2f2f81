// A book document as the page stores it, for tests and benchmarks that write notebooks through
// the host's commands directly: the empty book, with the given top-level members over it.
export function bookDocument(fields = {}) {
  return {
    wipNumber: 1,
    workingTitle: "",
    author: "",
    binderStyle: "notebook",
    vowlet: null,
    vowletScreenSeen: true,
    story: { sentence: "", twoSentences: "", paragraph: "", firstLine: "" },
    storyStep: 0,
    cast: [],
    selectedCastId: null,
    world: [],
    selectedPlaceId: null,
    mood: [],
    playlist: { url: "", label: "" },
    notes: [],
    ...fields,
  };
}

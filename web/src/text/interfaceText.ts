// Nearly every visible text of the interface, in one nested table with `{name}` placeholders
// (filled by `fillTemplate`). Built once when the page loads and never changed.
import { OPTION_KEY } from "./platform";

/** Where feedback goes: a setting of the interface, shown and mailed to by the feedback dialog. */
export const FEEDBACK_ADDRESS = "feedback@vesperline.studio";

export interface StyleChoice {
  id: string;
  name: string;
}

const styles: readonly StyleChoice[] = [
  { id: "notebook", name: "Black" },
  { id: "oxblood", name: "Oxblood" },
  { id: "claret", name: "Claret" },
  { id: "forest", name: "Forest" },
];

function buildText(optionKey: string) {
  return {
    ui: {
      appName: "VESPERLINE",
      company: { name: "HALVERNOOK" },
      feedback: {
        address: FEEDBACK_ADDRESS,
        title: "Send Feedback",
        body: "Found a bug, or have an idea? Write to us at",
        copy: "Copy address",
        copied: "Copied",
        openMail: "Open in email app",
        close: "Close",
      },
      places: {
        label: "Places in this book",
        notebook: "Notebook",
        board: "Board",
        focus: "Focus",
        openNotebook: "Open Notebook",
      },
      topBar: { choosingVowlet: "New Notebook" },
      edit: {
        hint: "Double-click to edit",
        author: "Author",
        authorEmpty: "YOUR NAME",
        wip: "WIP number",
      },
      newNotebook: {
        wipLabel: "WIP · NO. {number}",
        defaultTitle: "WIP No. {number}",
        rename: "Rename Notebook",
        open: "Open the Notebook",
      },
      files: {
        bookKind: "VESPERLINE book",
        dismiss: "Dismiss",
        saved: "Saved",
        pictureTrouble:
          "Couldn’t open that picture. Try another, or save a copy to your computer first.",
      },
      workRecord: {
        fileName: "{title} · Record of Work · {date}",
        kind: "PDF",
        saved: "Saved and opened your Record of Work",
        noBook: "Open a notebook first, then choose Show Your Work again.",
        failed: "Couldn’t make the Record of Work: {error}",
        dialog: {
          title: "Show your work",
          body: "A PDF record of when and how this book was worked on, made from the sealed record inside its file. It never includes your words.",
          summary: "Summary",
          summaryNote:
            "The dates, a calendar of the days you worked, milestones, and whether the record is intact.",
          full: "Full record",
          fullNote:
            "The summary, then a day-by-day log: when you worked, how many sittings and saves, roughly how much was typed, pasted and cut, and which sections.",
          make: "Make PDF",
          cancel: "Cancel",
        },
      },
      start: {
        topStatus: "Your Notebooks",
        byline: "{app} by {company}",
        newEyebrow: "START A NEW NOTEBOOK",
        titleLabel: "WORKING TITLE",
        authorLabel: "AUTHOR",
        authorPlaceholder: "Your name",
        notebookLabel: "NOTEBOOK",
        styles,
        moreSoon: "more soon",
        create: "Create Notebook…",
        recentHeading: "Pick up where you left off.",
        recentEmpty: "Your Notebooks will show up here once you've made one.",
        byAuthor: "by {author}",
        opened: {
          today: "opened today",
          yesterday: "opened yesterday",
          days: "opened {n} days ago",
          weeks: "opened {n} weeks ago",
          longAgo: "opened {date}",
        },
        openFile: "Open a Notebook file…",
      },
      insidePages: {
        tabs: ["STORY", "CAST", "WORLD", "MOOD", "NOTES"],
        pageNames: ["Story", "Cast", "World", "Mood", "Notes"],
        tabNotBuilt: "Not built yet",
      },
      notes: {
        dragBlock: `Drag to move. ${optionKey}-Shift-Up or Down moves it from the keyboard.`,
        dragToggle: `Drag to reorder. ${optionKey}-Shift-Up or Down on the name moves it from the keyboard. The Cast and World pages follow.`,
      },
    },
    newNotebook: {
      heading: "Your novel starts here.",
      body: [
        "Welcome to VESPERLINE, an offline writing companion and notebook made for creative focus. There’s no wrong way to use it. We like it for pre-writing and ongoing notes, character sheets, worldbuilding, and all the mood-setting stuff: playlists, art, vowlets. We’ve also thrown in a focus timer for those of us who get distracted and—ooh, what’s that over there? SHINY!",
      ],
    },
    playlist: { label: "{title} MIX" },
  };
}

/** Builds the table for the given name of the Option key ("Option" on a Mac keyboard, else "Alt"). */
export const buildInterfaceText = buildText;

export type InterfaceText = ReturnType<typeof buildText>;

/** The interface's texts, built once for this platform. */
export const interfaceText: InterfaceText = buildText(OPTION_KEY);

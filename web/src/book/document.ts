// The book document: the whole book as one JSON object, its member types, the making of a new
// one and the migration of a stored one. Every function returns a new value and leaves its
// input as it was.
import { fillTemplate } from "../text/fillTemplate";
import { interfaceText } from "../text/interfaceText";
import { DEFAULT_STYLE } from "../style_sheet/notebookStyle";
import { pad2 } from "./text";
import { isRecord, numberOf, recordFrom, recordsOf, type JsonRecord } from "./stored";

/** Picture id → the picture as a data URL ("data:{mime};base64,{data}"). */
export type BookImages = Record<string, string>;

export interface Story {
  sentence: string;
  twoSentences: string;
  paragraph: string;
  firstLine: string;
  [key: string]: unknown;
}

/** The members that cast members and places share, in their order. */
interface CardFields {
  id: string;
  createdAt: string;
  updatedAt: string;
  name: string;
  role: string;
  image: string | null;
  position: number;
  [key: string]: unknown;
}

export interface CastMember extends CardFields {
  playedBy: string;
  wantsMost: string;
  internalConflict: string;
  externalConflict: string;
}

export interface Place extends CardFields {
  description: string;
}

/** A cast member or a place, as the card views see it. */
export type Card = CastMember | Place;

export interface MoodPicture {
  id: string;
  createdAt: string;
  updatedAt: string;
  image: string;
  caption: string;
  position: number;
  [key: string]: unknown;
}

export interface Playlist {
  url: string;
  label: string;
}

export type NoteKind =
  | "synopsis"
  | "outline"
  | "characters"
  | "setting"
  | "open_questions"
  | "thoughts"
  | "character"
  | "place"
  | "entry";

export interface Note {
  id: string;
  createdAt: string;
  updatedAt: string;
  kind: NoteKind;
  title: string;
  body: string;
  position: number;
  open: boolean;
  linkedCardId: string | null;
  [key: string]: unknown;
}

/**
 * The whole book. Keys the page does not know stay in it, behind the known ones. A document
 * opened from a file holds what the file held: read odd members through the accessors of
 * `stored` where a wrong type would hurt.
 */
export interface BookDocument {
  wipNumber: number;
  workingTitle: string;
  author: string;
  binderStyle: string;
  vowlet: string | null;
  vowletScreenSeen: boolean;
  story: Story;
  storyStep: number;
  cast: CastMember[];
  selectedCastId: string | null;
  world: Place[];
  selectedPlaceId: string | null;
  mood: MoodPicture[];
  playlist: Playlist;
  notes: Note[];
  images: BookImages;
  [key: string]: unknown;
}

/** The document as it is stored: everything but the pictures. */
export type BookState = Omit<BookDocument, "images">;

/** The known top-level keys, in the order of every document the page builds. */
export const BOOK_KEYS = [
  "wipNumber",
  "workingTitle",
  "author",
  "binderStyle",
  "vowlet",
  "vowletScreenSeen",
  "story",
  "storyStep",
  "cast",
  "selectedCastId",
  "world",
  "selectedPlaceId",
  "mood",
  "playlist",
  "notes",
  "images",
] as const;

const KNOWN_KEYS: ReadonlySet<string> = new Set(BOOK_KEYS);

/** Stored top-level keys that are dropped when a document is opened. */
const DROPPED_KEYS: ReadonlySet<string> = new Set(["senses", "images"]);

/** Card and mood-picture members that are dropped when a document is opened. */
const DROPPED_ITEM_KEY = "pinnedToCompanion";

/** The story with all four texts empty. */
export function emptyStory(): Story {
  return { sentence: "", twoSentences: "", paragraph: "", firstLine: "" };
}

/** A new empty book with the given WIP number (default 1). */
export function defaultBook(wipNumber = 1): BookDocument {
  return {
    wipNumber,
    workingTitle: fillTemplate(interfaceText.ui.newNotebook.defaultTitle, { number: pad2(wipNumber) }),
    author: "",
    binderStyle: DEFAULT_STYLE,
    vowlet: null,
    vowletScreenSeen: false,
    story: emptyStory(),
    storyStep: 0,
    cast: [],
    selectedCastId: null,
    world: [],
    selectedPlaceId: null,
    mood: [],
    playlist: { url: "", label: "" },
    notes: [],
    images: {},
  };
}

function withoutItemKey(item: JsonRecord): JsonRecord {
  return recordFrom(Object.entries(item).filter(([key]) => key !== DROPPED_ITEM_KEY));
}

/**
 * The document of an opened notebook: the stored document laid over a new book, with the given
 * pictures. Stored values replace the defaults (null included); `senses` and every card's and
 * mood picture's `pinnedToCompanion` are dropped; the story gets its missing steps; the playlist
 * keeps exactly `url` and `label`. Unknown keys stay, behind the known ones in their stored order.
 * Where a list or a record is expected and the file holds something else, the page starts from
 * the empty value (and list elements that are not records are left out); other members are kept
 * as stored.
 */
export function migrateBook(stored: unknown, images: BookImages = {}): BookDocument {
  const source: JsonRecord = isRecord(stored) ? stored : {};
  const wip = source.wipNumber;
  const base: JsonRecord = defaultBook(numberOf(wip, 1));
  const known = new Map<string, unknown>(Object.entries(base));
  const unknown: [string, unknown][] = [];

  for (const [key, value] of Object.entries(source)) {
    if (DROPPED_KEYS.has(key)) continue;
    if (KNOWN_KEYS.has(key)) known.set(key, value);
    else unknown.push([key, value]);
  }

  for (const key of ["cast", "world", "mood"]) {
    known.set(key, recordsOf(source[key]).map(withoutItemKey));
  }
  known.set("notes", recordsOf(source.notes).map((note) => ({ ...note })));

  const storedStory = source.story;
  known.set("story", isRecord(storedStory) ? recordFrom([...Object.entries(emptyStory()), ...Object.entries(storedStory)]) : emptyStory());

  const storedPlaylist = isRecord(source.playlist) ? source.playlist : {};
  known.set("playlist", {
    url: "url" in storedPlaylist ? storedPlaylist.url : "",
    label: "label" in storedPlaylist ? storedPlaylist.label : "",
  });

  known.set("images", { ...recordFrom<BookImages>(Object.entries(images ?? {})) });

  const entries: [string, unknown][] = BOOK_KEYS.filter((k) => k !== "images").map((k) => [k, known.get(k)]);
  return recordFrom<BookDocument>([...entries, ...unknown, ["images", known.get("images")]]);
}

/** The document without its pictures: what is stored in the notebook file. */
export function stripImages(doc: BookDocument): BookState {
  return recordFrom<BookState>(Object.entries(doc).filter(([key]) => key !== "images"));
}

// The book document: the whole book as one JSON object, its member types, the making of a new
// one and the migration of a stored one. Every function returns a new value and leaves its
// input as it was.
import { fillTemplate } from "../text/fillTemplate";
import { interfaceText } from "../text/interfaceText";
import { DEFAULT_STYLE } from "../style_sheet/notebookStyle";
import { pad2 } from "./text";
import { isRecord, numberOf, recordFrom, type JsonRecord } from "./stored";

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

/** A stored list, each record without `pinnedToCompanion`; anything else kept as stored. */
function migrateItems(value: unknown): unknown {
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) return value;
  return value.map((item: unknown) => (isRecord(item) ? withoutItemKey(item) : item));
}

/**
 * The document of an opened notebook: the stored document laid over a new book, with the given
 * pictures. Stored values replace the defaults (null included); `senses` and every card's and
 * mood picture's `pinnedToCompanion` are dropped; the story gets its missing steps; the playlist
 * keeps exactly `url` and `label`. Unknown keys stay, behind the known ones in their stored order.
 * A missing or null list, story or playlist starts from its empty value; a member of another type
 * than expected is kept as stored (the screens read it through the accessors of `stored`), so a
 * save writes it back as it was. Throws when the stored document is not a JSON object: there is
 * no book to lay over a new one, and opening it blank would let the next save replace it.
 */
export function migrateBook(stored: unknown, images: BookImages = {}): BookDocument {
  if (!isRecord(stored)) throw new Error(interfaceText.ui.files.notABook);
  const source: JsonRecord = stored;
  const wip = source.wipNumber;
  const base: JsonRecord = defaultBook(numberOf(wip, 1));
  const known = new Map<string, unknown>(Object.entries(base));
  const unknown: [string, unknown][] = [];

  for (const [key, value] of Object.entries(source)) {
    if (DROPPED_KEYS.has(key)) continue;
    if (KNOWN_KEYS.has(key)) known.set(key, value);
    else unknown.push([key, value]);
  }

  for (const key of ["cast", "world", "mood"]) known.set(key, migrateItems(source[key]));
  const notes = source.notes;
  known.set("notes", Array.isArray(notes) ? notes.map((note: unknown) => (isRecord(note) ? { ...note } : note)) : (notes ?? []));

  const storedStory = source.story;
  if (isRecord(storedStory)) known.set("story", recordFrom([...Object.entries(emptyStory()), ...Object.entries(storedStory)]));
  else if (storedStory === undefined || storedStory === null) known.set("story", emptyStory());

  const storedPlaylist = source.playlist;
  if (isRecord(storedPlaylist) || storedPlaylist === undefined || storedPlaylist === null) {
    const playlist: JsonRecord = isRecord(storedPlaylist) ? storedPlaylist : {};
    known.set("playlist", {
      url: "url" in playlist ? playlist.url : "",
      label: "label" in playlist ? playlist.label : "",
    });
  }

  known.set("images", { ...recordFrom<BookImages>(Object.entries(images ?? {})) });

  const entries: [string, unknown][] = BOOK_KEYS.filter((k) => k !== "images").map((k) => [k, known.get(k)]);
  return recordFrom<BookDocument>([...entries, ...unknown, ["images", known.get("images")]]);
}

/** The document without its pictures: what is stored in the notebook file. */
export function stripImages(doc: BookDocument): BookState {
  return recordFrom<BookState>(Object.entries(doc).filter(([key]) => key !== "images"));
}

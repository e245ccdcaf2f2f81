// The book's playlist: whether its link can be opened, how the mix is named on the board and in
// focus mode, and opening the link with the system's handler.

import { errorText, mixPlaceholder, trimSpace, WHITE_SPACE_CLASS, type NoticeKind, type Playlist } from "../book";
import { logOpenerFailure, openUrl } from "../ipc";
import { fillTemplate, interfaceText } from "../text";

// http:// or https:// (any letter case), then a dot between two runs of characters, and to its
// end no white space and no control character: the system opener would take what follows a line
// break as a target of its own.
const WORD = `[^${WHITE_SPACE_CLASS}\\p{Cc}]`;
const PLAYLIST_LINK = new RegExp(`^https?://${WORD}+\\.${WORD}+$`, "iu");

/**
 * True when the trimmed text is an http(s) link with at least one dot after the scheme, holding
 * no white space or control character.
 */
export function isPlaylistLink(text: string): boolean {
  return PLAYLIST_LINK.test(trimSpace(text));
}

/** The mix's name: the trimmed label, or the placeholder made from the book's title. */
export function mixLabel(title: string, playlist: Playlist): string {
  const label = trimSpace(playlist.label ?? "");
  return label !== "" ? label : mixPlaceholder(title);
}

/** The name of the cassette button: what a click on it does. */
export function cassetteLabel(label: string, link: string): string {
  const text = interfaceText.ui.mood;
  return isPlaylistLink(link) ? fillTemplate(text.cassetteOpen, { label }) : text.cassetteNoLink;
}

/** The interface's notice line, as the pages that open the playlist are given it. */
export type Say = (text: string, kind?: NoticeKind) => void;

/**
 * Opens the playlist's link; when that fails, the error notice says so in plain words, and the
 * opener's own text goes to the page's log.
 */
export function openPlaylist(url: string, say: Say): void {
  openUrl(url).catch((error: unknown) => {
    logOpenerFailure(url, errorText(error));
    say(interfaceText.ui.mood.openFailed, "error");
  });
}

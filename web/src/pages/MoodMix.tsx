// The book's playlist on the mood page: the mix's name and the link to a playlist on any music
// service, with the button that opens a valid link.

import { useEffect, useRef } from "react";
import { mixPlaceholder, trimSpace, type Playlist } from "../book";
import { CassetteIcon } from "../widgets/icons";
import { interfaceText } from "../text";
import { isPlaylistLink, openPlaylist, type Say } from "./moodPlaylist";

/** The longest mix name, in UTF-16 code units. */
export const MIX_NAME_MAX = 20;

interface MoodMixProps {
  title: string;
  playlist: Playlist;
  onPlaylist: (fields: Partial<Playlist>) => void;
  focusLink: boolean;
  /** The notice line: a link that cannot be opened is reported there. */
  say: Say;
}

export function MoodMix({ title, playlist, onPlaylist, focusLink, say }: MoodMixProps) {
  const text = interfaceText.ui.mood;
  const linkField = useRef<HTMLInputElement>(null);
  const link = trimSpace(playlist.url ?? "");
  const valid = isPlaylistLink(link);

  useEffect(() => {
    if (focusLink) linkField.current?.focus();
  }, [focusLink]);

  return (
    <div className="mood-mix">
      <label className="mood-mix-name">
        <CassetteIcon size={24} />
        <span className="mood-mix-label" id="mood-mix-name-label">
          {text.mixNameLabel}
        </span>
        <input
          className="mood-mix-name-input"
          aria-labelledby="mood-mix-name-label"
          value={playlist.label ?? ""}
          maxLength={MIX_NAME_MAX}
          placeholder={mixPlaceholder(title)}
          onChange={(event) => onPlaylist({ label: event.target.value })}
        />
      </label>
      <label className="mood-mix-label" htmlFor="playlist-link">
        {text.linkLabel}
      </label>
      <div className="mood-mix-link-row">
        <input
          ref={linkField}
          id="playlist-link"
          className="mood-mix-link"
          type="url"
          value={playlist.url ?? ""}
          placeholder={text.linkPlaceholder}
          data-paste-ignore=""
          onChange={(event) => onPlaylist({ url: event.target.value })}
        />
        <button type="button" className="button-quiet mood-mix-open" disabled={!valid} onClick={() => openPlaylist(link, say)}>
          {text.open}
        </button>
      </div>
      {link !== "" && !valid && <p className="mood-mix-error">{text.linkInvalid}</p>}
    </div>
  );
}

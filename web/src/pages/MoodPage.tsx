// Page 4 of the notebook: the prompt on the left page, the mood board over the playlist on the
// right.

import type { MoodPicture, Playlist } from "../book";
import { interfaceText } from "../text";
import { InsidePages } from "../widgets/InsidePages";
import { MoodBoard } from "./MoodBoard";
import { MoodMix } from "./MoodMix";
import type { Say } from "./moodPlaylist";

export interface MoodPageProps {
  title: string;
  mood: readonly MoodPicture[];
  playlist: Playlist;
  images: Readonly<Record<string, string>>;
  focusLink: boolean;
  onAddPictures: (dataUrls: string[]) => void;
  onMove: (from: number, to: number) => void;
  onDelete: (id: string) => void;
  onPlaylist: (fields: Partial<Playlist>) => void;
  onDone: () => void;
  onTab: (page: number) => void;
  builtPages: readonly number[];
  /** The notice line: a playlist link that cannot be opened is reported there. */
  say: Say;
}

export function MoodPage(props: MoodPageProps) {
  const ui = interfaceText.ui;
  return (
    <InsidePages
      className="mood-screen"
      page={4}
      onTab={props.onTab}
      builtPages={props.builtPages}
      back={{ label: ui.insidePages.pageNames[2] ?? "", onClick: () => props.onTab(3) }}
      next={{ label: ui.mood.next, onClick: props.onDone }}
      left={
        <>
          <p className="eyebrow">{ui.mood.eyebrow}</p>
          <h1 className="mood-prompt">{interfaceText.mood.prompt}</h1>
        </>
      }
      right={
        <div className="mood-right">
          <MoodBoard mood={props.mood} images={props.images} onAdd={props.onAddPictures} onMove={props.onMove} onDelete={props.onDelete} />
          <MoodMix title={props.title} playlist={props.playlist} onPlaylist={props.onPlaylist} focusLink={props.focusLink} say={props.say} />
        </div>
      }
    />
  );
}

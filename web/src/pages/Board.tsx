// The board: the book at a glance on one leather panel — the vowlet, the title and author, the
// story in a sentence, the first five mood pictures, the first four people and places, and the
// playlist as a cassette. Every element leads to the page where it is edited; pictures, people
// and places can be put in order here too.

import { firstSlots, hasNameOrPicture, textOf, trimSpace, type BookDocument, type CastMember, type MoodPicture, type Place } from "../book";
import { EditableText } from "../widgets/EditableText";
import { FitDesk } from "../widgets/FitDesk";
import { FocusButton } from "../widgets/FocusButton";
import { CassetteIcon, EditIcon } from "../widgets/icons";
import { TopBar } from "../widgets/TopBar";
import { fillTemplate, interfaceText } from "../text";
import { BoardPerson, BoardPlace, EmptySlot } from "./BoardChips";
import { BOARD_CARDS } from "./CardGrid";
import { SlotRow } from "./BoardSlotRow";
import { BOARD_PICTURES } from "./MoodBoard";
import { usePictureDrop, usePicturePicker } from "./moodPictureInput";
import { cassetteLabel, isPlaylistLink, mixLabel, openPlaylist, type Say } from "./moodPlaylist";
import "../style_sheet/board.css";

const LONG_TITLE = 24;
const TEXT_MAX = 40;

export interface BoardProps {
  draft: BookDocument;
  onEditVowlet: () => void;
  onRename: (title: string) => void;
  onAuthor: (author: string) => void;
  onStory: (step?: number) => void;
  onMood: (link: boolean) => void;
  onCast: (id?: string) => void;
  onWorld: (id?: string) => void;
  onAddPictures: (dataUrls: string[]) => void;
  onMoveMood: (from: number, to: number) => void;
  onMoveCast: (from: number, to: number) => void;
  onMoveWorld: (from: number, to: number) => void;
  /** The notice line: a playlist link that cannot be opened is reported there. */
  say: Say;
}

const listOf = <T,>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

export function Board(props: BoardProps) {
  const { draft } = props;
  const text = interfaceText.ui.board;
  const images = draft.images ?? {};
  const picture = (id: unknown) => (typeof id === "string" ? images[id] : undefined);
  const { filesOver, dropProps } = usePictureDrop(props.onAddPictures);
  const { picker, open } = usePicturePicker(props.onAddPictures);

  const title = textOf(draft.workingTitle);
  const author = trimSpace(textOf(draft.author));
  const vowlet = trimSpace(textOf(draft.vowlet));
  const sentence = trimSpace(textOf(draft.story?.sentence));
  const link = trimSpace(textOf(draft.playlist?.url));
  const label = mixLabel(title, { url: link, label: textOf(draft.playlist?.label) });
  const cassette = cassetteLabel(label, link);

  return (
    <main className="screen board-screen">
      <TopBar status="" actions={<FocusButton />} />
      <FitDesk className="board-desk">
        <section className="board binder-material">
          <div className="board-content">
            <div className="board-vowlet-row">
              <span className="board-vowlet-rule" />
              <button
                type="button"
                className={`board-vowlet${vowlet ? "" : " is-empty"}`}
                aria-label={vowlet ? text.changeVowlet : text.addVowlet}
                onClick={props.onEditVowlet}
              >
                {vowlet ? vowlet.toUpperCase() : text.addVowlet}
                <EditIcon size={13} />
              </button>
              <span className="board-vowlet-rule" />
            </div>
            <EditableText
              as="h1"
              value={title}
              className={`board-title${title.length > LONG_TITLE ? " is-long" : ""}`}
              inputClassName="board-title-input"
              label={text.rename}
              maxLength={TEXT_MAX}
              onSave={props.onRename}
            />
            <EditableText
              value={textOf(draft.author)}
              display={fillTemplate(text.byAuthor, { author: author.toUpperCase() })}
              emptyText={fillTemplate(text.byAuthor, { author: interfaceText.ui.edit.authorEmpty })}
              className="board-author"
              inputClassName="board-author-input"
              label={interfaceText.ui.edit.author}
              maxLength={TEXT_MAX}
              allowEmpty
              onSave={props.onAuthor}
            />
            <button type="button" className={`board-sentence${sentence ? "" : " is-empty"}`} onClick={() => props.onStory(0)}>
              {sentence || text.sentenceEmpty}
            </button>
            <div className={`board-mosaic-wrap${filesOver ? " is-files-over" : ""}`} {...dropProps}>
              <SlotRow<MoodPicture>
                className="board-row board-mosaic"
                slots={firstSlots(listOf<MoodPicture>(draft.mood), () => true, BOARD_PICTURES)}
                total={BOARD_PICTURES}
                onMove={props.onMoveMood}
                render={(item, slot) => (
                  <button
                    type="button"
                    className="board-frame"
                    aria-label={fillTemplate(interfaceText.ui.mood.picture, { n: slot + 1 })}
                    onClick={() => props.onMood(false)}
                  >
                    {picture(item.image) && <img src={picture(item.image)} alt="" draggable={false} />}
                  </button>
                )}
                empty={() => <EmptySlot className="board-mood-empty" label={text.emptyPicture} onClick={open} />}
              />
              {filesOver && (
                <div className="board-drop-overlay" aria-hidden="true">
                  {interfaceText.ui.mood.dropHere}
                </div>
              )}
              {picker}
            </div>
            <div className="board-strip">
              <div className="board-group">
                <span className="board-label">{text.castLabel}</span>
                <SlotRow<CastMember>
                  className="board-cast"
                  slots={firstSlots(listOf<CastMember>(draft.cast), hasNameOrPicture, BOARD_CARDS)}
                  total={BOARD_CARDS}
                  onMove={props.onMoveCast}
                  render={(member) => <BoardPerson member={member} image={picture(member.image)} onOpen={() => props.onCast(member.id)} />}
                  empty={() => <EmptySlot label={text.emptyPerson} onClick={() => props.onCast()} />}
                />
              </div>
              <div className="board-group">
                <span className="board-label">{text.worldLabel}</span>
                <SlotRow<Place>
                  className="board-world"
                  slots={firstSlots(listOf<Place>(draft.world), hasNameOrPicture, BOARD_CARDS)}
                  total={BOARD_CARDS}
                  onMove={props.onMoveWorld}
                  render={(place) => <BoardPlace place={place} image={picture(place.image)} onOpen={() => props.onWorld(place.id)} />}
                  empty={() => <EmptySlot label={text.emptyPlace} onClick={() => props.onWorld()} />}
                />
              </div>
              <div className="board-group board-mix-group">
                <span className="board-label" aria-hidden="true">
                  {"\u00a0"}
                </span>
                <div className="board-mix-row">
                  <button
                    type="button"
                    className="board-mix"
                    aria-label={cassette}
                    data-tip={cassette}
                    onClick={() => (isPlaylistLink(link) ? openPlaylist(link, props.say) : props.onMood(true))}
                  >
                    <CassetteIcon size={24} />
                    <span className="board-mix-label">{label}</span>
                  </button>
                </div>
              </div>
            </div>
          </div>
        </section>
      </FitDesk>
    </main>
  );
}

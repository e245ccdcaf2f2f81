// The left page of the cast and world pages for the selected card: the page's eyebrow and short
// prompt, the card's picture and name (the name takes the focus while it is empty), then the
// kind's own answers: a member's role and questions, a place's role and description. Each field
// holds what is typed until typing pauses (`useHeldText`): a key draws the field alone, and the
// card's tile, which shows its name and role as they are typed, reads them as typed.

import { textOf, type CastMember, type Place } from "../book";
import { cardFieldKey } from "../book/liveText";
import { useHeldText } from "../widgets/useHeldText";
import { interfaceText } from "../text";
import { AutoGrowText } from "../widgets/AutoGrowText";
import { PhotoButton } from "../widgets/PhotoButton";
import { useFocusWhenEmpty } from "./useFocusWhenEmpty";

export type CastFields = Partial<Pick<CastMember, "name" | "role" | "image" | "wantsMost" | "internalConflict" | "externalConflict">>;
export type PlaceFields = Partial<Pick<Place, "name" | "role" | "image" | "description">>;

interface Shown {
  image: string | null | undefined;
  /** A picture picked or dropped; the photo is pending until what it answers has settled. */
  onPickImage: (file: File) => unknown;
}

export type CardDetailProps = Shown &
  (
    | { kind: "cast"; card: CastMember; example: typeof interfaceText.ui.cast.placeholders; onChange: (fields: CastFields) => void }
    | { kind: "world"; card: Place; example: typeof interfaceText.ui.world.placeholders; onChange: (fields: PlaceFields) => void }
  );

interface AnswerProps {
  id: string;
  label: string;
  placeholder: string;
  value: unknown;
  onChange: (text: string) => void;
  /** A thin rule above it. */
  ruled?: boolean;
  /** The description's many lines instead of one. */
  long?: boolean;
  /** The key under which the text is shown as typed (see `liveText`). */
  live?: string;
}

interface LineProps {
  className: string;
  label: string;
  placeholder: string;
  value: unknown;
  onChange: (text: string) => void;
  /** The key under which the text is shown as typed (see `liveText`). */
  live: string;
  /** Takes the focus whenever its text is empty. */
  focusWhenEmpty?: boolean;
}

/** A one-line field of the card: its name or role. */
function Line({ className, label, placeholder, value, onChange, live, focusWhenEmpty = false }: LineProps) {
  const held = useHeldText(textOf(value), onChange, live);
  const field = useFocusWhenEmpty<HTMLInputElement>(focusWhenEmpty ? held.text : null);
  return (
    <input
      ref={field}
      type="text"
      className={className}
      aria-label={label}
      placeholder={placeholder}
      value={held.text}
      onChange={(event) => held.change(event.target.value)}
      onBlur={held.write}
    />
  );
}

/** A labelled answer of the card. */
function Answer({ id, label, placeholder, value, onChange, ruled = false, long = false, live }: AnswerProps) {
  const held = useHeldText(textOf(value), onChange, live);
  return (
    <div className={long ? "world-description" : "cast-question"}>
      {ruled && <div className="cast-rule" aria-hidden="true" />}
      <label className="cast-question-label" htmlFor={id}>
        {label}
      </label>
      <AutoGrowText
        id={id}
        className={long ? "world-description-input" : "cast-question-input"}
        oneLine={!long}
        placeholder={placeholder}
        value={held.text}
        onChange={held.change}
        onBlur={held.write}
      />
    </div>
  );
}

export function CardDetail(props: CardDetailProps) {
  const { kind, card, image, onPickImage } = props;
  const ui = interfaceText.ui[kind];
  const change = props.onChange as (fields: CastFields & PlaceFields) => void;
  const photo = (
    <PhotoButton className={`${kind}-photo`} image={image} addText={ui.addPhoto} changeText={ui.changePhoto} onPick={onPickImage} />
  );
  const nameField = (
    <Line
      className="cast-name"
      label={ui.nameLabel}
      placeholder={props.example.name}
      value={card.name}
      onChange={(name) => change({ name })}
      live={cardFieldKey(card.id, "name")}
      focusWhenEmpty
    />
  );

  if (props.kind === "cast") {
    const { card: member, example } = props;
    const { details } = interfaceText.ui.cast;
    return (
      <>
        <p className="eyebrow">{interfaceText.cast.eyebrow}</p>
        <p className="cast-prompt-small">{interfaceText.cast.promptShort}</p>
        <div className="cast-detail">
          {photo}
          <div className="cast-detail-fields">
            {nameField}
            <Line
              className="cast-role"
              label={ui.roleLabel}
              placeholder={example.role}
              value={member.role}
              onChange={(role) => change({ role })}
              live={cardFieldKey(member.id, "role")}
            />
          </div>
        </div>
        <div className="cast-questions">
          {details.map(({ key, label }, index) => (
            <Answer
              key={key}
              id={`cast-${key}`}
              label={label}
              placeholder={example[key]}
              value={member[key]}
              onChange={(text) => change({ [key]: text })}
              ruled={index > 0}
            />
          ))}
        </div>
      </>
    );
  }

  const { card: place, example } = props;
  const texts = interfaceText.ui.world;
  return (
    <>
      <p className="eyebrow">{interfaceText.world.eyebrow}</p>
      <p className="cast-prompt-small">{interfaceText.world.prompt}</p>
      {photo}
      {nameField}
      <Answer
        id="world-role"
        label={texts.roleLabel}
        placeholder={example.role}
        value={place.role}
        onChange={(role) => change({ role })}
        live={cardFieldKey(place.id, "role")}
      />
      <Answer
        id="world-description"
        label={texts.descriptionLabel}
        placeholder={example.description}
        value={place.description}
        onChange={(description) => change({ description })}
        long
      />
    </>
  );
}

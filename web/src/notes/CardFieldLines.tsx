// The fields of a card inside its note, one labelled line each: editing one edits the card
// itself, so the cast and world pages show it too.

import { useEffect, useId, useRef } from "react";
import type { CastMember, Place } from "../book";
import { AutoGrowText } from "../widgets/AutoGrowText";
import { interfaceText } from "../text";

export interface FieldLine {
  key: string;
  label: string;
  example: string;
  /** Several lines, in the larger italic face. */
  long?: boolean;
  /** Wraps onto further lines while staying one line of text. */
  wrap?: boolean;
}

interface CardFieldLinesProps {
  lines: readonly FieldLine[];
  values: Readonly<Record<string, unknown>>;
  focusName: boolean;
  onChange: (fields: Record<string, string>) => void;
}

export function CardFieldLines({ lines, values, focusName, onChange }: CardFieldLinesProps) {
  const first = useRef<HTMLInputElement | HTMLTextAreaElement | null>(null);
  // Each field is named by its label alone, not by the label with the words written in it.
  const labelIds = useId();
  useEffect(() => {
    if (focusName) first.current?.focus();
  }, [focusName]);

  return (
    <div className="notes-lines">
      {lines.map((line, index) => {
        const value = typeof values[line.key] === "string" ? (values[line.key] as string) : "";
        const ref = index === 0 ? (element: HTMLInputElement | HTMLTextAreaElement | null) => void (first.current = element) : undefined;
        return (
          <label key={line.key} className="notes-line">
            <span className="notes-line-label" id={`${labelIds}-${line.key}`}>
              {line.label}
            </span>
            {line.long || line.wrap ? (
              <AutoGrowText
                ref={ref}
                aria-labelledby={`${labelIds}-${line.key}`}
                className={`notes-line-input${line.long ? " is-long" : ""}`}
                oneLine={!line.long}
                value={value}
                placeholder={line.example}
                onChange={(text) => onChange({ [line.key]: text })}
              />
            ) : (
              <input
                ref={ref}
                aria-labelledby={`${labelIds}-${line.key}`}
                type="text"
                className={`notes-line-input${index === 0 ? " is-name" : ""}`}
                value={value}
                placeholder={line.example}
                onChange={(event) => onChange({ [line.key]: event.target.value })}
              />
            )}
          </label>
        );
      })}
    </div>
  );
}

const fields = interfaceText.ui.notes.cardFields;
const cast = interfaceText.ui.cast.placeholders;
const world = interfaceText.ui.world.placeholders;

const CAST_LINES: readonly FieldLine[] = [
  { key: "name", label: fields.name, example: cast.name },
  { key: "role", label: fields.role, example: cast.role },
  { key: "wantsMost", label: fields.wantsMost, example: cast.wantsMost, wrap: true },
  { key: "internalConflict", label: fields.internalConflict, example: cast.internalConflict, wrap: true },
  { key: "externalConflict", label: fields.externalConflict, example: cast.externalConflict, wrap: true },
];

const PLACE_LINES: readonly FieldLine[] = [
  { key: "name", label: fields.name, example: world.name },
  { key: "role", label: fields.roleInStory, example: world.role },
  { key: "description", label: fields.description, example: world.description, long: true },
];

interface NoteFieldsProps {
  focusName: boolean;
  onChange: (fields: Record<string, string>) => void;
}

/** A cast member's name, role and three answers. */
export function CastNoteFields({ member, focusName, onChange }: NoteFieldsProps & { member: CastMember }) {
  return <CardFieldLines lines={CAST_LINES} values={member} focusName={focusName} onChange={onChange} />;
}

/** A place's name, role in the story and description. */
export function PlaceNoteFields({ place, focusName, onChange }: NoteFieldsProps & { place: Place }) {
  return <CardFieldLines lines={PLACE_LINES} values={place} focusName={focusName} onChange={onChange} />;
}

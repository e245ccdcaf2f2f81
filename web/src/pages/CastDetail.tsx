// The left page of the cast page for the selected member: photo, name, role and the questions.

import { textOf, type CastMember } from "../book";
import { interfaceText } from "../text";
import { AutoGrowText } from "../widgets/AutoGrowText";
import { PhotoButton } from "../widgets/PhotoButton";
import { useFocusWhenEmpty } from "./useFocusWhenEmpty";

export type CastFields = Partial<Pick<CastMember, "name" | "role" | "image" | "wantsMost" | "internalConflict" | "externalConflict">>;

export interface CastDetailProps {
  member: CastMember;
  example: typeof interfaceText.ui.cast.placeholders;
  image: string | null | undefined;
  onChange: (fields: CastFields) => void;
  onPickImage: (file: File) => void;
}

export function CastDetail({ member, example, image, onChange, onPickImage }: CastDetailProps) {
  const ui = interfaceText.ui.cast;
  const page = interfaceText.cast;
  const name = useFocusWhenEmpty<HTMLInputElement>(member.name);
  return (
    <>
      <p className="eyebrow">{page.eyebrow}</p>
      <p className="cast-prompt-small">{page.promptShort}</p>
      <div className="cast-detail">
        <PhotoButton className="cast-photo" image={image} addText={ui.addPhoto} changeText={ui.changePhoto} onPick={onPickImage} />
        <div className="cast-detail-fields">
          <input
            ref={name}
            type="text"
            className="cast-name"
            aria-label={ui.nameLabel}
            placeholder={example.name}
            value={textOf(member.name)}
            onChange={(event) => onChange({ name: event.target.value })}
          />
          <input
            type="text"
            className="cast-role"
            aria-label={ui.roleLabel}
            placeholder={example.role}
            value={textOf(member.role)}
            onChange={(event) => onChange({ role: event.target.value })}
          />
        </div>
      </div>
      <div className="cast-questions">
        {ui.details.map(({ key, label }, index) => (
          <div key={key} className="cast-question">
            {index > 0 && <div className="cast-rule" aria-hidden="true" />}
            <label className="cast-question-label" htmlFor={`cast-${key}`}>
              {label}
            </label>
            <AutoGrowText
              id={`cast-${key}`}
              className="cast-question-input"
              oneLine
              placeholder={example[key]}
              value={textOf(member[key])}
              onChange={(text) => onChange({ [key]: text })}
            />
          </div>
        ))}
      </div>
    </>
  );
}

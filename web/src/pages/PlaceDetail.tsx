// The left page of the world page for the selected place: picture, name, role and description.

import { textOf, type Place } from "../book";
import { interfaceText } from "../text";
import { AutoGrowText } from "../widgets/AutoGrowText";
import { PhotoButton } from "../widgets/PhotoButton";
import { useFocusWhenEmpty } from "./useFocusWhenEmpty";

export type PlaceFields = Partial<Pick<Place, "name" | "role" | "image" | "description">>;

export interface PlaceDetailProps {
  place: Place;
  example: typeof interfaceText.ui.world.placeholders;
  image: string | null | undefined;
  onChange: (fields: PlaceFields) => void;
  onPickImage: (file: File) => void;
}

export function PlaceDetail({ place, example, image, onChange, onPickImage }: PlaceDetailProps) {
  const ui = interfaceText.ui.world;
  const page = interfaceText.world;
  const name = useFocusWhenEmpty<HTMLInputElement>(place.name);
  return (
    <>
      <p className="eyebrow">{page.eyebrow}</p>
      <p className="cast-prompt-small">{page.prompt}</p>
      <PhotoButton className="world-photo" image={image} addText={ui.addPhoto} changeText={ui.changePhoto} onPick={onPickImage} />
      <input
        ref={name}
        type="text"
        className="cast-name"
        aria-label={ui.nameLabel}
        placeholder={example.name}
        value={textOf(place.name)}
        onChange={(event) => onChange({ name: event.target.value })}
      />
      <div className="cast-question">
        <label className="cast-question-label" htmlFor="world-role">
          {ui.roleLabel}
        </label>
        <AutoGrowText
          id="world-role"
          className="cast-question-input"
          oneLine
          placeholder={example.role}
          value={textOf(place.role)}
          onChange={(role) => onChange({ role })}
        />
      </div>
      <div className="world-description">
        <label className="cast-question-label" htmlFor="world-description">
          {ui.descriptionLabel}
        </label>
        <AutoGrowText
          id="world-description"
          className="world-description-input"
          placeholder={example.description}
          value={textOf(place.description)}
          onChange={(description) => onChange({ description })}
        />
      </div>
    </>
  );
}

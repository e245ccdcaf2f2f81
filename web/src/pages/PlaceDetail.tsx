// The left page of the world page for the selected place: picture, name, role and description.

import type { Place } from "../book";
import type { interfaceText } from "../text";
import { CardDetail, type PlaceFields } from "./CardDetail";

export type { PlaceFields } from "./CardDetail";

export interface PlaceDetailProps {
  place: Place;
  example: typeof interfaceText.ui.world.placeholders;
  image: string | null | undefined;
  onChange: (fields: PlaceFields) => void;
  onPickImage: (file: File) => unknown;
}

export function PlaceDetail({ place, ...detail }: PlaceDetailProps) {
  return <CardDetail kind="world" card={place} {...detail} />;
}

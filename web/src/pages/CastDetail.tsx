// The left page of the cast page for the selected member: photo, name, role and the questions.

import type { CastMember } from "../book";
import type { interfaceText } from "../text";
import { CardDetail, type CastFields } from "./CardDetail";

export type { CastFields } from "./CardDetail";

export interface CastDetailProps {
  member: CastMember;
  example: typeof interfaceText.ui.cast.placeholders;
  image: string | null | undefined;
  onChange: (fields: CastFields) => void;
  onPickImage: (file: File) => unknown;
}

export function CastDetail({ member, ...detail }: CastDetailProps) {
  return <CardDetail kind="cast" card={member} {...detail} />;
}

// Page 2 of the notebook: the cast as a grid of cards on the right page and the selected member's
// details on the left.

import type { CastMember } from "../book";
import { interfaceText } from "../text";
import { CardPage, type CardPageKind, type CardPageProps } from "./CardPage";
import { CastDetail, type CastFields } from "./CastDetail";

export interface CastPageProps extends CardPageProps<CastFields> {
  cast: readonly CastMember[];
}

const CAST_PAGE: CardPageKind<CastMember, CastFields> = {
  className: "cast-screen",
  page: 2,
  prompt: interfaceText.cast,
  labels: { ...interfaceText.ui.cast, add: interfaceText.ui.cast.addSomeone },
  next: interfaceText.ui.cast.toWorld,
  wide: false,
  Detail: ({ card, ...detail }) => <CastDetail member={card} example={interfaceText.ui.cast.placeholders} {...detail} />,
};

export function CastPage({ cast, ...page }: CastPageProps) {
  return <CardPage kind={CAST_PAGE} cards={cast} {...page} />;
}

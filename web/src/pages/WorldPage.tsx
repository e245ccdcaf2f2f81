// Page 3 of the notebook: the places as a grid of wide cards on the right page and the selected
// place's details on the left.

import type { Place } from "../book";
import { interfaceText } from "../text";
import { CardPage, type CardPageKind, type CardPageProps } from "./CardPage";
import { PlaceDetail, type PlaceFields } from "./PlaceDetail";

export interface WorldPageProps extends CardPageProps<PlaceFields> {
  world: readonly Place[];
}

const WORLD_PAGE: CardPageKind<Place, PlaceFields> = {
  className: "world-screen",
  page: 3,
  prompt: interfaceText.world,
  labels: interfaceText.ui.world,
  next: interfaceText.ui.world.next,
  wide: true,
  Detail: ({ card, ...detail }) => <PlaceDetail place={card} example={interfaceText.ui.world.placeholders} {...detail} />,
};

export function WorldPage({ world, ...page }: WorldPageProps) {
  return <CardPage kind={WORLD_PAGE} cards={world} {...page} />;
}

// Addresses of the style sheet's pictures among the built document's assets (names carry the
// build's content hash), for the components that draw them directly.
import logoUrl from "../assets/logo.webp";
import frameTopUrl from "../assets/frame-top.webp";
import frameBottomUrl from "../assets/frame-bottom.webp";

/** The logo beside the product name in the top bar. */
export const LOGO_URL: string = logoUrl;
/** The top ornament of the Oxblood cover's frame. */
export const FRAME_TOP_URL: string = frameTopUrl;
/** The bottom ornament of the Oxblood cover's frame. */
export const FRAME_BOTTOM_URL: string = frameBottomUrl;

// The interface's tooltips. An element carries its tooltip's text in `data-tip` (TIP_ATTRIBUTE);
// this one layer, shown once by App above every screen, draws that text near the pointer once the
// pointer has rested on the element, and takes it away as soon as the element is no longer what
// the pointer is on: the pointer leaves it, the element is removed or hidden, a dialog or another
// screen comes over it, the page scrolls, the window changes size or loses the focus, or a key or
// button is pressed. The interface sets no `title` attributes: the web view draws those as windows
// of the desktop that stay up after their element has gone, until the pointer moves again.

import { useEffect, useLayoutEffect, useRef, useState } from "react";

/** The attribute that holds an element's tooltip text. */
export const TIP_ATTRIBUTE = "data-tip";

/** How long the pointer rests on an element before its tooltip shows. */
export const TIP_DELAY_MS = 500;

/** The room kept between the tooltip and the pointer, and the window's edges. */
const BELOW_POINTER_PX = 20;
const EDGE_PX = 8;

interface Tip {
  text: string;
  x: number;
  y: number;
}

/** The element whose tooltip applies at `target`: the nearest one with a tooltip text. */
function tipOwner(target: EventTarget | null): HTMLElement | null {
  if (!(target instanceof Element)) return null;
  const owner = target.closest<HTMLElement>(`[${TIP_ATTRIBUTE}]`);
  return owner && owner.getAttribute(TIP_ATTRIBUTE) ? owner : null;
}

export function TooltipLayer() {
  const [tip, setTip] = useState<Tip | null>(null);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let anchor: HTMLElement | null = null;
    // After a press the tooltip stays away until the pointer has left the element it was on.
    let dismissed: HTMLElement | null = null;
    let pointer = { x: 0, y: 0 };
    let timer: ReturnType<typeof setTimeout> | undefined;
    let frame = 0;
    let watch: MutationObserver | null = null;

    const onAnchor = () => {
      if (!anchor?.isConnected || !anchor.getAttribute(TIP_ATTRIBUTE)) return false;
      const at = document.elementFromPoint(pointer.x, pointer.y);
      return at !== null && anchor.contains(at) && tipOwner(at) === anchor;
    };
    const hide = () => {
      clearTimeout(timer);
      cancelAnimationFrame(frame);
      frame = 0;
      watch?.disconnect();
      watch = null;
      anchor = null;
      setTip(null);
    };
    // Any change of the page while a tooltip is due or shown: is its element still under the pointer,
    // and does it still say the same (a photo button says "Change photo" once it has one)?
    const check = () => {
      frame = 0;
      if (anchor && !onAnchor()) return hide();
      const text = anchor?.getAttribute(TIP_ATTRIBUTE);
      if (text) setTip((shown) => (shown && shown.text !== text ? { ...shown, text } : shown));
    };
    const checkSoon = () => {
      if (!frame) frame = requestAnimationFrame(check);
    };
    const begin = (owner: HTMLElement) => {
      hide();
      anchor = owner;
      watch = new MutationObserver(checkSoon);
      watch.observe(document.body, {
        childList: true,
        subtree: true,
        attributes: true,
        attributeFilter: ["class", "style", "hidden", "open", TIP_ATTRIBUTE],
      });
      timer = setTimeout(() => {
        const text = anchor?.getAttribute(TIP_ATTRIBUTE);
        if (text && onAnchor()) setTip({ text, x: pointer.x, y: pointer.y });
        else hide();
      }, TIP_DELAY_MS);
    };

    const onMove = (event: PointerEvent) => {
      pointer = { x: event.clientX, y: event.clientY };
      const owner = tipOwner(event.target);
      if (owner !== dismissed) dismissed = null;
      if (owner === anchor) return;
      if (owner && owner !== dismissed) begin(owner);
      else hide();
    };
    const dismiss = () => {
      if (anchor) dismissed = anchor;
      hide();
    };
    const onLeave = (event: MouseEvent) => {
      if (event.relatedTarget === null) hide();
    };

    document.addEventListener("pointermove", onMove, true);
    document.addEventListener("pointerdown", dismiss, true);
    document.addEventListener("keydown", dismiss, true);
    document.addEventListener("wheel", dismiss, { capture: true, passive: true });
    document.addEventListener("scroll", hide, true);
    document.addEventListener("mouseout", onLeave, true);
    document.addEventListener("visibilitychange", hide);
    window.addEventListener("resize", hide);
    window.addEventListener("blur", hide);
    return () => {
      hide();
      document.removeEventListener("pointermove", onMove, true);
      document.removeEventListener("pointerdown", dismiss, true);
      document.removeEventListener("keydown", dismiss, true);
      document.removeEventListener("wheel", dismiss, true);
      document.removeEventListener("scroll", hide, true);
      document.removeEventListener("mouseout", onLeave, true);
      document.removeEventListener("visibilitychange", hide);
      window.removeEventListener("resize", hide);
      window.removeEventListener("blur", hide);
    };
  }, []);

  // Below the pointer, kept inside the window.
  useLayoutEffect(() => {
    const element = box.current;
    if (!tip || !element) return;
    const { offsetWidth: width, offsetHeight: height } = element;
    const left = Math.max(EDGE_PX, Math.min(tip.x, window.innerWidth - width - EDGE_PX));
    const below = tip.y + BELOW_POINTER_PX;
    const top = below + height + EDGE_PX <= window.innerHeight ? below : Math.max(EDGE_PX, tip.y - height - EDGE_PX);
    element.style.left = `${left}px`;
    element.style.top = `${top}px`;
  }, [tip]);

  if (!tip) return null;
  return (
    <div ref={box} className="tooltip" role="tooltip">
      {tip.text}
    </div>
  );
}

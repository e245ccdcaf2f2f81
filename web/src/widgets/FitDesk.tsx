// The desk under the top bar of a screen drawn at a fixed size (the open notebook, the board,
// the cover, the vowlet card): it shows its one piece whole. The piece keeps its own layout size;
// where the desk, less its padding (the room kept around the piece), is smaller, the piece is
// drawn scaled down as one, centred, so it keeps its proportions and nothing is cut off or
// scrolls. Never scaled up.

import { useLayoutEffect, useRef, type ReactNode } from "react";
import { fitScale } from "./fitScale";

interface FitDeskProps {
  /** The desk's own classes (its padding is the room kept free around the piece). */
  className: string;
  /** Classes of the element that holds the piece and is scaled. */
  pieceClassName?: string;
  children: ReactNode;
}

function roomOf(desk: HTMLElement) {
  const style = getComputedStyle(desk);
  const px = (value: string) => Number.parseFloat(value) || 0;
  return {
    width: desk.clientWidth - px(style.paddingLeft) - px(style.paddingRight),
    height: desk.clientHeight - px(style.paddingTop) - px(style.paddingBottom),
  };
}

export function FitDesk({ className, pieceClassName, children }: FitDeskProps) {
  const desk = useRef<HTMLDivElement>(null);
  const piece = useRef<HTMLDivElement>(null);

  // The scale is written straight onto the piece: a resize never renders the screen again.
  useLayoutEffect(() => {
    const deskElement = desk.current;
    const pieceElement = piece.current;
    if (!deskElement || !pieceElement) return;
    const fit = () => {
      const scale = fitScale(roomOf(deskElement), { width: pieceElement.offsetWidth, height: pieceElement.offsetHeight });
      pieceElement.style.transform = scale < 1 ? `scale(${scale})` : "";
    };
    fit();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(fit);
    observer.observe(deskElement);
    observer.observe(pieceElement);
    return () => observer.disconnect();
  }, []);

  return (
    <div ref={desk} className={`fit-desk ${className}`}>
      <div ref={piece} className={`fit-piece${pieceClassName ? ` ${pieceClassName}` : ""}`}>
        {children}
      </div>
    </div>
  );
}

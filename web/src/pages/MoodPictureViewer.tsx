// A mood picture shown whole, over the whole window and outside the page's own layout: a modal
// dialog named by the picture's text. The focus moves to its close button and goes back where it
// was when the viewer closes; Escape or a click anywhere on it closes it.

import { useEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { useModalFocus } from "../widgets/modalFocus";
import { useLatest } from "../widgets/useLatest";

interface PictureViewerProps {
  src: string;
  /** The picture's text: the dialog's name and the picture's alternative text. */
  alt: string;
  /** The close button's name. */
  label: string;
  onClose: () => void;
}

export function PictureViewer({ src, alt, label, onClose }: PictureViewerProps) {
  const viewer = useRef<HTMLDivElement>(null);
  const close = useRef<HTMLButtonElement>(null);
  const closeViewer = useLatest(onClose);
  useModalFocus(viewer);

  useEffect(() => {
    close.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      closeViewer.current();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [closeViewer]);

  return createPortal(
    <div ref={viewer} className="mood-viewer" role="dialog" aria-modal="true" aria-label={alt} onClick={() => closeViewer.current()}>
      <div className="mood-viewer-frame">
        <img src={src} alt={alt} />
      </div>
      <button ref={close} type="button" className="mood-viewer-close" aria-label={label} data-tip={label}>
        <svg width="18" height="18" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" aria-hidden="true" focusable="false">
          <path d="M6 6l12 12" />
          <path d="M18 6L6 18" />
        </svg>
      </button>
    </div>,
    document.body,
  );
}

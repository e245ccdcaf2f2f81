// The interface's line icons: no fill, stroke in the current text colour, round caps and joins,
// hidden from assistive technology, drawn at the size the caller gives.

import type { ReactNode } from "react";

interface IconProps {
  size?: number;
}

function LineIcon({ size, strokeWidth, children }: { size: number; strokeWidth: number; children: ReactNode }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {children}
    </svg>
  );
}

function pathIcon(name: string, defaultSize: number, strokeWidth: number, paths: readonly string[]) {
  function Icon({ size = defaultSize }: IconProps) {
    return (
      <LineIcon size={size} strokeWidth={strokeWidth}>
        {paths.map((d) => (
          <path key={d} d={d} />
        ))}
      </LineIcon>
    );
  }
  Icon.displayName = name;
  return Icon;
}

export const EditIcon = pathIcon("EditIcon", 12, 2, ["M4 20h4L19 9l-4-4L4 16z", "M13 7l4 4"]);
export const NextIcon = pathIcon("NextIcon", 18, 2, ["M5 12h14", "M13 6l6 6-6 6"]);
export const DownIcon = pathIcon("DownIcon", 18, 2, ["M12 5v14", "M6 13l6 6 6-6"]);
export const OpenBookIcon = pathIcon("OpenBookIcon", 18, 1.8, [
  "M2 5h7a3 3 0 0 1 3 3v12a2 2 0 0 0-2-2H2z",
  "M22 5h-7a3 3 0 0 0-3 3v12a2 2 0 0 1 2-2h8z",
]);
export const FocusIcon = pathIcon("FocusIcon", 18, 1.8, ["M5 3h12a2 2 0 0 1 2 2v16H7a2 2 0 0 1-2-2z", "M5 19a2 2 0 0 1 2-2h12"]);
export const BackIcon = pathIcon("BackIcon", 18, 2, ["M19 12H5", "M11 6l-6 6 6 6"]);
// The folder of the start screen's open button (not one of the shared icons).
export const FolderIcon = pathIcon("FolderIcon", 18, 2, [
  "M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z",
]);

// A cassette, 22 wide by default; its height keeps the 22 × 16 proportion.
export function CassetteIcon({ size = 22 }: IconProps) {
  return (
    <svg
      width={size}
      height={Math.round((size * 16) / 22)}
      viewBox="0 0 22 16"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.4}
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <rect x="1" y="1" width="20" height="14" rx="2" />
      <circle cx="7.5" cy="7" r="2" />
      <circle cx="14.5" cy="7" r="2" />
      <path d="M9.5 7h3" />
      <path d="M5 15l1.5-3h9l1.5 3" />
    </svg>
  );
}

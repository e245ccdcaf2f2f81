// The size an imported picture is stored at: never enlarged, at most MAX_PICTURE_SIDE pixels on
// its longer side. Pure arithmetic, used by the picture import.

export const MAX_PICTURE_SIDE = 1600;

export interface PictureSize {
  width: number;
  height: number;
}

// The target size for a decoded picture of width × height pixels: scaled by min(1, 1600 / longer
// side), each side rounded to the nearest pixel (halves up) and never below 1 pixel.
export function fittedPictureSize(width: number, height: number): PictureSize {
  const longer = Math.max(width, height);
  if (longer <= MAX_PICTURE_SIDE) return { width, height };
  const scaled = (side: number) => Math.max(1, Math.round((side * MAX_PICTURE_SIDE) / longer));
  return { width: scaled(width), height: scaled(height) };
}

// What the page and the picture workers send each other.

export const WEBP_QUALITY = 0.86;

export interface WorkerRequest {
  id: number;
  file: Blob;
}

/** The data URL made, or the text of what failed. */
export type WorkerReply = { id: number; url: string } | { id: number; error: string };

// The page side of the command bridge. The native shell defines window.__VESPERLINE__ before the
// page runs; this module is the only code that touches it. Outside the program (tests, a plain
// browser) the global is missing: `inNativeShell` says so and every command rejects.

export type EventHandler<T = unknown> = (payload: T) => void;

/**
 * What one call sends of a long text: every piece's key, one per line; the place and text of each
 * piece it sends; its own name and the name of the call whose pieces it leaves out.
 */
export interface HeldTextCall {
  keys: string;
  changed: (number | string)[];
  call: string;
  base: string;
}

/** What the shell injects at document start. */
export interface HostBridge {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  /**
   * Calls a command with its arguments and, beside them, a long text in pieces, as `heldText`
   * sends it. Resolves with the reply, or with `{ resend: true }` when the host does not hold the
   * pieces the call leaves out (it then ran nothing).
   */
  invokeWithText(command: string, args: Record<string, unknown>, text: HeldTextCall): Promise<{ reply: unknown } | { resend: true }>;
  on(event: string, handler: EventHandler): number;
  off(id: number): void;
  emit?(event: string, payload: unknown): void;
  /**
   * Used by the host's extension of the page's process alone: the text of a large reply, whose
   * reply then carries only `{ shared: id }`.
   */
  takeReply?(id: string, text: string): void;
  /** Used by the shell alone: how many key events the page has seen, while it holds a click. */
  keyEventsSeen?(): number;
  /** Used by the shell alone: notes what lies under a click it holds, and where that is now. */
  notePress?(press: number, x: number, y: number): void;
  pressShift?(press: number): [number, number] | null;
}

declare global {
  interface Window {
    __VESPERLINE__?: HostBridge;
  }
}

/** The text of the error when a command is called outside the native shell. */
export const NO_HOST_MESSAGE = "VESPERLINE's host is not available";

function bridge(): HostBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__VESPERLINE__;
}

/** True when the page runs inside the native shell (the bridge is present). */
export function inNativeShell(): boolean {
  return bridge() !== undefined;
}

function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  if (typeof reason === "string") return new Error(reason);
  if (reason && typeof reason === "object" && "message" in reason) {
    return new Error(String((reason as { message: unknown }).message));
  }
  return new Error(String(reason));
}

/**
 * Calls a host command with a JSON object of arguments. Resolves with the host's reply (null when
 * there is nothing); rejects with an Error whose message is the host's error text.
 */
export async function invoke<T = unknown>(
  command: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  return callHost<T>((host) => host.invoke(command, args));
}

/**
 * Runs `send` against the host's bridge: resolves with its reply (null for nothing), rejects with
 * an Error carrying the host's text, or with NO_HOST_MESSAGE outside the native shell. For the
 * modules of ipc/ that call the host.
 */
export async function callHost<T>(send: (host: HostBridge) => Promise<unknown>): Promise<T> {
  const host = bridge();
  if (!host) throw new Error(NO_HOST_MESSAGE);
  try {
    const reply = await send(host);
    return (reply === undefined ? null : reply) as T;
  } catch (reason) {
    throw asError(reason);
  }
}

// Handlers per event: the host is told once that the page handles an event, and told again when
// the last handler of it goes away.
const handlerCounts = new Map<string, number>();

/**
 * Subscribes to a host event. Resolves, once the host knows the page handles the event, with a
 * function that removes the handler again (calling it twice does nothing).
 */
export async function listen<T = unknown>(
  event: string,
  handler: EventHandler<T>,
): Promise<() => void> {
  const host = bridge();
  if (!host) throw new Error(NO_HOST_MESSAGE);
  const id = host.on(event, handler as EventHandler);
  const count = (handlerCounts.get(event) ?? 0) + 1;
  handlerCounts.set(event, count);
  if (count === 1) {
    try {
      await invoke("plugin:event|listen", { event });
    } catch (reason) {
      host.off(id);
      release(event);
      throw reason;
    }
  }
  let active = true;
  return () => {
    if (!active) return;
    active = false;
    host.off(id);
    if (release(event) === 0) {
      invoke("plugin:event|unlisten", { event }).catch(() => undefined);
    }
  };
}

/**
 * Listens to a host event until the returned function is called, for effects that must stop
 * synchronously: a stop that comes before the listening is in place still ends it, and a failure
 * to listen is dropped (the page then simply hears nothing).
 */
export function listenUntilStopped<T = unknown>(event: string, handler: EventHandler<T>): () => void {
  let stop: (() => void) | undefined;
  let gone = false;
  listen<T>(event, handler)
    .then((off) => {
      if (gone) off();
      else stop = off;
    })
    .catch(() => undefined);
  return () => {
    gone = true;
    stop?.();
  };
}

function release(event: string): number {
  const left = Math.max(0, (handlerCounts.get(event) ?? 1) - 1);
  if (left === 0) handlerCounts.delete(event);
  else handlerCounts.set(event, left);
  return left;
}

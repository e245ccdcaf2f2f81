// A test double of the native shell's bridge: records every command, answers through a handler
// the test gives, and lets the test emit host events.
import type { HostBridge } from "../../src/ipc/bridge";

export interface Call {
  command: string;
  /** The arguments as the gateway reads them: a long text sent beside them is `request.state`. */
  args: Record<string, unknown>;
  /** For a call sending a long text beside its arguments: the arguments' JSON text as it crossed. */
  argsText?: string;
  /** For such a call: the long text as the host put it together from its pieces. */
  text?: string;
  /** For such a call: the texts of the pieces that crossed. */
  sent?: string[];
}

export type CommandHandler = (command: string, args: Record<string, unknown>) => unknown;

export interface HostDouble {
  calls: Call[];
  /** Replaces the handler that answers commands (a thrown error or rejected promise fails the call). */
  answer(handler: CommandHandler): void;
  emit(event: string, payload: unknown): void;
  /** The commands called so far, by name. */
  commands(): string[];
  /** The host no longer holds a long text's pieces (as after its own restart). */
  forgetHeldText(): void;
  remove(): void;
}

/** Installs a bridge double as window.__VESPERLINE__. */
export function installHostDouble(handler: CommandHandler = () => null): HostDouble {
  let answer = handler;
  const calls: Call[] = [];
  const handlers = new Map<number, { event: string; handler: (payload: unknown) => void }>();
  let nextId = 1;
  let held: { call: string; pieces: Map<string, string> } | null = null;
  const bridge: HostBridge = {
    invoke(command, args) {
      calls.push({ command, args });
      try {
        return Promise.resolve(answer(command, args));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    // Holds a long text's pieces as the host does (src/shell/held_text.hpp), and gives the text
    // to the command as the gateway does, as the state of the save's request.
    invokeWithText(command, args, text) {
      const keys = text.keys === "" ? [] : text.keys.split("\n");
      const changed = new Map<number, string>();
      for (let i = 0; i < text.changed.length; i += 2) changed.set(text.changed[i] as number, text.changed[i + 1] as string);
      const from = held !== null && text.base !== "" && text.base === held.call ? held.pieces : null;
      const texts = keys.map((key, i) => changed.get(i) ?? from?.get(key));
      if (texts.some((piece) => piece === undefined)) {
        held = null;
        return Promise.resolve({ resend: true as const });
      }
      held = { call: text.call, pieces: new Map(keys.map((key, i) => [key, texts[i]!])) };
      const whole = texts.join("");
      const request = args.request;
      const sent = [...changed.values()];
      // The text goes in as the request's first member; a request that is no object is left for
      // the command to refuse, as the gateway does.
      const isObject = typeof request === "object" && request !== null && !Array.isArray(request);
      const seen = isObject ? { ...args, request: { state: whole, ...request } } : { ...args };
      calls.push({ command, args: seen, argsText: JSON.stringify(args), text: whole, sent });
      try {
        return Promise.resolve(answer(command, seen)).then((reply) => ({ reply }));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    on(event, h) {
      const id = nextId++;
      handlers.set(id, { event, handler: h });
      return id;
    },
    off(id) {
      handlers.delete(id);
    },
  };
  window.__VESPERLINE__ = bridge;
  return {
    calls,
    answer(h) {
      answer = h;
    },
    emit(event, payload) {
      for (const entry of [...handlers.values()]) if (entry.event === event) entry.handler(payload);
    },
    commands: () => calls.map((c) => c.command),
    forgetHeldText() {
      held = null;
    },
    remove() {
      delete window.__VESPERLINE__;
    },
  };
}

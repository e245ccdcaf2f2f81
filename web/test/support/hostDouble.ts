// A test double of the native shell's bridge: records every command, answers through a handler
// the test gives, and lets the test emit host events.
import type { HostBridge } from "../../src/ipc/bridge";

export interface Call {
  command: string;
  args: Record<string, unknown>;
  /** For a spliced call, the arguments' JSON text as the host puts it together. */
  argsText?: string;
}

export type CommandHandler = (command: string, args: Record<string, unknown>) => unknown;

export interface HostDouble {
  calls: Call[];
  /** Replaces the handler that answers commands (a thrown error or rejected promise fails the call). */
  answer(handler: CommandHandler): void;
  emit(event: string, payload: unknown): void;
  /** The commands called so far, by name. */
  commands(): string[];
  remove(): void;
}

/** Installs a bridge double as window.__VESPERLINE__. */
export function installHostDouble(handler: CommandHandler = () => null): HostDouble {
  let answer = handler;
  const calls: Call[] = [];
  const handlers = new Map<number, { event: string; handler: (payload: unknown) => void }>();
  let nextId = 1;
  const bridge: HostBridge = {
    invoke(command, args) {
      calls.push({ command, args });
      try {
        return Promise.resolve(answer(command, args));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    invokeWithPieces(command, head, pieces, tail) {
      try {
        const argsText = head + JSON.stringify(pieces.map(([, text]) => text).join("")) + tail;
        const args = JSON.parse(argsText) as Record<string, unknown>;
        calls.push({ command, args, argsText });
        return Promise.resolve(answer(command, args));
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
    remove() {
      delete window.__VESPERLINE__;
    },
  };
}

// A clock that moves only when the test moves it, for tests of what waits for typing to pause:
// with the machine's clock, a slow moment between two keys is a pause, and what should wait
// happens early. The Testing Library moves it too, by nothing, where it lets pending work run
// (it takes the `jest` it finds for the runner of fake timers); user-event moves it by the delay
// it leaves between keys. Real timers again when the test ends.
import userEvent from "@testing-library/user-event";
import { onTestFinished, vi } from "vitest";

type UserEvent = ReturnType<typeof userEvent.setup>;

export function driveClock(): UserEvent {
  const advance = (ms: number) => {
    vi.advanceTimersByTime(ms);
  };
  const holder = globalThis as { jest?: unknown };
  const before = holder.jest;
  vi.useFakeTimers();
  holder.jest = { advanceTimersByTime: advance };
  onTestFinished(() => {
    holder.jest = before;
    vi.useRealTimers();
  });
  return userEvent.setup({ advanceTimers: advance });
}

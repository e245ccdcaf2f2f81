// A test's own owners of what the page keeps: a notebook session and the run's owners, fresh for
// each call, and the wrapper that gives them to what the test draws.
import { render as renderBare, type RenderOptions } from "@testing-library/react";
import type { ReactElement, ReactNode } from "react";
import { beforeEach } from "vitest";
import { NotebookSession } from "../../src/book";
import { makeProgramOwners, PageOwners, type ProgramOwners } from "../../src/app/pageOwners";

export interface TestOwners {
  session: NotebookSession;
  program: ProgramOwners;
  wrapper: (props: { children: ReactNode }) => ReactNode;
}

export function pageOwners(session: NotebookSession = new NotebookSession(), program: ProgramOwners = makeProgramOwners()): TestOwners {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <PageOwners program={program} session={session}>
      {children}
    </PageOwners>
  );
  return { session, program, wrapper };
}

/**
 * Fresh owners for each test of the calling file, made when the test first asks for them (after
 * its `beforeEach` hooks): `owners()` are the test's, and `render` draws inside them.
 */
export function ownersPerTest(make: () => TestOwners = pageOwners) {
  let current: TestOwners | null = null;
  beforeEach(() => {
    current = null;
  });
  const owners = (): TestOwners => (current ??= make());
  const render = (ui: ReactElement, options: Omit<RenderOptions, "wrapper"> = {}) => renderBare(ui, { ...options, wrapper: owners().wrapper });
  return { owners, render };
}

import { afterEach, expect, test } from "vitest";
import { endReorderDrag, isFileDrag, REORDER_MIME, startReorderDrag } from "./reorderDrag";

function dragOf(types: string[]) {
  const data = new Map<string, string>();
  const dataTransfer = {
    types,
    effectAllowed: "all",
    setData: (type: string, value: string) => data.set(type, value),
  } as unknown as DataTransfer;
  return { event: { dataTransfer }, data };
}

afterEach(() => endReorderDrag());

test.each([
  ["files from the file manager", ["Files"], true],
  ["files from the file manager as WebKitGTK shows them before the drop", ["text/uri-list", "text/html"], true],
  ["text from another program", ["text/plain"], false],
  ["an own reorder drag carrying files", [REORDER_MIME, "Files"], false],
])("isFileDrag of %s is %s", (_, types, expected) => {
  expect(isFileDrag(dragOf(types).event)).toBe(expected);
});

test("an own drag marks itself and hides file drags until it ends", () => {
  const own = dragOf([]);
  startReorderDrag(own.event);
  expect(own.data.get(REORDER_MIME)).toBe("1");
  expect(own.event.dataTransfer.effectAllowed).toBe("move");

  const files = dragOf(["Files"]).event;
  expect(isFileDrag(files)).toBe(false);
  endReorderDrag();
  expect(isFileDrag(files)).toBe(true);
});

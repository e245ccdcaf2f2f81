import { afterEach, expect, test, vi } from "vitest";
import { localPrefs } from "./localPrefs";

afterEach(() => {
  vi.restoreAllMocks();
  window.localStorage.clear();
});

test("remembers the author and the last folder under their keys", () => {
  expect(localPrefs.author).toBe("");
  expect(localPrefs.lastDir).toBeNull();
  localPrefs.author = "Ada";
  localPrefs.lastDir = "/home/w/Books";
  localPrefs.lastDir = "";
  expect(window.localStorage.getItem("vesperline.author")).toBe("Ada");
  expect(localPrefs.lastDir).toBe("/home/w/Books");
});

test("unreadable or full storage reads empty and drops writes", () => {
  vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
    throw new Error("SecurityError");
  });
  vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
    throw new Error("QuotaExceededError");
  });
  expect(localPrefs.author).toBe("");
  expect(localPrefs.lastDir).toBeNull();
  expect(() => {
    localPrefs.author = "Ada";
    localPrefs.lastDir = "/x";
  }).not.toThrow();
});

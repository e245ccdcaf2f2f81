// ESLint for the JavaScript outside the interface: the end-to-end tests and their support
// (tests/e2e), the benchmark scripts (bench) with Node's globals, and the bridge script the shell
// injects into the page (src/shell/bridge_script.js) with the page's. ESLint's recommended rules,
// and typescript-eslint's promise rules on what TypeScript infers of these files: a promise left
// neither awaited, caught nor handed on is a step the test no longer waits for.
// Run from the repository's root, where its paths start (scripts/test.sh does, failing on any
// error or warning):
//   web/node_modules/.bin/eslint --config web/eslint.scripts.config.js tests/e2e bench src/shell
import { defineConfig } from "eslint/config";

// Before typescript-eslint is first loaded: it gets the TypeScript that it can parse with.
await import("vesperline-lint-typescript");

const { default: js } = await import("@eslint/js");
const { default: tseslint } = await import("typescript-eslint");
const { default: globals } = await import("globals");

const promiseRules = {
  "@typescript-eslint/no-floating-promises": [
    "error",
    {
      // node:test's describe and test answer a promise that the runner itself waits for and
      // reports; a file declares its tests with them at its top without awaiting.
      allowForKnownSafeCalls: [{ from: "package", package: "node:test", name: ["describe", "test", "it"] }],
    },
  ],
  "@typescript-eslint/no-misused-promises": "error",
};

export default defineConfig(
  { ignores: ["**/node_modules/"] },
  {
    files: ["tests/e2e/**/*.mjs", "bench/*.mjs", "src/shell/bridge_script.js"],
    extends: [js.configs.recommended],
    plugins: { "@typescript-eslint": tseslint.plugin },
    languageOptions: { parser: tseslint.parser },
    rules: {
      // As in the interface: what is left unused on purpose is named with a leading underscore.
      "no-unused-vars": ["error", { varsIgnorePattern: "^_", argsIgnorePattern: "^_" }],
    },
  },
  {
    files: ["tests/e2e/**/*.mjs", "bench/*.mjs"],
    languageOptions: {
      sourceType: "module",
      globals: { ...globals.node },
      parserOptions: { project: "tsconfig.scripts.json", tsconfigRootDir: import.meta.dirname },
    },
    rules: promiseRules,
  },
  {
    // One function expression the shell calls in the page, not a module.
    files: ["src/shell/bridge_script.js"],
    languageOptions: {
      sourceType: "script",
      globals: { ...globals.browser },
      parserOptions: { project: "tsconfig.bridge.json", tsconfigRootDir: import.meta.dirname },
    },
    rules: promiseRules,
  },
);

// typescript-eslint parses with TypeScript's JavaScript API, which TypeScript 7 (the project's
// compiler, the one `tsc` runs) no longer ships. Loading this module makes every later request in
// the process for `typescript` or a file of it (the parser's `typescript`, the project service's
// `typescript/lib/tsserverlibrary`) get the 6.0 line instead, installed for this alone here (and so
// kept out of node_modules/.bin). An ESLint config loads it before typescript-eslint is first loaded.
const Module = require("node:module");

const resolveFilename = Module._resolveFilename;
Module._resolveFilename = function (request, parent, ...rest) {
  const typescript = request === "typescript" || request.startsWith("typescript/");
  // Such a request is resolved as if made from here, where the 6.0 line is installed.
  return resolveFilename.call(this, request, typescript ? module : parent, ...rest);
};

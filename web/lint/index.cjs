// The path of the TypeScript installed here, which eslint.config.js hands typescript-eslint.
module.exports = require.resolve("typescript");

// The form's markup and its start styles, as the module's host makes them
// (FormMarkup, FormStartStyle), for inline.py to put into the page, which
// so draws the form before any module has loaded.
// Usage: node form-markup.js MODULE_JS OUT_JSON
'use strict';
const fs = require('fs');
const [moduleJs, out] = process.argv.slice(2);

require(moduleJs)().ready.then((module) => {
  fs.writeFileSync(out, JSON.stringify({ markup: module.Page.markup(), style: module.Page.startStyle() }));
});

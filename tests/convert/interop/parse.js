// Reads an ADIF file with the independent parser and prints what it found:
// one line per field, "record<TAB>name<TAB>value", names in lower case,
// values with backslash, tab and line breaks escaped. With --count it only
// prints the number of records and the parse time in milliseconds.
// The file is read as Latin-1 so that lengths count bytes, as KQ writes them.
'use strict';
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

const args = process.argv.slice(2);
const countOnly = args[0] === '--count';
const file = countOnly ? args[1] : args[0];
const text = fs.readFileSync(file, 'latin1');
const started = process.hrtime.bigint();
const adif = AdifParser.parseAdi(text);
const elapsed = Number(process.hrtime.bigint() - started) / 1e6;
const records = adif.records || [];
if (countOnly) {
  process.stdout.write(`${records.length} ${elapsed.toFixed(0)}\n`);
} else {
  const escape = (v) => String(v).replace(/\\/g, '\\\\').replace(/\t/g, '\\t')
    .replace(/\r/g, '\\r').replace(/\n/g, '\\n');
  const out = [];
  records.forEach((r, i) => {
    for (const [k, v] of Object.entries(r)) out.push(`${i}\t${k.toLowerCase()}\t${escape(v)}`);
  });
  process.stdout.write(out.join('\n') + '\n');
}

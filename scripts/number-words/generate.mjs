// Writes, for each language variant, a table of number words and their values
// (cardinals and ordinals) that the grammar tests read back through extraction.
//
//   node generate.mjs            every variant
//   node generate.mjs en fr      only these
//
// Output: grammar-library/grammar/<dir>/tests/data/<file>, tab-separated lines
// "kind<TAB>value<TAB>words" with kind "cardinal" or "ordinal", sorted and
// without duplicates. The numbers come from a fixed seed, so a rerun writes the
// same file.

import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// Variant -> where its table goes and which forms to write. A form is a
// module of the package and the options of its cardinal writer; every form's
// words are written (English gets the plain form and the one with "and").
const VARIANTS = {
  en: { dir: 'en', file: 'number_words.tsv', forms: [['en-US', {}], ['en-US', { and: true }]] },
  fr: { dir: 'fr', file: 'number_words.tsv', forms: [['fr-FR', {}]] },
  de: { dir: 'de', file: 'number_words.tsv', forms: [['de-DE', {}]] },
  es: { dir: 'es', file: 'number_words.tsv', forms: [['es-ES', {}]] },
  it: { dir: 'it', file: 'number_words.tsv', forms: [['it-IT', {}]] },
  'pt-PT': { dir: 'pt', file: 'number_words_pt_pt.tsv', forms: [['pt-PT', {}]] },
  'pt-BR': { dir: 'pt', file: 'number_words_pt_br.tsv', forms: [['pt-PT', {}]], respell: brazilian },
  ja: { dir: 'ja', file: 'number_words.tsv', forms: [['ja-JP', {}]] },
  ko: { dir: 'ko', file: 'number_words.tsv', forms: [['ko-KR', {}]] },
};

// The package has no Brazilian Portuguese module. Brazil writes the same
// number words as Portugal but for three teens and the large scales: a
// thousand millions is "um bilhão", a million millions "um trilhão" (Portugal:
// "mil milhões", "um bilião"). The pt-BR table is the pt-PT words with these
// spellings changed.
function brazilian(words) {
  return words
    .replace(/dezasseis/g, 'dezesseis')
    .replace(/dezassete/g, 'dezessete')
    .replace(/dezanove/g, 'dezenove')
    .replace(/\bbilião\b/g, 'trilhão')
    .replace(/\bbiliões\b/g, 'trilhões')
    .replace(/\bbilionésimo\b/g, 'trilionésimo')
    .replace(/^um mil milhões\b/, 'um bilhão')
    .replace(/\bmil milhões\b/g, 'bilhões')
    .replace(/\bmil milionésimo\b/g, 'bilionésimo');
}

// A small deterministic generator (xorshift32) so the tables are stable.
function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s ^= s << 13; s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5; s >>>= 0;
    return s;
  };
}

// Every number from 0 to 1,000, then numbers of each size up to the
// trillions, and the round scale values.
function cardinals() {
  const out = new Set();
  for (let n = 0n; n <= 1000n; n++) out.add(n);
  const next = rng(20);
  for (let digits = 4; digits <= 13; digits++) {
    const low = 10n ** BigInt(digits - 1);
    for (let k = 0; k < 150; k++) {
      const r = (BigInt(next()) << 32n) | BigInt(next());
      out.add(low + (r % (low * 9n)));
    }
  }
  for (const scale of [1000n, 1000000n, 1000000000n, 1000000000000n]) {
    for (const m of [1n, 2n, 5n, 12n, 100n, 250n]) out.add(scale * m);
  }
  return [...out];
}

// Every ordinal from 1 to 200, then ordinals up to the millions.
function ordinals() {
  const out = new Set();
  for (let n = 1n; n <= 200n; n++) out.add(n);
  const next = rng(7);
  for (let digits = 3; digits <= 7; digits++) {
    const low = 10n ** BigInt(digits - 1);
    for (let k = 0; k < 100; k++) out.add(low + (BigInt(next()) % (low * 9n)));
  }
  for (const v of [1000n, 1000000n, 1000000000n, 1000000000000n]) out.add(v);
  return [...out];
}

async function generate(name) {
  const variant = VARIANTS[name];
  if (!variant) throw new Error(`unknown variant ${name} (known: ${Object.keys(VARIANTS).join(', ')})`);
  const lines = new Set();
  for (const [module, options] of variant.forms) {
    const m = await import(`n2words/${module}`);
    const spell = variant.respell ?? ((w) => w);
    for (const n of cardinals()) lines.add(`cardinal\t${n}\t${spell(m.toCardinal(n, options))}`);
    for (const n of ordinals()) lines.add(`ordinal\t${n}\t${spell(m.toOrdinal(n))}`);
  }
  const sorted = [...lines].sort((a, b) => {
    const [ka, va] = a.split('\t');
    const [kb, vb] = b.split('\t');
    if (ka !== kb) return ka < kb ? -1 : 1;
    const d = BigInt(va) - BigInt(vb);
    if (d !== 0n) return d < 0n ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
  });
  const path = join(root, 'grammar-library', 'grammar', variant.dir, 'tests', 'data', variant.file);
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, sorted.join('\n') + '\n');
  console.log(`${name}: ${sorted.length} lines -> ${path}`);
}

const wanted = process.argv.slice(2);
for (const name of wanted.length ? wanted : Object.keys(VARIANTS)) await generate(name);

// Writes, for each language, the names of the holidays and named days of the
// countries that speak it which the language's rules do not read but inside
// which they read a time ("cyber monday" is no Monday), as a list of C++
// string literals the language's rule set compiles in as its unread names: a
// time read inside one is not what was said, and is not reported.
//
//   node names.mjs READER            every language
//   node names.mjs READER fr de      only these
//
// READER is the grammar-debug program of a build (build/release/
// grammar-library/tools/grammar-debug): each name, and each run of up to
// three of its words (of its characters, for Japanese), is read by the
// language's rules through it. A name is kept when the rules do not read it
// whole as a time but read a time in a part of it; a name read whole is read,
// a name whose one reading is the name's own day is read right, and a name
// with no time in it has nothing to refuse.
//
// Output: grammar-library/grammar/<lang>/src/data/holiday_names.inc, one
// lower-cased name a line, sorted and without duplicates. A rerun with the
// same package version and the same rules writes the same file; a change in
// the rules that reads a name anew drops it on the next run.

import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const Holidays = require('date-holidays');
const version = require('date-holidays/package.json').version;

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const FIRST_YEAR = 2000;
const LAST_YEAR = 2040;

// Language -> the countries whose holidays are named in it, and the variant
// of the rules that reads each country's names.
const LANGUAGES = {
  en: { variant: 'en', countries: ['US', 'GB', 'AU', 'CA', 'IE', 'NZ', 'IN', 'ZA'] },
  fr: { variant: 'fr', countries: ['FR', 'BE', 'CH', 'CA'] },
  de: { variant: 'de', countries: ['DE', 'AT', 'CH'] },
  es: { variant: 'es', countries: ['ES', 'MX', 'AR', 'CO', 'US'] },
  it: { variant: 'it', countries: ['IT', 'CH'] },
  pt: { variant: 'pt_pt', countries: ['PT', 'BR'] },
  // The package names its Japanese calendar's language "jp".
  ja: { variant: 'ja', code: 'jp', countries: ['JP'] },
  ko: { variant: 'ko', countries: ['KR'] },
};

// Every name the package gives a country's holidays in the language, in the
// country and each of its states, over the years, with the days it names.
function names(lang, code, country, into) {
  const calendars = [new Holidays(country)];
  for (const state of Object.keys(new Holidays().getStates(country) ?? {})) calendars.push(new Holidays(country, state));
  for (const cal of calendars) {
    if (!cal.getLanguages().includes(code)) continue;
    for (let year = FIRST_YEAR; year <= LAST_YEAR; year++) {
      for (const h of cal.getHolidays(year, code) ?? []) {
        const name = String(h.name).toLocaleLowerCase(lang).replace(/\s+/g, ' ').trim();
        // Letters, spaces, hyphens, apostrophes and dots only: a name with
        // brackets or a comma is a label with a note ("(substitute day)").
        if (!/^[\p{L}\p{M}][\p{L}\p{M}\p{N} '’.\-]*[\p{L}\p{M}.]$/u.test(name)) continue;
        for (const form of spellings(name, lang)) {
          if (!into.has(form)) into.set(form, new Set());
          into.get(form).add(String(h.date).slice(0, 10));
        }
      }
    }
  }
}

// A name as it is also typed, in a language written in Latin letters: with
// a straight apostrophe, without its accents, with a space for a hyphen
// ("lundi de paques", "sexta feira santa"); each form is read on its own.
function spellings(name, lang) {
  let forms = new Set([name]);
  if (lang === 'ja' || lang === 'ko') return forms;
  const each = (f) => {
    const next = new Set(forms);
    for (const form of forms) next.add(f(form));
    forms = next;
  };
  each((t) => t.replace(/’/g, "'"));
  each((t) => t.normalize('NFD').replace(/\p{M}/gu, '').normalize('NFC'));
  each((t) => t.replace(/-/g, ' '));
  return forms;
}

// The parts of a name read alone: each run of up to three words, or of
// characters where the language writes no spaces, short of the whole.
function parts(name, lang) {
  const units = lang === 'ja' ? [...name] : name.split(' ');
  const joiner = lang === 'ja' ? '' : ' ';
  const out = [];
  const most = lang === 'ja' ? units.length - 1 : Math.min(3, units.length - 1);
  for (let n = 1; n <= most; n++) {
    for (let i = 0; i + n <= units.length; i++) out.push(units.slice(i, i + n).join(joiner));
  }
  return out;
}

// For each text, whether the rules read a time in it and whether that time
// is the whole text.
function readings(reader, variant, texts) {
  if (texts.length === 0) return [];
  const out = execFileSync(reader, ['--language', variant, '--extract', '--reference', '2025-03-01T10:00:00'], {
    input: `${texts.join('\n')}\n`,
    maxBuffer: 1 << 28,
  }).toString().split("\n");
  if (out.length !== texts.length + 1) throw new Error(`the reader gave ${out.length - 1} lines for ${texts.length} texts`);
  return texts.map((text, i) => {
    const entities = JSON.parse(out[i]).filter((e) => e.kind === 'vokra/datetime');
    const whole = entities.some((e) => e.range.start === 0 && e.range.end === [...text].length);
    const days = entities.map((e) => String(e.value?.value ?? '').slice(0, 10));
    return { any: entities.length > 0, whole, days };
  });
}

function cxx(s) {
  return `"${s.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}",`;
}

const [reader, ...rest] = process.argv.slice(2);
if (!reader) throw new Error('usage: node names.mjs READER [lang ...]');
const chosen = rest.length > 0 ? rest : Object.keys(LANGUAGES);
for (const lang of chosen) {
  const { variant, code = lang, countries } = LANGUAGES[lang] ?? {};
  if (!variant) throw new Error(`unknown language ${lang}`);
  const all = new Map();
  for (const c of countries) names(lang, code, c, all);
  const list = [...all.keys()].sort();
  const whole = readings(reader, variant, list);
  // Every part of every name read in one run of the reader.
  const partsOf = list.map((name) => parts(name, lang));
  const partReadings = readings(reader, variant, partsOf.flat());
  const kept = [];
  let next = 0;
  for (let i = 0; i < list.length; i++) {
    const mine = partReadings.slice(next, next + partsOf[i].length);
    next += partsOf[i].length;
    // Read right already, in part: "christi himmelfahrt" gives the day of
    // its "himmelfahrt", which is its own.
    const right = whole[i].days.length === 1 && all.get(list[i]).has(whole[i].days[0]);
    if (!whole[i].whole && !right && mine.some((r) => r.any)) kept.push(list[i]);
  }
  const text = [
    `// Holiday and named-day names of ${countries.join(', ')} that the rules do not read but that hold a time they read,`,
    `// lower case. Source: date-holidays ${version}, ${FIRST_YEAR}-${LAST_YEAR}, every state; read by the rules of this`,
    '// tree. Written by scripts/holidays/names.mjs (which says what is kept). Do not edit.',
    ...kept.map(cxx),
  ].join('\n');
  const path = join(root, 'grammar-library', 'grammar', lang, 'src', 'data', 'holiday_names.inc');
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, `${text}\n`);
  console.log(`${lang}: ${list.length} names, ${kept.length} kept -> ${path}`);
}

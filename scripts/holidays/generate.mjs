// Writes, for each country whose holidays a grammar language reads, the
// holiday dates of 2000-2040 that the grammar tests compare their holiday
// rules with.
//
//   node generate.mjs            every country
//   node generate.mjs fr de      only these
//
// Output: grammar-library/grammar/<dir>/tests/data/holidays_<cc>.tsv, lines
// "date<TAB>type<TAB>local name<TAB>English name<TAB>flags", sorted by date
// then name. type is the package's ("public", "bank", "school", "optional",
// "observance"); flags is empty or a comma list of "substitute" (a day off in
// lieu of a holiday on a weekend) and "regional" (kept in one or more states
// or regions only). Japan also gets holiday_jp.tsv from a second package, the
// same columns with type "public". A rerun with the same package versions
// writes the same files.

import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const Holidays = require('date-holidays');
const holidayJp = require('@holiday-jp/holiday_jp');

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const FIRST_YEAR = 2000;
const LAST_YEAR = 2040;

// Country -> the language directory whose tests read its table.
const COUNTRIES = {
  fr: { country: 'FR', dir: 'fr' },
  de: { country: 'DE', dir: 'de' },
  es: { country: 'ES', dir: 'es' },
  it: { country: 'IT', dir: 'it' },
  jp: { country: 'JP', dir: 'ja' },
  kr: { country: 'KR', dir: 'ko' },
  pt: { country: 'PT', dir: 'pt' },
  us: { country: 'US', dir: 'en' },
};

const clean = (text) => String(text ?? '').replace(/[\t\n\r]+/g, ' ').trim();

// The holidays of one calendar (a country, or one of its states) in a year,
// keyed by date and name so that a state's copy of a national day is one row.
function holidaysOf(calendar, english, year) {
  const local = calendar.getHolidays(year) || [];
  const inEnglish = new Map();
  for (const h of english.getHolidays(year) || []) inEnglish.set(`${h.date}|${h.rule}`, h.name);
  return local.map((h) => ({
    key: `${h.date.slice(0, 10)}|${clean(h.name)}`,
    date: h.date.slice(0, 10),
    type: h.type,
    name: clean(h.name),
    english: clean(inEnglish.get(`${h.date}|${h.rule}`) ?? ''),
    substitute: Boolean(h.substitute),
  }));
}

function rowsOfCountry(country) {
  const rows = new Map();
  const add = (calendar, english, regional) => {
    for (let year = FIRST_YEAR; year <= LAST_YEAR; ++year) {
      for (const h of holidaysOf(calendar, english, year)) {
        if (rows.has(h.key)) continue;
        rows.set(h.key, { ...h, regional });
      }
    }
  };
  // English names where the package has them; otherwise the column is empty.
  const languages = new Holidays(country).getLanguages();
  const englishOf = (...place) => new Holidays(...place, { languages: languages.includes('en') ? ['en'] : languages });
  add(new Holidays(country), englishOf(country), false);
  for (const state of Object.keys(new Holidays(country).getStates(country) || {})) {
    add(new Holidays(country, state), englishOf(country, state), true);
  }
  return [...rows.values()];
}

function rowsOfHolidayJp() {
  const days = holidayJp.between(new Date(`${FIRST_YEAR}-01-01`), new Date(`${LAST_YEAR}-12-31`));
  return days.map((d) => ({
    date: d.date.toISOString().slice(0, 10),
    type: 'public',
    name: clean(d.name),
    english: clean(d.name_en),
    substitute: /振替休日/.test(d.name),
    regional: false,
  }));
}

function write(dir, file, header, rows) {
  rows.sort((a, b) => (a.date === b.date ? a.name.localeCompare(b.name) : a.date < b.date ? -1 : 1));
  const lines = rows.map((r) => {
    const flags = [r.substitute ? 'substitute' : '', r.regional ? 'regional' : ''].filter(Boolean).join(',');
    return [r.date, r.type, r.name, r.english, flags].join('\t');
  });
  const path = join(root, 'grammar-library', 'grammar', dir, 'tests', 'data', file);
  mkdirSync(dirname(path), { recursive: true });
  const text = [
    `# ${header}, ${FIRST_YEAR}-${LAST_YEAR} (dates from an outside holiday calendar; written by scripts/holidays).`,
    '# date\ttype\tlocal name\tEnglish name\tflags',
    ...lines,
  ].join('\n');
  writeFileSync(path, `${text}\n`);
  console.log(`${path}: ${lines.length} days`);
}

const wanted = process.argv.slice(2);
for (const [code, { country, dir }] of Object.entries(COUNTRIES)) {
  if (wanted.length > 0 && !wanted.includes(code)) continue;
  write(dir, `holidays_${code}.tsv`, `Holidays of ${country}`, rowsOfCountry(country));
  if (code === 'jp') write(dir, 'holiday_jp.tsv', 'Public holidays of Japan (second source)', rowsOfHolidayJp());
}

// Writes, for each language, the names and abbreviations of the time zones
// that its locales give (CLDR, through the ICU inside node's Intl), as a list
// of C++ string literals that the language's rule set compiles in as words
// that change the time beside them: "3 pm EST" is no 15:00 here, since no
// rule reads a zone.
//
//   node generate.mjs            every language
//   node generate.mjs fr de      only these
//
// Output: grammar-library/grammar/<lang>/src/data/time_zone_words.inc, one
// lower-cased word or phrase a line, sorted and without duplicates. The words
// depend only on the ICU and CLDR versions of the node that runs the script,
// named in the file's header: a rerun with the same node writes the same file.

import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { LOCALES, chosenLanguages, cxx, grammarDir as grammar } from '../locales.mjs';

// A day in each half of the year, so that both the standard and the summer
// names of a zone are seen.
const DATES = [new Date(Date.UTC(2025, 0, 15, 12)), new Date(Date.UTC(2025, 6, 15, 12))];
const SHORT_STYLES = ['short', 'shortGeneric'];
const LONG_STYLES = ['long', 'longGeneric'];

function zoneName(locale, zone, style, date) {
  const parts = new Intl.DateTimeFormat(locale, { timeZone: zone, timeZoneName: style }).formatToParts(date);
  return parts.find((p) => p.type === 'timeZoneName').value.toLocaleLowerCase(locale);
}

// Abbreviations of the locales that are also ordinary words of the language,
// spelled alike ("3 pm west of here"): beside a time they are that word far
// more often than a zone, so they are left out. Found by reading the
// abbreviations the script writes; a regeneration that brings a new
// abbreviation has it read the same way.
const ORDINARY = {
  en: ['act', 'chat', 'hat', 'west', 'wet'],
};

// Words of the language that a data file of the repository already holds
// (its number words), and the ordinary words above: an abbreviation that is
// one of them is that word, not a zone.
function ordinaryWords(lang) {
  const words = new Set(ORDINARY[lang] ?? []);
  const dir = join(grammar, lang, 'tests', 'data');
  for (const file of ['number_words.tsv', 'number_words_pt_pt.tsv', 'number_words_pt_br.tsv']) {
    const path = join(dir, file);
    if (!existsSync(path)) continue;
    for (const line of readFileSync(path, 'utf8').split('\n')) {
      const words_column = line.split('\t')[2];
      if (words_column) for (const w of words_column.split(/[\s-]+/)) words.add(w.toLowerCase());
    }
  }
  return words;
}

// The rules that decide what is kept:
// - an abbreviation (short styles) is kept when it is three or more letters
//   and not an ordinary word of the language: two letters ("at", "et") are
//   too often a word of the sentence; a written offset ("gmt+1", "utc−5")
//   gives its letters ("gmt"), since the word is what a sentence holds
//   beside the time;
// - a name (long styles) is kept when it is letters, spaces, hyphens and
//   apostrophes only: the forms with a colon, brackets, a comma or a slash
//   ("heure : adak", "adak (ortszeit)") are the locale's written fallback
//   for a zone without a name of its own, a label nobody says.
// The locales' writing of an offset ("UTC+1" in French) is not the only
// one their speakers use: the root locale's ("GMT+1"), which any locale's
// falls back to, is written in every language, and so is the name of UTC.
// Their letters are kept for every language, as the locales' own are.
const ROOT_OFFSET_ZONES = ['Etc/GMT-1', 'UTC'];
function shortName(locale, zone, date) {
  const m = /^(\p{L}+)(?:[+\-−]\d{1,2}(?::\d\d)?)?$/u.exec(zoneName(locale, zone, 'short', date));
  return m ? m[1] : null;
}
function words(lang, locales) {
  const ordinary = ordinaryWords(lang);
  const out = new Set();
  for (const zone of ROOT_OFFSET_ZONES) {
    const word = shortName('und', zone, DATES[0]);
    if (word && !ordinary.has(word)) out.add(word);
  }
  // The canonical zones leave out UTC itself, which has names of its own.
  const zones = [...Intl.supportedValuesOf('timeZone'), 'UTC'];
  for (const locale of locales) {
    for (const zone of zones) {
      for (const date of DATES) {
        for (const style of SHORT_STYLES) {
          const m = /^(\p{L}+)(?:[+\-−]\d{1,2}(?::\d\d)?)?$/u.exec(zoneName(locale, zone, style, date));
          if (m && [...m[1]].length >= 3 && /^\p{Script=Latin}+$/u.test(m[1]) && !ordinary.has(m[1])) out.add(m[1]);
        }
        for (const style of LONG_STYLES) {
          const name = zoneName(locale, zone, style, date).replace(/’/g, "'");
          if (/^[\p{L}\p{M}][\p{L}\p{M} '\-]*[\p{L}\p{M}]$/u.test(name)) out.add(name);
        }
      }
    }
  }
  return [...out].sort();
}

for (const lang of chosenLanguages(process.argv)) {
  const locales = LOCALES[lang];
  const list = words(lang, locales);
  const v = process.versions;
  const text = [
    `// Time-zone names and abbreviations of ${locales.join(', ')}, lower case.`,
    `// Source: CLDR ${v.cldr} through ICU ${v.icu} (time zones ${v.tz}), read with node ${process.version}'s Intl;`,
    '// written by scripts/time-zones (generate.mjs says what is kept). Do not edit.',
    ...list.map(cxx),
  ].join('\n');
  const path = join(grammar, lang, 'src', 'data', 'time_zone_words.inc');
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, `${text}\n`);
  console.log(`${lang}: ${list.length} words -> ${path}`);
}

// Writes, for each language, the scale words its locales write after a
// number ("million", "Mrd.", 億) and the names of eras ("BC", "av. J.-C.",
// 紀元前, 令和), from CLDR through the ICU inside node's Intl, as lists of C++
// string literals the language's rule set compiles in: a number before a
// scale word the rules did not read with it is not the number said ("2.5 bn"
// is no 2.5), and neither a year nor a count beside an era the rules do not
// read is what was said ("300 BC" is no year 300 of ours).
//
//   node generate.mjs            every language
//   node generate.mjs fr de      only these
//
// Output: grammar-library/grammar/<lang>/src/data/scale_words.inc and
// era_words.inc, one lower-cased word or phrase a line, sorted and without
// duplicates. The words depend only on the ICU and CLDR versions of the node
// that runs the script, named in each file's header.

import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { LOCALES, chosenLanguages, cxx, grammarDir as grammar } from '../locales.mjs';

// Era names of a locale's data that are also ordinary words of the
// language, spelled alike once lower-cased ("an ad"): beside a number they
// are that word far more often than an era.
const ORDINARY = {
  en: ['ad'],
};

// Each scale of the compact formats (thousands to quadrillions), at counts
// that take every plural form the languages write ("1 million", "2
// millions"), in the long and the short style: the word is the part the
// format marks as the compact one, as written (with its dot: "Mio.").
function scaleWords(locales) {
  const out = new Set();
  for (const locale of locales) {
    for (const compactDisplay of ['long', 'short']) {
      const format = new Intl.NumberFormat(locale, { notation: 'compact', compactDisplay });
      for (let power = 3; power <= 15; ++power) {
        for (const count of [1, 2, 5]) {
          const compact = format.formatToParts(count * 10 ** power).filter((p) => p.type === 'compact');
          for (const p of compact) {
            const word = p.value.replace(/\s+/gu, ' ').trim().toLocaleLowerCase(locale);
            if (word) out.add(word);
          }
        }
      }
    }
  }
  return out;
}

// The era of a date in a calendar, in the long and short styles (the narrow
// one is a letter: "B", "H").
function eraNames(locale, calendar, date, into) {
  for (const era of ['long', 'short']) {
    const parts = new Intl.DateTimeFormat(`${locale}-u-ca-${calendar}`, { era, year: 'numeric', timeZone: 'UTC' })
      .formatToParts(date);
    for (const p of parts) if (p.type === 'era') into.add(p.value.trim().toLocaleLowerCase(locale));
  }
}

function utcYear(year) {
  const d = new Date(Date.UTC(2000, 6, 1));
  d.setUTCFullYear(year);
  return d;
}

// The two eras of the Gregorian calendar; for Japanese, also the eras of
// its own calendar that people date by today, from 1869, the first whole year of the first
// of them, on (an older era's
// years are history, not dates a request says).
function eraWords(lang, locales) {
  const out = new Set();
  for (const locale of locales) {
    for (const year of [-300, 2000]) eraNames(locale, 'gregory', utcYear(year), out);
    if (lang === 'ja') {
      for (let year = 1869; year <= new Date().getUTCFullYear(); ++year) eraNames(locale, 'japanese', utcYear(year), out);
    }
  }
  const ordinary = new Set(ORDINARY[lang] ?? []);
  // A word of Latin letters only is kept at two letters or more.
  return [...out].filter((w) => !ordinary.has(w) && !/^\p{Script=Latin}$/u.test(w));
}

function write(path, what, locales, words) {
  const v = process.versions;
  const text = [
    `// ${what} of ${locales.join(', ')}, lower case.`,
    `// Source: CLDR ${v.cldr} through ICU ${v.icu}, read with node ${process.version}'s Intl;`,
    '// written by scripts/scale-and-era-words (generate.mjs says what is kept). Do not edit.',
    ...[...words].sort().map(cxx),
  ].join('\n');
  writeFileSync(path, `${text}\n`);
}

for (const lang of chosenLanguages(process.argv)) {
  const locales = LOCALES[lang];
  const dir = join(grammar, lang, 'src', 'data');
  if (!existsSync(dir)) throw new Error(`no data folder ${dir}`);
  write(join(dir, 'scale_words.inc'), 'Scale words of the compact number formats', locales, scaleWords(locales));
  write(join(dir, 'era_words.inc'), 'Era names', locales, eraWords(lang, locales));
}

// What the generators of locale data share: the locales each language of the
// grammar library takes its words from (the variants people of the language
// write in), where the languages live, and the C++ string literal each word
// is written as.

import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const grammarDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'grammar-library', 'grammar');

export const LOCALES = {
  en: ['en-US', 'en-GB', 'en-CA', 'en-AU', 'en-NZ', 'en-IE', 'en-IN'],
  fr: ['fr-FR', 'fr-CA', 'fr-BE', 'fr-CH'],
  de: ['de-DE', 'de-AT', 'de-CH'],
  es: ['es-ES', 'es-MX', 'es-US', 'es-AR'],
  it: ['it-IT', 'it-CH'],
  pt: ['pt-PT', 'pt-BR'],
  ja: ['ja-JP'],
  ko: ['ko-KR'],
};

export function cxx(s) {
  return `"${s.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}",`;
}

// The languages named on the command line, or every one.
export function chosenLanguages(argv) {
  const chosen = argv.length > 2 ? argv.slice(2) : Object.keys(LOCALES);
  for (const lang of chosen) if (!LOCALES[lang]) throw new Error(`unknown language ${lang}`);
  return chosen;
}

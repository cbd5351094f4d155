// Collects content faults, each with the source file and the key or path inside it, so that the
// build reports every problem at once instead of stopping at the first.
export class Problems {
  constructor() { this.list = []; }
  add(file, key, message) { this.list.push({ file, key, message }); }
  get count() { return this.list.length; }
  format() { return this.list.map((p) => `${p.file}: ${p.key ? p.key + ': ' : ''}${p.message}`).join('\n'); }
}

// The placeholders ({0}, {1}, ...) a text uses, as a sorted, de-duplicated list.
export function placeholders(text) {
  const found = new Set();
  for (const m of String(text).matchAll(/\{(\d+)\}/g)) found.add(Number(m[1]));
  return [...found].sort((a, b) => a - b);
}

// Checks one localized text object: every language present, non-empty, a string, and the same
// placeholders in every language. `languages` is the list of the strings resource.
export function checkLocalized(problems, file, key, value, languages, { allowEmpty = false } = {}) {
  if (!value || typeof value !== 'object' || Array.isArray(value)) {
    problems.add(file, key, 'is not a localized text object');
    return;
  }
  for (const lang of languages) {
    if (!(lang in value)) problems.add(file, key, `has no "${lang}" text`);
    else if (typeof value[lang] !== 'string') problems.add(file, key, `"${lang}" text is not a string`);
    else if (!allowEmpty && value[lang].trim() === '') problems.add(file, key, `"${lang}" text is empty`);
  }
  for (const lang of Object.keys(value)) {
    if (lang !== 'key' && !languages.includes(lang)) problems.add(file, key, `has a text in "${lang}", which is not a listed language`);
  }
  const en = typeof value.en === 'string' ? placeholders(value.en).join(',') : '';
  for (const lang of languages) {
    if (typeof value[lang] !== 'string') continue;
    const ph = placeholders(value[lang]).join(',');
    if (ph !== en) problems.add(file, key, `"${lang}" uses placeholders {${ph}} but "en" uses {${en}}`);
  }
  for (const lang of languages) {
    const t = value[lang];
    if (typeof t === 'string' && /\{(?!\d+\})|(?<!\{\d+)\}/.test(t)) {
      problems.add(file, key, `"${lang}" has an unmatched brace`);
    }
  }
}

export const HEX_COLOR = /^[0-9A-Fa-f]{6}$/;

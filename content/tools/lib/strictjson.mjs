// Reads JSON source files strictly: a member named twice in one object is an error, because
// JSON.parse would silently keep only the last one and a translation or level would vanish.
import fs from 'node:fs';

export class SourceError extends Error {
  constructor(file, key, message) {
    super(`${file}: ${key ? key + ': ' : ''}${message}`);
    this.file = file;
    this.key = key;
  }
}

// Returns the parsed value; throws SourceError naming the file and the duplicated member's path.
export function parseStrict(text, file) {
  let value;
  try {
    value = JSON.parse(text);
  } catch (e) {
    throw new SourceError(file, '', `does not parse: ${e.message}`);
  }
  const dup = findDuplicateMember(text);
  if (dup) throw new SourceError(file, dup, 'member appears twice in one object');
  return value;
}

export function readStrict(file, displayName = file) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (e) {
    throw new SourceError(displayName, '', `cannot be read: ${e.code || e.message}`);
  }
  return parseStrict(text, displayName);
}

// Walks already valid JSON text and returns the path ("a.b[3].c") of the first member name that
// repeats within its object, or null.
function findDuplicateMember(text) {
  let i = 0;
  const ws = () => { while (i < text.length && ' \t\r\n'.includes(text[i])) i++; };
  const str = () => {
    const start = i;
    i++;
    while (text[i] !== '"') i += text[i] === '\\' ? 2 : 1;
    i++;
    return JSON.parse(text.slice(start, i));
  };
  let found = null;
  const value = (path) => {
    ws();
    const c = text[i];
    if (c === '{') {
      i++;
      const seen = new Set();
      ws();
      if (text[i] === '}') { i++; return; }
      for (;;) {
        ws();
        const name = str();
        const p = path ? `${path}.${name}` : name;
        if (seen.has(name) && !found) found = p;
        seen.add(name);
        ws(); i++; // ':'
        value(p);
        ws();
        if (text[i++] === '}') return;
      }
    } else if (c === '[') {
      i++;
      ws();
      if (text[i] === ']') { i++; return; }
      for (let n = 0; ; n++) {
        value(`${path}[${n}]`);
        ws();
        if (text[i++] === ']') return;
      }
    } else if (c === '"') {
      str();
    } else {
      while (i < text.length && !',]} \t\r\n'.includes(text[i])) i++;
    }
  };
  value('');
  return found;
}

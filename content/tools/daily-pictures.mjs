// Extracts the sprites of the daily levels from the pinned icon sets: content/daily/pictures.json
// maps each sprite name to its reference ("gi:sheep", "mdi:alpha-a", "own:candle-1"), and every
// one is written as content/daily/images/<name>.svg, white on transparent like the level pictures.
// With --check it writes nothing and reports sprites that are missing or differ.
//   node tools/daily-pictures.mjs [--check]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { IconLibrary } from './lib/icons.mjs';

const contentDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const check = process.argv.includes('--check');
const dailyDir = path.join(contentDir, 'daily');
const pictures = JSON.parse(fs.readFileSync(path.join(dailyDir, 'pictures.json'), 'utf8'));
const icons = new IconLibrary(path.join(contentDir, 'node_modules'), path.join(contentDir, 'svg'));
const problems = [];
let written = 0;
for (const [name, ref] of Object.entries(pictures)) {
  const r = icons.resolve(ref);
  if (r.error) { problems.push(`daily/pictures.json: ${name}: picture ${r.error}`); continue; }
  if (r.name !== name) { problems.push(`daily/pictures.json: ${name}: "${ref}" is the sprite "${r.name}"`); continue; }
  const file = path.join(dailyDir, 'images', `${name}.svg`);
  const current = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
  if (current === r.svg) continue;
  if (check) { problems.push(`daily/images/${name}.svg: ${current === null ? 'is missing' : 'differs from its icon'}`); continue; }
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, r.svg);
  written++;
}
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
console.log(check ? `${Object.keys(pictures).length} daily pictures up to date.` : `${written} daily pictures written.`);

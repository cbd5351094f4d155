// Builds assets/ from the content sources: the catalogue and level files, the level pictures and
// window icons (extracted from the pinned icon sets or drawn by us), skins and their background
// objects, strings, music list and credits, and the application icon at the desktop theme's sizes.
// Every fault found in the sources is reported with its file and key, and nothing is written
// unless the sources are clean.
//   node tools/build.mjs [--check] [--content DIR] [--out DIR] [--icons DIR]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildContent } from './lib/pipeline.mjs';
import { renderAppIcons, writeAppIcons } from './lib/appicons.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : def;
};
const contentDir = path.resolve(opt('--content', path.join(here, '..')));
const outDir = path.resolve(opt('--out', path.join(here, '..', '..', 'assets')));
const iconsDir = path.resolve(opt('--icons', path.join(here, '..', '..', 'packaging', 'icons')));
const checkOnly = args.includes('--check');

const result = buildContent({ contentDir, outDir, write: !checkOnly });
if (result.problems.count) {
  console.error(result.problems.format());
  console.error(`${result.problems.count} content problem(s); nothing was written.`);
  process.exit(1);
}
const s = result.summary;
console.log(`${checkOnly ? 'Checked' : 'Built'}: ${s.levels.map((n, i) => `${n} levels in episode ${i}`).join(', ')}, ` +
  `${s.themes} themes, ${s.pictures} pictures, ${s.skins} skins, ${s.backgrounds} backgrounds, ` +
  `${s.strings} strings in ${s.languages} languages, ${s.tracks} music tracks, ${s.icons} window icons.`);
if (!checkOnly) {
  console.log(`Assets written to ${path.relative(process.cwd(), outDir) || '.'}`);
  writeAppIcons(iconsDir, renderAppIcons(result.files.get('Windows/Icons/app_icon.svg')));
  console.log(`Application icons written to ${path.relative(process.cwd(), iconsDir) || '.'}`);
}
fs.writeSync(1, '');

// Development aid: draws icon references, or the levels of the episode sources, on one contact
// sheet (an SVG, turned into PNG when rsvg-convert is installed) to look at how pictures read.
//   node tools/preview.mjs out.png gi:acorn mdi:moon-new ...     (one row per 7 icons)
//   node tools/preview.mjs out.png --levels easy 0 20            (levels 0..19 of levels/easy.json)
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { IconLibrary } from './lib/icons.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const lib = new IconLibrary(path.join(root, 'node_modules'), path.join(root, 'svg'));
const [out, ...args] = process.argv.slice(2);

let rows = [];
if (args[0] === '--levels') {
  const ep = JSON.parse(fs.readFileSync(path.join(root, 'levels', `${args[1]}.json`), 'utf8'));
  const from = Number(args[2] || 0), to = Number(args[3] || ep.levels.length);
  rows = ep.levels.slice(from, to).map((l) => ({
    label: `${l.id}: ${l.title.en}`,
    items: l.ims.map((im) => (typeof im === 'string' ? { p: im } : im)),
  }));
} else {
  for (let i = 0; i < args.length; i += 7) {
    rows.push({ label: '', items: args.slice(i, i + 7).map((p) => ({ p, label: p })) });
  }
}

const cell = 120, pad = 14, labelH = 26;
const width = 7 * cell + 2 * pad;
let y = pad, parts = [];
for (const row of rows) {
  if (row.label) { parts.push(text(pad, y + 18, row.label, 18)); y += labelH; }
  row.items.forEach((it, i) => {
    const x = pad + i * cell;
    const s = it.s ?? 1;
    const size = (cell - 30) * Math.min(s, 1.3);
    const cx = x + cell / 2, cy = y + (cell - 20) / 2;
    if (it.c) {
      parts.push(`<circle cx="${cx}" cy="${cy}" r="${size / 2.2}" fill="#${it.c}"/>`);
    } else {
      const r = lib.resolve(it.p);
      if (r.error) { parts.push(text(x + 4, cy, 'MISSING ' + it.p, 11, '#f66')); return; }
      const inner = r.svg.replace(/^<svg[^>]*?viewBox="([^"]+)"[^>]*>/, (m, vb) =>
        `<svg x="${cx - size / 2}" y="${cy - size / 2}" width="${size}" height="${size}" viewBox="${vb}" ` +
        `${it.f === 'h' ? `transform="translate(${2 * cx} 0) scale(-1 1)"` : ''}>`);
      parts.push(`<g fill="#f4efe6">${inner.replace(/fill="#ffffff"/g, 'fill="#f4efe6"')}</g>`);
    }
    if (it.label) parts.push(text(x + 2, y + cell - 4, it.label.replace(/^[a-z]+:/, ''), 11));
  });
  y += cell + 6;
}
const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${y + pad}">` +
  `<rect width="100%" height="100%" fill="#2d3142"/>${parts.join('')}</svg>`;
const svgOut = out.replace(/\.png$/, '') + '.svg';
fs.writeFileSync(svgOut, svg);
if (out.endsWith('.png')) execFileSync('rsvg-convert', ['-o', out, svgOut]);
console.log(out);

function text(x, y, s, size, color = '#e0e0e0') {
  const esc = String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;');
  return `<text x="${x}" y="${y}" font-family="Noto Sans" font-size="${size}" fill="${color}">${esc}</text>`;
}

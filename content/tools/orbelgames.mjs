// Builds the maker's games catalogue for the content site from orbelgames/games.json: the
// catalogue with addresses relative to its own folder, the list pictures, icons and promotional
// pictures of every game (drawn from the icon sets in the skins' colours, rendered to PNG with
// rsvg-convert), and a small static page per game and language (its store page on the local
// deployment), the maker's home page and the privacy page. Output: site/orbelgames/ (the games
// part of the content site that quorvel-publish publishes), deterministic. Picture addresses are
// file names of pictures/, and links are paths below the catalogue's folder; the publishing tool
// turns both into full addresses.
//
//   node tools/orbelgames.mjs           # check and write
//   node tools/orbelgames.mjs --check   # check only
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { IconLibrary } from './lib/icons.mjs';
import { readStrict } from './lib/strictjson.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const contentDir = path.resolve(here, '..');
const sourceFile = path.join(contentDir, 'orbelgames', 'games.json');
const outDir = path.join(contentDir, 'site', 'orbelgames');
export const LANGUAGES = ['en', 'ru', 'de', 'fr', 'es', 'pt', 'hi'];
export const SIZES = { image: [940, 420], icon: [256, 256], promo: [900, 450] };

function escapeXml(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// The inner body and view box of a resolved icon SVG.
function iconParts(svg) {
  const viewBox = /viewBox="([^"]+)"/.exec(svg)[1];
  const body = svg.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
  return { viewBox: viewBox.split(/\s+/).map(Number), body };
}

// An icon placed in a square of `side` at (x, y), filled with `color`.
function placeIcon(icon, x, y, side, color) {
  const [vx, vy, vw, vh] = icon.viewBox;
  const scale = side / Math.max(vw, vh);
  const dx = x + (side - vw * scale) / 2 - vx * scale;
  const dy = y + (side - vh * scale) / 2 - vy * scale;
  const body = icon.body.replace(/#ffffff/gi, `#${color}`);
  return `<g transform="translate(${dx.toFixed(2)} ${dy.toFixed(2)}) scale(${scale.toFixed(5)})" fill="#${color}">${body}</g>`;
}

function pictureSvg(kind, icons, skin) {
  const [w, h] = SIZES[kind];
  const radius = kind === 'icon' ? 56 : 40;
  const back = `<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">` +
    `<stop offset="0" stop-color="#${skin.backgroundColor}"/><stop offset="1" stop-color="#${skin.images3DColor}"/>` +
    `</linearGradient></defs><rect width="${w}" height="${h}" rx="${radius}" fill="url(#g)"/>`;
  const ring = (cx, cy, r) => `<circle cx="${cx}" cy="${cy}" r="${r}" fill="none" stroke="#${skin.selectionColor}" stroke-width="${Math.max(4, r / 12).toFixed(1)}" opacity="0.55"/>`;
  let art = '';
  if (kind === 'icon') {
    art = ring(w / 2, h / 2, 104) + placeIcon(icons[0], 58, 58, 140, skin.imagesColor);
  } else if (kind === 'image') {
    const side = 210;
    const gap = (w - 3 * side) / 4;
    icons.slice(0, 3).forEach((icon, i) => {
      const x = gap + i * (side + gap);
      art += ring(x + side / 2, h / 2, side / 2 + 28) + placeIcon(icon, x, (h - side) / 2, side, skin.imagesColor);
    });
  } else {
    art = ring(w / 2, h / 2, 190) + placeIcon(icons[0], w / 2 - 130, h / 2 - 130, 260, skin.imagesColor);
    if (icons[1]) art += placeIcon(icons[1], 70, h - 200, 130, skin.selectionColor);
    if (icons[2]) art += placeIcon(icons[2], w - 200, 70, 130, skin.selectionColor);
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${back}${art}</svg>\n`;
}

function page({ title, description, picture, lang, others }) {
  const links = others.map((l) => `<a href="${l}.html" lang="${l}">${l}</a>`).join(' · ');
  return `<!doctype html>\n<html lang="${lang}"><head><meta charset="utf-8">` +
    `<meta name="viewport" content="width=device-width, initial-scale=1"><title>${escapeXml(title)}</title>` +
    `<style>body{font-family:sans-serif;max-width:960px;margin:2em auto;padding:0 1em;background:#f6f1e7;color:#1f3140}` +
    `img{max-width:100%;border-radius:16px}nav{margin-top:2em;font-size:.9em}</style></head>\n<body>` +
    `<h1>${escapeXml(title).replace(/\n/g, ' ')}</h1>` +
    (picture ? `<img src="${picture}" alt="">` : '') +
    `<p>${escapeXml(description)}</p><nav>${links}</nav></body></html>\n`;
}

function checkLocalized(problems, key, value) {
  if (!value || typeof value !== 'object') return problems.push(`orbelgames/games.json: ${key}: not a text per language`);
  for (const lang of LANGUAGES) {
    if (typeof value[lang] !== 'string' || !value[lang].trim()) problems.push(`orbelgames/games.json: ${key}.${lang}: missing`);
  }
}

// Checks the source; returns { problems, source }.
export function checkSource(source, skins, library) {
  const problems = [];
  const ids = new Set();
  if (!Number.isInteger(source.revision) || source.revision < 1) problems.push('orbelgames/games.json: revision: not a positive integer');
  if (!Array.isArray(source.games) || source.games.length < 2) problems.push('orbelgames/games.json: games: fewer than two games');
  (source.games || []).forEach((game, i) => {
    const key = `games[${i}]`;
    if (typeof game.id !== 'string' || !/^[a-z0-9]+$/.test(game.id)) problems.push(`orbelgames/games.json: ${key}.id: not a lower-case id`);
    else if (ids.has(game.id)) problems.push(`orbelgames/games.json: ${key}.id: "${game.id}" twice`);
    ids.add(game.id);
    if (!skins.has(game.skin)) problems.push(`orbelgames/games.json: ${key}.skin: "${game.skin}" is not a skin`);
    if (!Array.isArray(game.icons) || game.icons.length < 1) problems.push(`orbelgames/games.json: ${key}.icons: none`);
    for (const ref of game.icons || []) {
      const r = library.resolve(ref);
      if (r.error) problems.push(`orbelgames/games.json: ${key}.icons: ${r.error}`);
    }
    checkLocalized(problems, `${key}.title`, game.title);
    checkLocalized(problems, `${key}.description`, game.description);
  });
  for (const [i, game] of (source.games || []).entries()) {
    if (game.crossPromo !== undefined && !ids.has(game.crossPromo)) problems.push(`orbelgames/games.json: games[${i}].crossPromo: "${game.crossPromo}" is not a game`);
    if (game.crossPromo === game.id) problems.push(`orbelgames/games.json: games[${i}].crossPromo: promotes itself`);
  }
  if (!source.home) problems.push('orbelgames/games.json: home: missing');
  else {
    checkLocalized(problems, 'home.title', source.home.title);
    checkLocalized(problems, 'home.description', source.home.description);
  }
  for (const [name, p] of Object.entries(source.pages || {})) {
    checkLocalized(problems, `pages.${name}.title`, p.title);
    checkLocalized(problems, `pages.${name}.description`, p.description);
  }
  return problems;
}

function perLanguage(make) {
  return Object.fromEntries(LANGUAGES.map((l) => [l, make(l)]));
}

// The files of the site folder: relative path → Buffer or string.
export function buildSite({ write = true } = {}) {
  const source = readStrict(sourceFile, 'orbelgames/games.json');
  const skinsData = readStrict(path.join(contentDir, 'skins.json'), 'skins.json');
  const skins = new Map([...skinsData.specialSkins, ...skinsData.skins].map((s) => [s.name, s]));
  const library = new IconLibrary(path.join(contentDir, 'node_modules'), path.join(contentDir, 'svg'));
  const problems = checkSource(source, skins, library);
  if (problems.length) return { problems };
  const files = new Map();
  const catalogue = { revision: source.revision, games: [] };
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelgames-'));
  try {
    for (const game of source.games) {
      const icons = game.icons.map((ref) => iconParts(library.resolve(ref).svg));
      const entry = { id: game.id };
      for (const kind of ['image', 'icon', 'promo']) {
        const [w, h] = SIZES[kind];
        const file = `${game.id}-${kind}.png`;
        const name = `pictures/${file}`;
        const svgFile = path.join(work, `${game.id}-${kind}.svg`);
        fs.writeFileSync(svgFile, pictureSvg(kind, icons, skins.get(game.skin)));
        files.set(name, execFileSync('rsvg-convert', ['-w', String(w), '-h', String(h), svgFile]));
        entry[kind] = { url: perLanguage(() => file), width: w, height: h };
      }
      entry.title = game.title;
      entry.description = game.description;
      entry.link = perLanguage((l) => `pages/${game.id}/${l}.html`);
      entry.crossPromo = game.crossPromo ?? '';
      catalogue.games.push(entry);
      for (const lang of LANGUAGES) {
        const html = page({ title: game.title[lang], description: game.description[lang],
          picture: `../../pictures/${game.id}-promo.png`, lang, others: LANGUAGES });
        files.set(`pages/${game.id}/${lang}.html`, html);
        if (lang === 'en') files.set(`pages/${game.id}/index.html`, html);
      }
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  for (const [name, p] of Object.entries(source.pages || {})) {
    for (const lang of LANGUAGES) {
      const html = page({ title: p.title[lang], description: p.description[lang], lang, others: LANGUAGES });
      files.set(`pages/${name}/${lang}.html`, html);
      if (lang === 'en') files.set(`pages/${name}/index.html`, html);
    }
  }
  // The maker's home page: every game with its list picture and a link to its page.
  for (const lang of LANGUAGES) {
    const list = source.games.map((g) => `<li><a href="../${g.id}/${lang}.html"><img src="../../pictures/${g.id}-image.png" alt=""><br>` +
      `${escapeXml(g.title[lang]).replace(/\n/g, ' ')}</a></li>`).join('');
    const html = page({ title: source.home.title[lang], description: source.home.description[lang], lang, others: LANGUAGES })
      .replace('</p>', `</p><ul style="list-style:none;padding:0">${list}</ul>`);
    files.set(`pages/home/${lang}.html`, html);
    if (lang === 'en') files.set('pages/home/index.html', html);
  }
  files.set('orbelgamesandroid.json', JSON.stringify(catalogue, null, 1) + '\n');
  if (write) {
    fs.rmSync(outDir, { recursive: true, force: true });
    for (const [name, data] of [...files.entries()].sort(([a], [b]) => a.localeCompare(b))) {
      fs.mkdirSync(path.dirname(path.join(outDir, name)), { recursive: true });
      fs.writeFileSync(path.join(outDir, name), data);
    }
  }
  return { problems: [], files };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const check = process.argv.includes('--check');
  const { problems, files } = buildSite({ write: !check });
  if (problems.length) {
    for (const p of problems) console.error(p);
    process.exit(1);
  }
  console.log(`${check ? 'checked' : 'wrote'} ${files.size} files of the games catalogue`);
}

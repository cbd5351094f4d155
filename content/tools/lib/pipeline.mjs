// The content build as a function: read and check every source, then (when clean and asked to)
// write the assets. Kept apart from the command line so that the tests can run it on fixtures.
import fs from 'node:fs';
import path from 'node:path';
import { readStrict, SourceError } from './strictjson.mjs';
import { IconLibrary } from './icons.mjs';
import { Problems, checkLocalized, HEX_COLOR } from './check.mjs';
import { buildBackground, STYLES, hexToRgb } from './scenery.mjs';
import {
  REQUIRED_KEYS, REQUIRED_GDPR_KEYS, PLURAL_STEMS, WINDOW_ICONS, SOUND_EFFECTS, SKIN_COLORS,
} from './keys.mjs';
import { placeholders } from './check.mjs';

// Folders and files of assets/ that the build owns and rewrites; Sound/ and Music/ belong to
// the sound script and are only read here.
const OWNED = ['Levels', 'Backgrounds', path.join('Windows', 'Icons'), 'skins.json', 'strings.json',
  'strings-gdpr.json', 'about.json', 'music.json'];

// Tilt range (degrees) written for a sprite picture that gives none.
const DEFAULT_TILT = { minA: -12, maxA: 12 };

export function buildContent({ contentDir, outDir, write = true, nodeModules }) {
  const problems = new Problems();
  const files = new Map(); // asset path -> text
  const src = (rel) => {
    try {
      return readStrict(path.join(contentDir, rel), rel);
    } catch (e) {
      if (e instanceof SourceError) { problems.add(e.file, e.key, e.message.slice(e.file.length + 2)); return null; }
      throw e;
    }
  };
  const icons = new IconLibrary(nodeModules ?? path.join(contentDir, 'node_modules'), path.join(contentDir, 'svg'));
  const summary = { levels: [], themes: 0, pictures: 0, skins: 0, backgrounds: 0, strings: 0, languages: 0, tracks: 0, icons: 0 };

  // Strings first: their language list is the one every other localized text must cover.
  const strings = src('strings/strings.json');
  const gdpr = src('strings/strings-gdpr.json');
  let languages = ['en'];
  if (strings) {
    if (!Array.isArray(strings.languages) || strings.languages.length === 0 ||
        strings.languages.some((l) => typeof l !== 'string' || !/^[a-z]{2}$/.test(l))) {
      problems.add('strings/strings.json', 'languages', 'must be a list of two-letter lower-case language codes');
    } else {
      languages = strings.languages;
      if (languages[0] !== 'en') problems.add('strings/strings.json', 'languages', 'English ("en") must come first');
      if (new Set(languages).size !== languages.length) problems.add('strings/strings.json', 'languages', 'a language is listed twice');
    }
  }
  const loc = (file, key, value, opts) => checkLocalized(problems, file, key, value, languages, opts);
  const expand = (value) => {
    // A text that is the same in every language (a name) may be written once as "all".
    if (value && typeof value === 'object' && 'all' in value && Object.keys(value).length === 1) {
      return Object.fromEntries(languages.map((l) => [l, value.all]));
    }
    return value;
  };
  const ordered = (value, key) => {
    const out = key ? { key } : {};
    for (const l of languages) if (value && l in value) out[l] = value[l];
    return out;
  };

  const allKeys = new Map();
  const stringOut = (doc, file, required) => {
    if (!doc) return [];
    if (!doc.strings || typeof doc.strings !== 'object' || Array.isArray(doc.strings)) {
      problems.add(file, 'strings', 'must be an object from key to localized text');
      return [];
    }
    const out = [];
    for (const [key, value] of Object.entries(doc.strings)) {
      if (!/^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)*$/.test(key) || (!key.includes('_') && key !== 'LanguageName')) {
        problems.add(file, key, 'key is not of the form Owner_Purpose');
      }
      if (allKeys.has(key)) problems.add(file, key, `key is also defined in ${allKeys.get(key)}`);
      allKeys.set(key, file);
      loc(file, key, value);
      const want = required.get(key);
      if (want && value && typeof value.en === 'string') {
        const got = placeholders(value.en);
        if (got.join(',') !== want.join(',')) {
          problems.add(file, key, `must use the placeholders {${want.join('}, {')}}${want.length ? '' : ' (none)'}, uses {${got.join('}, {')}}`);
        }
      }
      out.push(ordered(value, key));
    }
    for (const key of required.keys()) {
      if (!(key in doc.strings)) problems.add(file, key, 'required key is missing');
    }
    return out;
  };
  const stringsList = stringOut(strings, 'strings/strings.json', REQUIRED_KEYS);
  const gdprList = stringOut(gdpr, 'strings/strings-gdpr.json', REQUIRED_GDPR_KEYS);
  if (strings?.strings?.LanguageName) {
    const names = Object.values(strings.strings.LanguageName);
    if (new Set(names).size !== names.length) problems.add('strings/strings.json', 'LanguageName', 'two languages have the same name');
  }
  for (const stem of PLURAL_STEMS) {
    const forms = ['One', 'Two', 'Five'].map((f) => strings?.strings?.[`${stem}_${f}`]);
    if (forms.every(Boolean) && forms[0].en === forms[1].en && forms[0].en === forms[2].en) {
      problems.add('strings/strings.json', `${stem}_One`, 'the three counted forms are all the same in English');
    }
  }
  files.set('strings.json', json({ languages, strings: stringsList }));
  files.set('strings-gdpr.json', json({ strings: gdprList }));
  summary.strings = stringsList.length + gdprList.length;
  summary.languages = languages.length;

  // Pictures are extracted once per sprite name, whoever uses them.
  const sprites = new Map(); // sprite name -> svg
  const picture = (file, key, ref) => {
    const r = icons.resolve(ref);
    if (r.error) { problems.add(file, key, `picture ${r.error}`); return null; }
    sprites.set(r.name, r.svg);
    return r.name;
  };

  // Catalogue.
  const catalogue = src('levels/catalogue.json');
  const themesSrc = src('levels/themes.json');
  const themeIds = new Set();
  const ths = [];
  if (themesSrc) {
    if (!Array.isArray(themesSrc.themes)) problems.add('levels/themes.json', 'themes', 'must be a list');
    else themesSrc.themes.forEach((t, i) => {
      const key = `themes[${i}]${t && t.id ? ` (${t.id})` : ''}`;
      if (!t || typeof t.id !== 'string' || !t.id) { problems.add('levels/themes.json', key, 'has no id'); return; }
      if (themeIds.has(t.id)) problems.add('levels/themes.json', key, 'theme id is used twice');
      themeIds.add(t.id);
      if (typeof t.c !== 'string' || !HEX_COLOR.test(t.c)) problems.add('levels/themes.json', `${key}.c`, 'must be a colour of six hexadecimal digits');
      loc('levels/themes.json', `${key}.t`, t.t);
      ths.push({ id: t.id, t: ordered(t.t), c: String(t.c).toUpperCase() });
    });
  }
  summary.themes = ths.length;
  const levelIds = new Map();
  const pictureSets = new Map();
  const levelSprites = [];
  const usedThemes = new Set();
  const eps = [];
  const episodeFiles = Array.isArray(catalogue?.episodes) ? catalogue.episodes : [];
  if (catalogue && episodeFiles.length < 2) problems.add('levels/catalogue.json', 'episodes', 'must list the easy and the hard episode');
  for (const epFile of episodeFiles) {
    const file = `levels/${epFile}`;
    const ep = src(file);
    if (!ep) { summary.levels.push(0); continue; }
    for (const m of ['id', 'path']) if (typeof ep[m] !== 'string' || !ep[m]) problems.add(file, m, 'is missing');
    if (ep.path && !/^Levels\/[A-Za-z0-9]+$/.test(ep.path)) problems.add(file, 'path', 'must be a folder under "Levels/"');
    loc(file, 'title', ep.title);
    if (!Array.isArray(ep.levels) || ep.levels.length === 0) { problems.add(file, 'levels', 'must be a non-empty list'); summary.levels.push(0); continue; }
    const lvs = [];
    ep.levels.forEach((lv, i) => {
      const key = `levels[${i}]${lv && lv.id ? ` (id ${lv.id})` : ''}`;
      if (!lv || typeof lv.id !== 'string' || !/^[A-Za-z0-9_-]+$/.test(lv.id)) { problems.add(file, key, 'has no valid id'); return; }
      if (levelIds.has(lv.id)) problems.add(file, key, `level id is also used in ${levelIds.get(lv.id)}`);
      levelIds.set(lv.id, file);
      if (lv.theme !== undefined) {
        if (!themeIds.has(lv.theme)) problems.add(file, `${key}.theme`, `no theme has the id "${lv.theme}"`);
        usedThemes.add(lv.theme);
      }
      loc(file, `${key}.title`, lv.title);
      const ims = levelPictures(problems, file, key, lv.ims, picture);
      if (ims) {
        const sig = ims.map((im) => im.p ?? `#${im.c}`).sort().join(' ');
        if (pictureSets.has(sig)) problems.add(file, key, `has the same pictures as ${pictureSets.get(sig)}`);
        pictureSets.set(sig, `${file} ${key}`);
        levelSprites.push({ where: `${file} ${key}`, file, key, sprites: new Set(ims.filter((im) => im.p).map((im) => im.p)) });
        if (ep.path) files.set(`${ep.path}/${lv.id}.json`, json({ ims }));
      }
      const entry = { id: lv.id };
      if (lv.theme !== undefined) entry.th = lv.theme;
      entry.p = lv.id;
      entry.t = ordered(lv.title);
      lvs.push(entry);
    });
    if (eps.length === 0 && (ep.levels[0]?.id !== '1' || ep.levels[1]?.id !== '2')) {
      problems.add(file, 'levels', 'the first two levels of the easy episode must have the ids "1" and "2"');
    }
    eps.push({ id: ep.id, p: ep.path, t: ordered(ep.title), lvs });
    summary.levels.push(lvs.length);
  }
  checkRepetition(problems, levelSprites);
  for (const id of themeIds) if (!usedThemes.has(id)) problems.add('levels/themes.json', id, 'no level belongs to this theme');
  files.set('Levels/levels.json', json({ eps, ths }));

  // Window icons: dialog kinds, the large Blitz icons, the lobby logo and the application icon.
  const iconSrc = src('icons.json');
  if (iconSrc) {
    for (const name of WINDOW_ICONS) if (!(name in iconSrc)) problems.add('icons.json', name, 'icon is missing');
    for (const [name, ref] of Object.entries(iconSrc)) {
      const r = icons.resolve(ref);
      if (r.error) { problems.add('icons.json', name, `picture ${r.error}`); continue; }
      files.set(`Windows/Icons/${name}.svg`, r.svg);
      summary.icons++;
    }
  }

  // Skins and their background objects.
  const skinsSrc = src('skins.json');
  const bgSrc = src('backgrounds.json');
  if (skinsSrc) {
    const out = { specialSkins: [], skins: [] };
    const bgUsers = new Map();
    for (const group of ['specialSkins', 'skins']) {
      const list = skinsSrc[group];
      if (!Array.isArray(list)) { problems.add('skins.json', group, 'must be a list'); continue; }
      list.forEach((skin, i) => {
        const key = `${group}[${i}]${skin?.name ? ` (${skin.name})` : ''}`;
        const o = {};
        if (group === 'skins') {
          if (typeof skin.background !== 'string' || !skin.background) problems.add('skins.json', `${key}.background`, 'a level skin must name its background');
          else if (!bgSrc || !(skin.background in bgSrc)) problems.add('skins.json', `${key}.background`, `no background "${skin.background}" is defined in backgrounds.json`);
          else if (bgUsers.has(skin.background)) problems.add('skins.json', `${key}.background`, `background "${skin.background}" is already used by ${bgUsers.get(skin.background).name}`);
          else bgUsers.set(skin.background, skin);
          o.background = skin.background;
        }
        for (const c of SKIN_COLORS) {
          if (typeof skin[c] !== 'string' || !HEX_COLOR.test(skin[c])) problems.add('skins.json', `${key}.${c}`, 'must be a colour of six hexadecimal digits');
          else o[c] = skin[c].toUpperCase();
        }
        for (const m of Object.keys(skin)) {
          if (m !== 'name' && m !== 'background' && !SKIN_COLORS.includes(m)) problems.add('skins.json', `${key}.${m}`, 'is not a skin member');
        }
        if (SKIN_COLORS.every((c) => o[c])) checkContrast(problems, key, o, group === 'skins');
        out[group].push(o);
      });
    }
    if (out.specialSkins.length < 5) problems.add('skins.json', 'specialSkins', 'needs the five special skins');
    if (out.skins.length < 1) problems.add('skins.json', 'skins', 'needs at least one level skin');
    files.set('skins.json', json(out));
    summary.skins = out.specialSkins.length + out.skins.length;
    if (bgSrc) {
      for (const [name, def] of Object.entries(bgSrc)) {
        if (!/^[a-z0-9-]+$/.test(name)) problems.add('backgrounds.json', name, 'name must be lower-case letters, digits and dashes');
        if (!STYLES.includes(def.style)) { problems.add('backgrounds.json', `${name}.style`, `must be one of ${STYLES.join(', ')}`); continue; }
        if (!Number.isInteger(def.seed)) problems.add('backgrounds.json', `${name}.seed`, 'must be an integer');
        if (def.layers !== undefined && !(Number.isInteger(def.layers) && def.layers >= 3 && def.layers <= 6)) problems.add('backgrounds.json', `${name}.layers`, 'must be 3 to 6');
        const skin = bgUsers.get(name);
        if (!skin) { problems.add('backgrounds.json', name, 'no level skin uses this background'); continue; }
        if (SKIN_COLORS.some((c) => !HEX_COLOR.test(skin[c] ?? ''))) continue;
        files.set(`Backgrounds/${name}.json`, json(buildBackground(def, skin)));
        summary.backgrounds++;
      }
    }
  }

  // Music list: every track needs its file, which the sound script makes.
  const music = src('music.json');
  if (music) {
    if (!Array.isArray(music.music) || music.music.length === 0) problems.add('music.json', 'music', 'must be a non-empty list');
    else {
      const list = music.music.map((t, i) => {
        const key = `music[${i}]${t?.name ? ` (${t.name})` : ''}`;
        if (typeof t.name !== 'string' || !/^[a-z0-9_]+$/.test(t.name)) problems.add('music.json', `${key}.name`, 'must be a lower-case file name');
        else if (!fs.existsSync(path.join(outDir, 'Music', `${t.name}.ogg`))) problems.add('music.json', key, `Music/${t.name}.ogg does not exist (run scripts/make-sounds.sh)`);
        loc('music.json', `${key}.title`, t.title);
        return { name: t.name, title: ordered(t.title) };
      });
      files.set('music.json', json({ music: list }));
      summary.tracks = list.length;
    }
  }
  for (const fx of SOUND_EFFECTS) {
    if (!fs.existsSync(path.join(outDir, 'Sound', `${fx}.ogg`))) problems.add('music.json', `Sound/${fx}`, 'sound effect file does not exist (run scripts/make-sounds.sh)');
  }

  // Credits.
  const about = src('about.json');
  if (about) {
    if (!Array.isArray(about.strings)) problems.add('about.json', 'strings', 'must be a list');
    else {
      const list = about.strings.map((line, i) => {
        const value = expand(line.value);
        loc('about.json', `strings[${i}].value`, value);
        if (!['role', 'name', 'copy'].includes(line.type)) problems.add('about.json', `strings[${i}].type`, 'must be "role", "name" or "copy"');
        return { type: line.type, value: ordered(value) };
      });
      files.set('about.json', json({ strings: list }));
    }
  }

  for (const [name, svg] of sprites) files.set(`Levels/Images/${name}.svg`, svg);
  summary.pictures = sprites.size;

  if (write && problems.count === 0) writeAssets(outDir, files);
  return { problems, summary, files };
}

// A picture seen in many levels stops telling them apart, and two levels that share most of their
// pictures are one idea told twice.
export const MAX_LEVELS_PER_PICTURE = 3;
export const MAX_SHARED_PICTURES = 3;
function checkRepetition(problems, levels) {
  const uses = new Map();
  for (const lv of levels) {
    for (const sprite of lv.sprites) {
      const list = uses.get(sprite) ?? [];
      list.push(lv);
      uses.set(sprite, list);
      if (list.length === MAX_LEVELS_PER_PICTURE + 1) {
        problems.add(lv.file, lv.key, `picture "${sprite}" is in ${list.length} levels (${list.map((l) => l.where).join(', ')}); at most ${MAX_LEVELS_PER_PICTURE}`);
      }
    }
  }
  for (let i = 0; i < levels.length; i++) {
    for (let j = i + 1; j < levels.length; j++) {
      const shared = [...levels[j].sprites].filter((s) => levels[i].sprites.has(s));
      if (shared.length > MAX_SHARED_PICTURES) {
        problems.add(levels[j].file, levels[j].key, `shares ${shared.length} pictures with ${levels[i].where} (${shared.join(', ')}); at most ${MAX_SHARED_PICTURES}`);
      }
    }
  }
}

// Checks and converts the picture list of one level. Returns the level file's "ims" or null.
function levelPictures(problems, file, key, list, picture) {
  if (!Array.isArray(list)) { problems.add(file, `${key}.ims`, 'must be a list of pictures'); return null; }
  if (list.length < 5 || list.length > 7) problems.add(file, `${key}.ims`, `has ${list.length} pictures; a level has 5, 6 or 7`);
  const seen = new Set();
  const out = [];
  list.forEach((raw, j) => {
    const pkey = `${key}.ims[${j}]`;
    const im = typeof raw === 'string' ? { p: raw } : raw;
    if (!im || typeof im !== 'object') { problems.add(file, pkey, 'is not a picture'); return; }
    const o = {};
    const colour = im.c !== undefined && im.p === undefined;
    if (colour) o.k = 'c';
    if (im.p !== undefined) {
      const name = picture(file, pkey, im.p);
      if (name) o.p = name;
    } else if (!colour) {
      problems.add(file, pkey, 'names neither a picture ("p") nor a colour ("c")');
    }
    if (im.f !== undefined) {
      if (im.f !== 'h' && im.f !== 'v') problems.add(file, `${pkey}.f`, 'must be "h" or "v"');
      o.f = im.f;
    }
    for (const m of ['s', 'fs']) {
      if (im[m] === undefined) continue;
      if (typeof im[m] !== 'number' || !(im[m] >= 0.3 && im[m] <= 1.6)) problems.add(file, `${pkey}.${m}`, 'must be a number from 0.3 to 1.6');
      o[m] = im[m];
    }
    for (const m of ['minA', 'maxA']) {
      if (im[m] === undefined) continue;
      if (typeof im[m] !== 'number' || Math.abs(im[m]) > 180) problems.add(file, `${pkey}.${m}`, 'must be an angle from -180 to 180');
      o[m] = im[m];
    }
    if ((im.minA === undefined) !== (im.maxA === undefined)) problems.add(file, pkey, '"minA" and "maxA" go together');
    // The game tilts a picture without a range by a fixed -45 degrees, which turns faces, figures,
    // letters and scenes on their side; a small wobble that settles upright reads better.
    if (im.minA === undefined && im.maxA === undefined && !colour) Object.assign(o, DEFAULT_TILT);
    if (im.minA > im.maxA) problems.add(file, pkey, '"minA" is above "maxA"');
    if (im.c !== undefined) {
      if (typeof im.c !== 'string' || !HEX_COLOR.test(im.c)) problems.add(file, `${pkey}.c`, 'must be a colour of six hexadecimal digits');
      else o.c = im.c.toUpperCase();
    }
    for (const m of Object.keys(im)) {
      if (!['p', 'f', 's', 'fs', 'minA', 'maxA', 'c'].includes(m)) problems.add(file, `${pkey}.${m}`, 'is not a picture member');
    }
    const ident = `${o.p ?? ''}#${o.c ?? ''}#${o.f ?? ''}`;
    if (seen.has(ident)) problems.add(file, pkey, 'repeats an earlier picture of the level');
    seen.add(ident);
    out.push(o);
  });
  return out;
}

// Contrast between the roles that must stay legible: pictures and selection on the background,
// window text on window background (WCAG contrast ratio).
function checkContrast(problems, key, s, isLevelSkin) {
  const pairs = [
    ['imagesColor', 'backgroundColor', 3],
    ['windowsTextColor', 'windowsBackgroundColor', 4.5],
    ['windowsButtonsColor', 'windowsButtonsFillColor', 3],
    ['listImagesColor', 'listItemsColor', 2.5],
  ];
  if (isLevelSkin) pairs.push(['selectionColor', 'backgroundColor', 2]);
  for (const [a, b, min] of pairs) {
    const r = contrast(s[a], s[b]);
    if (r < min) problems.add('skins.json', `${key}.${a}`, `contrast with ${b} is ${r.toFixed(2)}, needs ${min}`);
  }
}

export function contrast(a, b) {
  const lum = (hex) => {
    const [r, g, b2] = hexToRgb(hex).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b2;
  };
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

function json(value) {
  return JSON.stringify(value, null, 1) + '\n';
}

function writeAssets(outDir, files) {
  for (const owned of OWNED) fs.rmSync(path.join(outDir, owned), { recursive: true, force: true });
  for (const [rel, text] of [...files].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
    const file = path.join(outDir, rel);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, text);
  }
}

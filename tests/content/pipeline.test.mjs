// Tests of the content pipeline: the committed assets are exactly what the sources build, the
// built catalogue obeys the game's rules, and faults in the sources are reported with file and key.
// Run: node --test tests/content   (needs content/node_modules: scripts/build-content.sh installs it)
import { test, describe, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const content = path.join(root, 'content');
const assets = path.join(root, 'assets');
const nodeModules = path.join(content, 'node_modules');
if (!fs.existsSync(path.join(nodeModules, '@iconify-json', 'mdi'))) {
  throw new Error('content/node_modules is missing: run scripts/build-content.sh (npm ci) first');
}
const { buildContent } = await import(path.join(content, 'tools/lib/pipeline.mjs'));
const { IconLibrary } = await import(path.join(content, 'tools/lib/icons.mjs'));
const { parseStrict } = await import(path.join(content, 'tools/lib/strictjson.mjs'));
const { buildBackground } = await import(path.join(content, 'tools/lib/scenery.mjs'));
const { renderAppIcons, APP_ICON_SIZES } = await import(path.join(content, 'tools/lib/appicons.mjs'));

const LANGS = ['en', 'ru', 'de', 'fr', 'es', 'pt', 'hi'];
const readJson = (rel) => JSON.parse(fs.readFileSync(path.join(assets, rel), 'utf8'));

// Every scratch folder of these tests goes when the file's tests end: a build output holds about
// 16 MB, and a run makes dozens of them.
const scratchDirs = [];
function scratchDir(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  scratchDirs.push(dir);
  return dir;
}
after(() => {
  for (const dir of scratchDirs) fs.rmSync(dir, { recursive: true, force: true });
});

// An output folder that already holds the committed sounds, which the build checks but never makes.
function outWithSounds() {
  const out = scratchDir('qv-assets-');
  for (const dir of ['Sound', 'Music']) fs.cpSync(path.join(assets, dir), path.join(out, dir), { recursive: true });
  return out;
}

function listFiles(dir, base = dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? listFiles(p, base) : [path.relative(base, p)];
  });
}

describe('committed assets', () => {
  test('are exactly what the sources build, and building is repeatable', () => {
    const a = outWithSounds(), b = outWithSounds();
    for (const out of [a, b]) {
      const r = buildContent({ contentDir: content, outDir: out, nodeModules });
      assert.equal(r.problems.count, 0, r.problems.format());
    }
    const built = listFiles(a).sort();
    assert.deepEqual(listFiles(b).sort(), built);
    assert.deepEqual(listFiles(assets).sort(), built, 'assets/ differs from a fresh build: run scripts/build-content.sh');
    for (const rel of built) {
      const mine = fs.readFileSync(path.join(a, rel));
      assert.ok(mine.equals(fs.readFileSync(path.join(b, rel))), `${rel} differs between two builds`);
      assert.ok(mine.equals(fs.readFileSync(path.join(assets, rel))), `${rel} is stale: run scripts/build-content.sh`);
    }
  });

  test('the catalogue follows the rules of the game', () => {
    const cat = readJson('Levels/levels.json');
    assert.equal(cat.eps.length, 2);
    const themeIds = new Set(cat.ths.map((t) => t.id));
    assert.ok(themeIds.size >= 10);
    for (const t of cat.ths) assert.match(t.c, /^[0-9A-F]{6}$/);
    assert.deepEqual(cat.eps[0].lvs.slice(0, 2).map((l) => l.id), ['1', '2']);
    const ids = new Set();
    for (const ep of cat.eps) {
      assert.ok(ep.lvs.length >= 60, `${ep.id} has ${ep.lvs.length} levels`);
      assert.deepEqual(Object.keys(ep.t), LANGS);
      for (const lv of ep.lvs) {
        assert.ok(!ids.has(lv.id), `duplicate level id ${lv.id}`);
        ids.add(lv.id);
        assert.deepEqual(Object.keys(lv.t), LANGS, `level ${lv.id} title`);
        if (lv.th !== undefined) assert.ok(themeIds.has(lv.th), `level ${lv.id} theme ${lv.th}`);
        const { ims } = readJson(`${ep.p}/${lv.p}.json`);
        assert.ok(ims.length >= 5 && ims.length <= 7, `level ${lv.id} has ${ims.length} pictures`);
        for (const im of ims) {
          if (im.k === 'c') assert.match(im.c, /^[0-9A-F]{6}$/);
          else assert.ok(fs.existsSync(path.join(assets, 'Levels/Images', `${im.p}.svg`)), `level ${lv.id}: ${im.p}`);
        }
      }
    }
  });

  test('strings hold every language, with the same placeholders in each', () => {
    const strings = readJson('strings.json');
    assert.deepEqual(strings.languages, LANGS);
    const gdpr = readJson('strings-gdpr.json');
    const all = [...strings.strings, ...gdpr.strings];
    assert.equal(new Set(all.map((s) => s.key)).size, all.length, 'a key appears twice');
    for (const s of all) {
      const ph = (t) => [...t.matchAll(/\{\d+\}/g)].map((m) => m[0]).sort().join();
      for (const l of LANGS) {
        assert.equal(typeof s[l], 'string', `${s.key} has no ${l}`);
        assert.equal(ph(s[l]), ph(s.en), `${s.key} ${l} placeholders`);
      }
    }
    const byKey = Object.fromEntries(all.map((s) => [s.key, s]));
    for (let i = 0; i < 40; i++) assert.ok(byKey[`Level_FinishMessage${i}`]);
    assert.equal(byKey.LanguageName.ru, 'Русский');
    assert.equal(byKey.LanguageName.hi, 'हिन्दी');
    // Russian counted forms really differ, as the three-form rule needs.
    assert.deepEqual(['One', 'Two', 'Five'].map((f) => byKey[`Hint_${f}`].ru), ['подсказка', 'подсказки', 'подсказок']);
  });

  test('skins name existing backgrounds with a bottom piece and at least three layers', () => {
    const skins = readJson('skins.json');
    assert.equal(skins.specialSkins.length, 5);
    assert.ok(skins.skins.length >= 8);
    for (const s of [...skins.specialSkins, ...skins.skins]) assert.equal(Object.keys(s).filter((k) => k.endsWith('Color')).length, 15);
    for (const s of skins.skins) {
      const bg = readJson(`Backgrounds/${s.background}.json`);
      assert.ok(bg.bottom.shapes.length > 0);
      assert.ok(bg.layers.length >= 3);
    }
  });

  test('application icons are the window icon rendered at every theme size', () => {
    const icons = path.join(root, 'packaging', 'icons');
    const fresh = renderAppIcons(fs.readFileSync(path.join(assets, 'Windows/Icons/app_icon.svg'), 'utf8'));
    assert.deepEqual(fs.readdirSync(icons).sort(), [...fresh.keys()].sort());
    for (const size of APP_ICON_SIZES) {
      const png = fs.readFileSync(path.join(icons, `${size}.png`));
      // IHDR: width and height right after the signature and the chunk header.
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], `${size}.png`);
      assert.ok(png.equals(fresh.get(`${size}.png`)), `${size}.png is stale: run scripts/build-content.sh`);
    }
    assert.ok(fresh.get('scalable.svg').equals(fs.readFileSync(path.join(icons, 'scalable.svg'))));
  });

  test('sounds are Ogg Vorbis; every track lasts a minute or more', () => {
    const duration = (file) => {
      const buf = fs.readFileSync(file);
      assert.equal(buf.subarray(0, 4).toString(), 'OggS', file);
      assert.equal(buf.subarray(29, 35).toString(), 'vorbis', file);
      const rate = buf.readUInt32LE(40);
      const last = buf.lastIndexOf('OggS');
      return Number(buf.readBigUInt64LE(last + 6)) / rate;
    };
    for (const fx of ['tap', 'correct', 'wrong', 'select_2', 'select_3', 'select_4', 'select_5', 'select_6', 'select_7', 'timer', 'timer_finish', 'score']) {
      const d = duration(path.join(assets, 'Sound', `${fx}.ogg`));
      assert.ok(d > 0.02 && d < 3, `${fx} lasts ${d} s`);
    }
    const music = readJson('music.json').music;
    assert.ok(music.length >= 3);
    for (const t of music) {
      assert.deepEqual(Object.keys(t.title), LANGS);
      assert.ok(duration(path.join(assets, 'Music', `${t.name}.ogg`)) >= 60, t.name);
    }
  });
});

describe('faults in the sources', () => {
  // Each case edits a copy of the real sources and expects one reported problem naming its file
  // and key; nothing may be written when the sources are faulty.
  const edit = (rel, fn) => (dir) => {
    const file = path.join(dir, rel);
    const text = fs.readFileSync(file, 'utf8');
    const out = fn(text.startsWith('{') && !fn.raw ? JSON.parse(text) : text);
    fs.writeFileSync(file, typeof out === 'string' ? out : JSON.stringify(out));
  };
  const raw = (fn) => Object.assign(fn, { raw: true });
  // Levels are named by id, so that the cases follow the episode when its play order changes.
  const easyIds = JSON.parse(fs.readFileSync(path.join(content, 'levels/easy.json'), 'utf8')).levels.map((l) => l.id);
  const key = (id) => `levels[${easyIds.indexOf(id)}] (id ${id})`;
  const level = (id, fn) => edit('levels/easy.json', (d) => { fn(d.levels[easyIds.indexOf(id)]); return d; });
  const fourAcorns = ['4', '6', '7', '14'].sort((a, b) => easyIds.indexOf(a) - easyIds.indexOf(b));
  const cases = [
    ['a picture that no set has', level('5', (l) => { l.ims[2] = 'gi:no-such-icon'; }), 'levels/easy.json', `${key('5')}.ims[2]`, 'does not exist in game-icons'],
    ['four pictures', level('4', (l) => { l.ims.length = 4; }), 'levels/easy.json', `${key('4')}.ims`, 'has 4 pictures'],
    ['eight pictures', level('18', (l) => { l.ims.push({ c: '000000' }); }), 'levels/easy.json', `${key('18')}.ims`, 'has 8 pictures'],
    ['a repeated picture', level('1', (l) => { l.ims[4] = l.ims[0]; }), 'levels/easy.json', `${key('1')}.ims[4]`, 'repeats an earlier picture'],
    ['a duplicate level id', edit('levels/hard.json', (d) => { d.levels[5].id = '7'; return d; }), 'levels/hard.json', 'levels[5] (id 7)', 'also used in levels/easy.json'],
    ['a theme that does not exist', level('10', (l) => { l.theme = 'planets'; }), 'levels/easy.json', `${key('10')}.theme`, 'no theme has the id "planets"'],
    ['a title without Hindi', level('3', (l) => { delete l.title.hi; }), 'levels/easy.json', `${key('3')}.title`, 'has no "hi" text'],
    ['first level not "1"', edit('levels/easy.json', (d) => { d.levels.reverse(); return d; }), 'levels/easy.json', 'levels', 'ids "1" and "2"'],
    ['placeholders differing by language', edit('strings/strings.json', (d) => { d.strings.PauseWindow_Level.de = 'Level'; return d; }), 'strings/strings.json', 'PauseWindow_Level', '"de" uses placeholders {}'],
    ['a key without its placeholder', edit('strings/strings.json', (d) => { for (const l of Object.keys(d.strings.Tutorial_Message1)) d.strings.Tutorial_Message1[l] = 'Tap'; return d; }), 'strings/strings.json', 'Tutorial_Message1', 'must use the placeholders {0}'],
    ['a missing required key', edit('strings/strings.json', (d) => { delete d.strings.Level_FinishMessage17; return d; }), 'strings/strings.json', 'Level_FinishMessage17', 'required key is missing'],
    ['a key in both strings files', edit('strings/strings-gdpr.json', (d) => { d.strings.QuitGame_Message = { en: 'Quit?' }; return d; }), 'strings/strings-gdpr.json', 'QuitGame_Message', 'also defined in strings/strings.json'],
    ['a skin without a colour', edit('skins.json', (d) => { delete d.skins[2].listFrameColor; return d; }), 'skins.json', 'skins[2] (sahara).listFrameColor', 'six hexadecimal digits'],
    ['a skin naming an unknown background', edit('skins.json', (d) => { d.skins[0].background = 'moon'; return d; }), 'skins.json', 'skins[0] (meadow).background', 'no background "moon"'],
    ['pictures lost in the background', edit('skins.json', (d) => { d.skins[1].imagesColor = d.skins[1].backgroundColor; return d; }), 'skins.json', 'skins[1] (lagoon).imagesColor', 'contrast with backgroundColor is 1.00'],
    ['a member written twice', edit('levels/themes.json', raw((t) => t.replace('"id": "food", "c": "E8A33D"', '"id": "food", "c": "E8A33D", "c": "E8A33D"'))), 'levels/themes.json', 'themes[3].c', 'appears twice'],
    ['a credit line without every language', edit('about.json', (d) => { d.strings[0].value = { en: 'A game by' }; return d; }), 'about.json', 'strings[0].value', 'has no "ru" text'],
    ['a picture in a fourth level', edit('levels/easy.json', (d) => { for (const id of fourAcorns) d.levels[easyIds.indexOf(id)].ims[0] = 'gi:acorn'; return d; }), 'levels/easy.json', key(fourAcorns[3]), 'picture "gi-acorn" is in 4 levels'],
    ['two levels sharing four pictures', level('10', (l) => { l.ims = ['mdi:numeric-1', 'mdi:numeric-2', 'mdi:numeric-3', 'mdi:numeric-4', 'mdi:numeric-9']; }), 'levels/easy.json', key('10'), `shares 4 pictures with levels/easy.json ${key('1')}`],
    ['a track whose file is missing', edit('music.json', (d) => { d.music[0].name = 'lost_song'; return d; }), 'music.json', 'music[0] (lost_song)', 'Music/lost_song.ogg does not exist'],
  ];
  for (const [name, apply, file, key, message] of cases) {
    test(name, () => {
      const dir = scratchDir('qv-content-');
      fs.cpSync(content, dir, { recursive: true, filter: (p) => !p.includes('node_modules') });
      apply(dir);
      const out = outWithSounds();
      const r = buildContent({ contentDir: dir, outDir: out, nodeModules });
      const hit = r.problems.list.find((p) => p.file === file && p.key === key && p.message.includes(message));
      assert.ok(hit, `expected ${file}: ${key}: …${message}…, got:\n${r.problems.format()}`);
      assert.ok(!fs.existsSync(path.join(out, 'Levels')), 'nothing is written when a source is faulty');
    });
  }
});

describe('icon extraction', () => {
  const lib = new IconLibrary(nodeModules, path.join(content, 'svg'));
  test('resolves a plain alias to the icon it names and keeps the set size', () => {
    const data = JSON.parse(fs.readFileSync(path.join(nodeModules, '@iconify-json/mdi/icons.json'), 'utf8'));
    const [alias, { parent }] = Object.entries(data.aliases).find(([, a]) => !a.hFlip && !a.vFlip && !a.rotate && data.icons[a.parent]);
    const viaAlias = lib.resolve(`mdi:${alias}`), direct = lib.resolve(`mdi:${parent}`);
    assert.equal(viaAlias.name, `mdi-${parent}`);
    assert.equal(viaAlias.svg, direct.svg);
    assert.match(direct.svg, /viewBox="0 0 24 24"/);
    assert.match(lib.resolve('gi:acorn').svg, /width="512" height="512" viewBox="0 0 512 512"/);
  });
  test('aliases are followed through chains; a flipped alias is a picture of its own', () => {
    // The pinned sets hold no transformed aliases today, so a small set stands in for one that does.
    const fake = scratchDir('qv-icons-');
    fs.mkdirSync(path.join(fake, '@iconify-json/mdi'), { recursive: true });
    fs.writeFileSync(path.join(fake, '@iconify-json/mdi/icons.json'), JSON.stringify({
      prefix: 'mdi', width: 24, height: 24,
      icons: { arrow: { body: '<path fill="currentColor" d="M0 0h24v24z"/>' } },
      aliases: { pointer: { parent: 'arrow' }, hint: { parent: 'pointer' }, back: { parent: 'hint', hFlip: true }, up: { parent: 'arrow', rotate: 3 } },
    }));
    const small = new IconLibrary(fake, path.join(content, 'svg'));
    assert.equal(small.resolve('mdi:hint').name, 'mdi-arrow');
    const back = small.resolve('mdi:back');
    assert.equal(back.name, 'mdi-back');
    assert.match(back.svg, /<g transform="translate\(24 0\) scale\(-1 1\)"><path fill="#ffffff"/);
    assert.match(small.resolve('mdi:up').svg, /rotate\(270 12 12\)/);
    fs.writeFileSync(path.join(fake, '@iconify-json/mdi/icons.json'), JSON.stringify({ prefix: 'mdi', icons: {}, aliases: { a: { parent: 'b' }, b: { parent: 'a' } } }));
    assert.match(new IconLibrary(fake, '').resolve('mdi:a').error, /circular alias/);
  });
  test('pictures are white so that the game can tint them', () => {
    for (const ref of ['mdi:moon-new', 'gi:acorn', 'own:candle-1']) {
      const { svg } = lib.resolve(ref);
      assert.doesNotMatch(svg, /currentColor/);
      for (const m of svg.matchAll(/fill="([^"]+)"/g)) assert.ok(['#ffffff', 'none'].includes(m[1]), `${ref} fill ${m[1]}`);
    }
  });
  test('unknown references are explained', () => {
    assert.match(lib.resolve('mdi:not-an-icon').error, /does not exist in mdi/);
    assert.match(lib.resolve('xx:acorn').error, /unknown icon set/);
    assert.match(lib.resolve('own:nothing').error, /no file svg\/nothing\.svg/);
    assert.match(lib.resolve('acorn').error, /not of the form set:name/);
  });
});

describe('source readers', () => {
  test('a duplicated member is reported with its path, at any depth', () => {
    assert.throws(() => parseStrict('{"a": [{"b": 1}, {"c": {"d": 1, "d": 2}}]}', 'x.json'), /x\.json: a\[1\]\.c\.d: member appears twice/);
    assert.throws(() => parseStrict('{"a": 1,}', 'y.json'), /y\.json: does not parse/);
    assert.deepEqual(parseStrict('{"a": {"b": "}{\\"b\\""}, "b": 2}', 'z.json'), { a: { b: '}{"b"' }, b: 2 });
  });
  test('background objects are repeatable per seed and stay inside their bounds', () => {
    const skin = { backgroundColor: '3E7C59', imagesColor: 'F4F1DE', selectionColor: 'F2C14E' };
    const a = buildBackground({ style: 'skyline', seed: 5 }, skin);
    assert.deepEqual(buildBackground({ style: 'skyline', seed: 5 }, skin), a);
    assert.notDeepEqual(buildBackground({ style: 'skyline', seed: 6 }, skin), a);
    for (const style of ['hills', 'waves', 'dunes', 'mountains', 'skyline', 'forest', 'reef', 'clouds']) {
      const bg = buildBackground({ style, seed: 1, layers: 4 }, skin);
      assert.equal(bg.layers.length, 4);
      for (const piece of [bg.bottom, ...bg.layers]) {
        for (const s of piece.shapes) {
          assert.match(s.color, /^[0-9A-F]{6}$/);
          // Layers stay in the lower part of the screen, below the pictures.
          const ys = s.type === 'polygon' ? s.points.filter((_, i) => i % 2) : [s.y + s.r];
          if (piece !== bg.bottom) assert.ok(Math.max(...ys) < -1.5, `${style} reaches up to ${Math.max(...ys)}`);
        }
      }
    }
  });
});

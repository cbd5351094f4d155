// Tests of the maker's games catalogue built for the content site: the committed site folder is
// exactly what the source builds, the catalogue is what the game reads, and faults in the source
// are reported with file and key.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const content = path.join(root, 'content');
const site = path.join(content, 'site', 'orbelgames');
const { buildSite, checkSource, LANGUAGES, SIZES } = await import(path.join(content, 'tools/orbelgames.mjs'));
const { IconLibrary } = await import(path.join(content, 'tools/lib/icons.mjs'));

function listFiles(dir, base = dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? listFiles(p, base) : [path.relative(base, p)];
  });
}

describe('games catalogue', () => {
  const { problems, files } = buildSite({ write: false });

  test('the committed site folder equals a fresh build', () => {
    assert.deepEqual(problems, []);
    assert.deepEqual(listFiles(site).sort(), [...files.keys()].sort());
    for (const [name, data] of files) assert.ok(Buffer.from(data).equals(fs.readFileSync(path.join(site, name))), name);
  });

  test('the catalogue names this game, a valid promotion, and pictures of their stated size', () => {
    const catalogue = JSON.parse(files.get('orbelgamesandroid.json'));
    const self = catalogue.games.find((g) => g.id === 'quorvel');
    assert.ok(self, 'this game has an entry');
    assert.ok(catalogue.games.some((g) => g.id === self.crossPromo && g.id !== 'quorvel'));
    assert.ok(catalogue.games.length >= 5 && catalogue.games.length <= 7);
    for (const game of catalogue.games) {
      for (const kind of ['image', 'icon', 'promo']) {
        const png = files.get(`pictures/${game[kind].url.en}`);
        assert.ok(png, `${game.id} ${kind}`);
        assert.equal(png.readUInt32BE(16), SIZES[kind][0]);  // IHDR width
        assert.equal(png.readUInt32BE(20), SIZES[kind][1]);  // IHDR height
      }
      for (const lang of LANGUAGES) assert.ok(files.has(game.link[lang]), `${game.id} page ${lang}`);
    }
  });

  test('faults in the source are reported with file and key', () => {
    const skins = new Map([['lagoon', {}]]);
    const library = new IconLibrary(path.join(content, 'node_modules'), path.join(content, 'svg'));
    const title = Object.fromEntries(LANGUAGES.map((l) => [l, 'T']));
    const game = (over) => ({ id: 'a', skin: 'lagoon', icons: ['gi:maze'], title, description: title, ...over });
    const home = { title, description: title };
    const cases = [
      [{ games: [game({}), game({ id: 'b', icons: ['gi:no-such-icon'] })] }, 'games[1].icons'],
      [{ games: [game({}), game({ id: 'b', title: { en: 'T' } })] }, 'games[1].title.ru: missing'],
      [{ games: [game({}), game({})] }, 'games[1].id: "a" twice'],
      [{ games: [game({ crossPromo: 'zz' }), game({ id: 'b' })] }, 'games[0].crossPromo'],
      [{ games: [game({ crossPromo: 'a' }), game({ id: 'b' })] }, 'promotes itself'],
      [{ games: [game({ skin: 'nowhere' }), game({ id: 'b' })] }, 'games[0].skin'],
    ];
    for (const [source, expected] of cases) {
      const found = checkSource({ revision: 1, home, ...source }, skins, library);
      assert.ok(found.some((p) => p.startsWith('orbelgames/games.json: ') && p.includes(expected)), `${expected}: ${found}`);
    }
  });
});

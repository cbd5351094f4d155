// The daily levels' pictures: every committed sprite is what its icon reference extracts to, and
// every sprite a daily level names has a reference, so the pictures can always be made again.
// Run: node --test tests/content   (needs content/node_modules: scripts/build-content.sh installs it)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const daily = path.join(root, 'content', 'daily');

test('committed daily sprites match their icon references', () => {
  const out = execFileSync(process.execPath, [path.join(root, 'content', 'tools', 'daily-pictures.mjs'), '--check'],
    { encoding: 'utf8' });
  assert.match(out, /up to date/);
});

test('every sprite of a daily level has a reference and no reference is unused', () => {
  const pictures = JSON.parse(fs.readFileSync(path.join(daily, 'pictures.json'), 'utf8'));
  const used = new Set();
  for (const file of fs.readdirSync(path.join(daily, 'levels'))) {
    const level = JSON.parse(fs.readFileSync(path.join(daily, 'levels', file), 'utf8'));
    for (const im of level.ims) if (im.p) used.add(im.p);
  }
  assert.deepEqual([...used].filter((name) => !(name in pictures)), []);
  assert.deepEqual(Object.keys(pictures).filter((name) => !used.has(name)), []);
  assert.deepEqual(fs.readdirSync(path.join(daily, 'images')).filter((f) => !(f.replace(/\.svg$/, '') in pictures)), []);
});

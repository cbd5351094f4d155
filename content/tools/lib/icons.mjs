// Turns icon references of the content sources ("gi:acorn", "mdi:moon-new", "own:chick") into
// stand-alone white SVG files that the game tints. Aliases are resolved to the icon they point to,
// so one picture never ships under two names.
import fs from 'node:fs';
import path from 'node:path';
import { parseStrict } from './strictjson.mjs';

export const ICON_SETS = {
  gi: 'game-icons',
  mdi: 'mdi',
  fe: 'fluent-emoji-high-contrast',
  ph: 'ph',
};

export class IconLibrary {
  // `nodeModules`: folder holding @iconify-json/*; `ownDir`: folder of the game's own SVGs.
  constructor(nodeModules, ownDir) {
    this.nodeModules = nodeModules;
    this.ownDir = ownDir;
    this.sets = new Map();
  }

  set(prefix) {
    if (!this.sets.has(prefix)) {
      const pkg = ICON_SETS[prefix];
      const file = path.join(this.nodeModules, '@iconify-json', pkg, 'icons.json');
      const data = parseStrict(fs.readFileSync(file, 'utf8'), file);
      this.sets.set(prefix, data);
    }
    return this.sets.get(prefix);
  }

  // Resolves a reference. Returns { name, svg } where `name` is the sprite name (file name without
  // extension), or { error } with a human-readable reason.
  resolve(ref) {
    if (typeof ref !== 'string') return { error: 'picture reference is not a string' };
    const m = /^([a-z]+):([a-z0-9][a-z0-9-]*)$/.exec(ref);
    if (!m) return { error: `"${ref}" is not of the form set:name` };
    const [, prefix, iconName] = m;
    if (prefix === 'own') return this.resolveOwn(iconName);
    if (!ICON_SETS[prefix]) return { error: `"${ref}" names an unknown icon set "${prefix}"` };
    const data = this.set(prefix);

    // Follow the alias chain, combining the transformations on the way.
    let name = iconName;
    let hFlip = false, vFlip = false, rotate = 0;
    const seen = new Set();
    while (!data.icons[name]) {
      const alias = data.aliases && data.aliases[name];
      if (!alias) return { error: `"${ref}" does not exist in ${ICON_SETS[prefix]}` };
      if (seen.has(name)) return { error: `"${ref}" has a circular alias` };
      seen.add(name);
      if (alias.hFlip) hFlip = !hFlip;
      if (alias.vFlip) vFlip = !vFlip;
      rotate += alias.rotate || 0;
      name = alias.parent;
    }
    const icon = data.icons[name];
    if (icon.hFlip) hFlip = !hFlip;
    if (icon.vFlip) vFlip = !vFlip;
    rotate = (rotate + (icon.rotate || 0)) % 4;
    const transformed = hFlip || vFlip || rotate !== 0;
    // A plain alias becomes its target; a transformed alias is a picture of its own.
    const spriteName = `${prefix}-${transformed ? iconName : name}`;

    const left = icon.left ?? data.left ?? 0;
    const top = icon.top ?? data.top ?? 0;
    const width = icon.width ?? data.width ?? 16;
    const height = icon.height ?? data.height ?? 16;
    let body = icon.body;
    if (transformed) body = transformBody(body, { left, top, width, height, hFlip, vFlip, rotate });
    const swap = rotate % 2 === 1;
    const w = swap ? height : width;
    const h = swap ? width : height;
    const vb = swap ? `${top} ${left} ${w} ${h}` : `${left} ${top} ${w} ${h}`;
    return { name: spriteName, svg: wrapSvg(body, w, h, vb) };
  }

  resolveOwn(name) {
    const file = path.join(this.ownDir, `${name}.svg`);
    if (!fs.existsSync(file)) return { error: `"own:${name}" has no file svg/${name}.svg` };
    const text = fs.readFileSync(file, 'utf8');
    if (!/<svg[\s>]/.test(text) || !/viewBox="[^"]+"/.test(text)) {
      return { error: `svg/${name}.svg is not an SVG with a viewBox` };
    }
    return { name: `own-${name}`, svg: whiten(text.trim()) + '\n' };
  }
}

// Icon bodies draw in currentColor; the game's SVG loader draws that grey, so it becomes white
// and the game tints the white picture.
export function whiten(svg) {
  return svg.replace(/currentColor/g, '#ffffff');
}

function wrapSvg(body, w, h, viewBox) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="${viewBox}">` +
    `${whiten(body)}</svg>\n`;
}

function transformBody(body, { left, top, width, height, hFlip, vFlip, rotate }) {
  const t = [];
  if (hFlip) t.push(`translate(${width + 2 * left} 0) scale(-1 1)`);
  if (vFlip) t.push(`translate(0 ${height + 2 * top}) scale(1 -1)`);
  if (rotate) {
    const cx = left + width / 2, cy = top + height / 2;
    // Rotating by a quarter turn swaps the box; shift so that it stays at the same origin.
    const dx = rotate % 2 ? (height - width) / 2 : 0;
    t.unshift(`translate(${dx} ${-dx}) rotate(${rotate * 90} ${cx} ${cy})`);
  }
  return `<g transform="${t.join(' ')}">${body}</g>`;
}

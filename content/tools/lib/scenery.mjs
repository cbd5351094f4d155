// Builds the background objects of the level scene from a style and a skin: a bottom piece and
// parallax layers made of plain polygons and circles, in colours mixed from the skin's palette.
// Everything is computed from a seeded generator, so the output never changes between builds.

export const STYLES = ['hills', 'waves', 'dunes', 'mountains', 'skyline', 'forest', 'reef', 'clouds'];

// Horizontal extent covered by every piece: wider than the widest screen (tablets, 14.4 units)
// plus the small parallax shifts.
const X0 = -13, X1 = 13;
// Layers reach down to here (below the bottom edge of the tallest phone, about -11.7).
const LAYER_FLOOR = -16;

export function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function hexToRgb(hex) {
  return [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16));
}
export function rgbToHex(rgb) {
  return rgb.map((v) => Math.round(Math.min(255, Math.max(0, v))).toString(16).padStart(2, '0')).join('').toUpperCase();
}
export function mix(a, b, t) {
  const x = hexToRgb(a), y = hexToRgb(b);
  return rgbToHex(x.map((v, i) => v + (y[i] - v) * t));
}

const r2 = (v) => Math.round(v * 100) / 100;

// A closed polygon under a curve: the curve's points left to right, then down to `floor`.
function underCurve(points, floor) {
  const flat = [];
  for (const [x, y] of points) flat.push(r2(x), r2(y));
  flat.push(X1, floor, X0, floor);
  return flat;
}

function curve(rand, { base, amp, waves, step = 0.5, sharp = false }) {
  const phases = Array.from({ length: 3 }, () => rand() * Math.PI * 2);
  const freqs = [waves, waves * 2.1 + rand(), waves * 3.7 + rand()];
  const weights = [1, 0.35, 0.15];
  const pts = [];
  for (let x = X0; x <= X1 + 1e-9; x += step) {
    const u = (x - X0) / (X1 - X0) * Math.PI * 2;
    let y = 0;
    for (let k = 0; k < 3; k++) {
      const s = Math.sin(u * freqs[k] + phases[k]);
      y += weights[k] * (sharp ? 1 - 2 * Math.abs(s) : s);
    }
    pts.push([x, base + amp * y / 1.5]);
  }
  return pts;
}

function layerShapes(style, rand, i, n, color) {
  // Layer 0 is the front and lowest; deeper layers stand higher and show behind it, all of them
  // below the ring of pictures.
  const base = -6.6 + i * Math.min(1.2, 2.4 / Math.max(n - 1, 1));
  const shapes = [];
  const poly = (points) => shapes.push({ type: 'polygon', color, points });
  switch (style) {
    case 'hills':
      poly(underCurve(curve(rand, { base, amp: 0.9 + 0.2 * i, waves: 1.2 + 0.4 * i }), LAYER_FLOOR));
      break;
    case 'waves':
      poly(underCurve(curve(rand, { base, amp: 0.35, waves: 4 + i, step: 0.25 }), LAYER_FLOOR));
      break;
    case 'dunes':
      poly(underCurve(curve(rand, { base, amp: 0.8 + 0.15 * i, waves: 0.9 + 0.3 * i, sharp: true, step: 0.25 }), LAYER_FLOOR));
      break;
    case 'mountains':
      poly(underCurve(curve(rand, { base, amp: 1.1 + 0.25 * i, waves: 1.6 + 0.5 * i, sharp: true, step: 0.25 }), LAYER_FLOOR));
      break;
    case 'skyline': {
      // Blocks of buildings of random widths and heights, one polygon per layer.
      const pts = [];
      let x = X0;
      while (x < X1) {
        const w = 0.5 + rand() * 1.1;
        const h = base + 0.3 + rand() * (1.4 + 0.15 * i);
        pts.push([x, h], [Math.min(x + w, X1), h]);
        x += w;
      }
      poly(underCurve(pts, LAYER_FLOOR));
      break;
    }
    case 'forest': {
      poly(underCurve(curve(rand, { base: base - 0.6, amp: 0.3, waves: 1 + i }), LAYER_FLOOR));
      let x = X0 + rand() * 0.6;
      while (x < X1) {
        const w = 0.45 + rand() * 0.4 - i * 0.05;
        const h = 1.1 + rand() * 1.1 + i * 0.2;
        const y = base - 0.7;
        shapes.push({ type: 'polygon', color, points: [r2(x - w), r2(y), r2(x + w), r2(y), r2(x), r2(y + h)] });
        x += w * 1.3 + rand() * 0.5;
      }
      break;
    }
    case 'reef': {
      poly(underCurve(curve(rand, { base: base - 0.3, amp: 0.5, waves: 2 + i }), LAYER_FLOOR));
      for (let k = 0; k < 9; k++) {
        const x = X0 + (k + rand()) * (X1 - X0) / 9;
        shapes.push({ type: 'circle', color, x: r2(x), y: r2(base + 0.1 + rand() * 0.5), r: r2(0.35 + rand() * 0.45) });
      }
      break;
    }
    case 'clouds': {
      poly(underCurve(curve(rand, { base: base - 0.4, amp: 0.25, waves: 1.5 }), LAYER_FLOOR));
      for (let k = 0; k < 7; k++) {
        const x = X0 + (k + rand()) * (X1 - X0) / 7;
        const y = base - 0.2 + rand() * 0.4;
        for (let c = 0; c < 3; c++) {
          shapes.push({ type: 'circle', color, x: r2(x + (c - 1) * 0.7), y: r2(y + (c === 1 ? 0.35 : 0)), r: r2(0.6 + rand() * 0.35) });
        }
      }
      break;
    }
    default:
      throw new Error(`unknown background style ${style}`);
  }
  return shapes;
}

// The background object for one skin. `def` = { style, seed, layers? }.
export function buildBackground(def, skin) {
  const rand = mulberry32(def.seed);
  const n = def.layers ?? 3;
  const bg = skin.backgroundColor, img = skin.imagesColor, sel = skin.selectionColor;
  const layers = [];
  for (let i = 0; i < n; i++) {
    // Front layers stand out a little more than the ones behind them, and all stay quiet
    // next to the pictures.
    const color = mix(bg, img, 0.2 - 0.05 * i);
    layers.push({ shapes: layerShapes(def.style, rand, i, n, color) });
  }
  const ground = mix(mix(bg, sel, 0.35), img, 0.12);
  const top = curve(rand, { base: 0.9, amp: 0.25, waves: 1.5 });
  const bottom = { shapes: [{ type: 'polygon', color: ground, points: underCurve(top, -6) }] };
  return { style: def.style, bottom, layers };
}

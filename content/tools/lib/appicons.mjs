// The application icon at the sizes of the desktop's icon theme: the colour application icon
// (the same drawing as the window icon) rasterised with rsvg-convert into one PNG per size, plus
// the drawing itself for the scalable folder. The install step files them under the hicolor theme.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

// The sizes desktops look up in hicolor (menus, launchers, task switchers, software centres).
export const APP_ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512];

// The files for `svg` as a map from name ("48.png", "scalable.svg") to bytes. Throws when
// rsvg-convert is missing or fails, since a half-written icon set must not be committed.
export function renderAppIcons(svg) {
  const files = new Map([['scalable.svg', Buffer.from(svg)]]);
  for (const size of APP_ICON_SIZES) {
    const png = execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png'],
      { input: svg, maxBuffer: 64 << 20 });
    files.set(`${size}.png`, png);
  }
  return files;
}

// Replaces the icon folder with `files`.
export function writeAppIcons(dir, files) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, bytes] of files) fs.writeFileSync(path.join(dir, name), bytes);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The site's page.js: the page's code and the game's module come as one file, minified and
// gzipped (kestrom-page.js.gz); this unpacks it and runs it, and gives what it exports.
import { fetchContent, moduleAddress } from './site_files.js';

const address = moduleAddress(await fetchContent('kestrom-page.js.gz'));
const page = await import(address);
URL.revokeObjectURL(address);

export const { pressKey } = page;

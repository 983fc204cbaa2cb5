// SPDX-License-Identifier: GPL-2.0-or-later
// The site's page.js: the page's code and the game's module come as one file, minified and
// gzipped (kestrom-page.js.gz); this unpacks it and runs it, and gives what it exports. The
// shown language's catalogue, which the game reads at its start, is asked for meanwhile, beside
// the files the page's head asks for, rather than once the page's code has come.
import { fetchContent, moduleAddress, preload } from './site_files.js';
import { askedLanguage, pageLanguage } from './page_texts.js';
import gameFiles from './game-files.json';

for (const path of gameFiles[pageLanguage(askedLanguage(location.search))]?.start ?? []) preload(path);

const address = moduleAddress(await fetchContent('kestrom-page.js.gz'));
const page = await import(address);
URL.revokeObjectURL(address);

export const { pressKey } = page;

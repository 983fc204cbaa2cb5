// SPDX-License-Identifier: GPL-2.0-or-later
// The page's own lines in the game's language: English where the game speaks English, else the
// game's Russian. The game chooses as the page asks it to (?lang=, else the browser's language).
// Every line the page writes comes from here: its labels, its notes, its question, the name the
// installed page goes by.
const texts = {
  en: {
    title: 'kestrom — a one-armed bandit',
    description: "A slot machine on a PC's 80 × 25 colour text screen, with the PC speaker's sounds.",
    canvas: 'The slot machine kestrom, an 80 by 25 text screen. Its keys: digits, Backspace and Enter for the stake; '
      + 'F1 help, F2 save, F3 load, F4 sound on and off, F10 leave. A screen reader hears what it shows',
    keysHint: '<kbd>F1</kbd> help · <kbd>F2</kbd> save · <kbd>F3</kbd> load · <kbd>F4</kbd> sound on/off · '
      + '<kbd>F10</kbd> leave · <kbd>Ctrl-C</kbd> stop · digits and <kbd>Enter</kbd>: the stake',
    savedGames: 'Saved games:',
    savedGamesList: 'Saved games',
    download: 'Download',
    upload: 'Upload a .sav…',
    touchKeys: 'Keys of the game',
    reader: 'What the game shows',
    keyNames: { F1: 'Help', F2: 'Save', F3: 'Load', F4: 'Sound', F10: 'Exit' },
    keyboard: "Type with the device's keyboard",
    typing: 'Your name or the name of a saved game',
    over: 'The game is over. Press a key or touch the screen to play again.',
    fault: 'The game stopped on an internal error. Press a key or touch the screen to play again.',
    noStart: 'The game could not start:',
    licence: 'Free software: <a href="COPYING.txt">GNU GPL 2 or later</a> · '
      + 'notices: <a href="font-notice.txt">screen font</a>, <a href="third-party-notice.txt">Emscripten, musl, libc++</a>',
    refused: (name, value, rule) => `The address's ${name}=${value} is refused: the ${name} must be ${rule}. Change the address to play.`,
    rules: {},  // the game's own words
    uploadNotes: {
      tooLarge: (file, kb) => `${file} is ${kb} KB, too large for a saved game (71 bytes).`,
      notSavName: (file) => `${file} is not a saved game: its name does not end in .sav.`,
      untypable: (file, characters) => `${file}: the game's file name prompt cannot type ${characters}.`,
      tooLong: (file, limit) => `${file}: the game's file name prompt takes at most ${limit} characters before .sav.`,
      notSavedGame: (file) => `${file} is not a saved game: it does not hold the two lines the game saves.`,
      replace: (name) => `${name} is in the saves already. Replace it with the uploaded file?`,
      kept: (name) => `${name} is kept as it was.`,
      notStored: (name) => `${name} could not be stored: the browser does not let this page keep files.`,
      stored: (name) => `${name} is in the saves: F3 loads it.`,
    },
    replayNotice: 'Replay',
    replayKeys: 'A recorded game plays: Space pauses it and goes on, any other key leaves it',
    replayPause: 'Pause',
    replayPlay: 'Play',
    replaySave: 'Save replay',
    replayShare: 'Share',
    replayPicture: 'Picture',
    replayUpload: 'Watch a replay…',
    replayUploadLabel: 'Watch a replay from a file',
    replayOver: 'The replay is over. Press a key or touch the screen to play.',
    replayLeft: 'You left the replay. Press a key or touch the screen to play.',
    replayPlayInstead: 'Press a key or touch the screen to play.',
    replayNothingYet: 'There is no game to keep yet.',
    replayLinkCopied: (length) => `The link to this game (${length} characters) is copied: paste it anywhere to share it.`,
    replayLinkNotCopied: 'The link could not be copied: this browser lets the page use no clipboard.',
    replayLinkNotMade: 'The link to this game could not be made in this browser.',
    replayFileUnreadable: (name) => `${name} could not be read.`,
    replayTooLarge: (name) => `${name} is too large for a replay of kestrom.`,
    replayLinkTooLong: 'The replay link is too long: it was not made by kestrom, or was joined to other text.',
    replayLinkDamaged: 'The replay link is damaged: part of it is missing or changed.',
    notAReplay: 'This is not a replay of kestrom.',
    replayOtherVersion: (version) => `This replay is of another version of the format (${version}): this kestrom cannot play it.`,
    replayDamaged: (detail) => `This replay is cut short or was edited, and is not played (${detail}).`,
    newVersion: 'A new version is ready — reload',
    notKeptQuota: "Not kept for playing offline: the browser's storage for this site is full.",
    notKeptFile: 'Not kept for playing offline: the server did not give this build\'s file',
  },
  ru: {
    title: 'kestrom — однорукий бандит',
    description: 'Игровой автомат на цветном текстовом экране PC 80 × 25, со звуками PC-динамика.',
    canvas: 'Игровой автомат kestrom, текстовый экран 80 на 25. Его клавиши: цифры, Backspace и Enter — ставка; '
      + 'F1 справка, F2 сохранить, F3 загрузить, F4 звук вкл. и выкл., F10 выход. Программа чтения с экрана слышит, что на нём',
    keysHint: '<kbd>F1</kbd> справка · <kbd>F2</kbd> сохранить · <kbd>F3</kbd> загрузить · <kbd>F4</kbd> звук · '
      + '<kbd>F10</kbd> выход · <kbd>Ctrl-C</kbd> стоп · цифры и <kbd>Enter</kbd>: ставка',
    savedGames: 'Сохранённые игры:',
    savedGamesList: 'Сохранённые игры',
    download: 'Скачать',
    upload: 'Загрузить .sav…',
    touchKeys: 'Клавиши игры',
    reader: 'Что показывает игра',
    keyNames: { F1: 'Справка', F2: 'Сохранить', F3: 'Загрузить', F4: 'Звук', F10: 'Выход' },
    keyboard: 'Набрать на клавиатуре устройства',
    typing: 'Ваше имя или имя сохранённой игры',
    over: 'Игра окончена. Нажмите клавишу или коснитесь экрана, чтобы сыграть снова.',
    fault: 'Игра остановилась из-за внутренней ошибки. Нажмите клавишу или коснитесь экрана, чтобы сыграть снова.',
    noStart: 'Игра не смогла начаться:',
    licence: 'Свободная программа: <a href="COPYING.txt">GNU GPL 2 или новее</a> · '
      + 'примечания: <a href="font-notice.txt">шрифт экрана</a>, <a href="third-party-notice.txt">Emscripten, musl, libc++</a>',
    refused: (name, value, rule) => `Настройка адреса ${name}=${value} отклонена: ${name} должен быть ${rule}. Измените адрес, чтобы играть.`,
    rules: { seed: 'десятичным числом от 0 до 18446744073709551615', speed: 'числом от 0.1 до 100 или max' },
    uploadNotes: {
      tooLarge: (file, kb) => `${file} занимает ${kb} КБ: это слишком много для сохранённой игры (71 байт).`,
      notSavName: (file) => `${file} — не сохранённая игра: имя не оканчивается на .sav.`,
      untypable: (file, characters) => `${file}: в строке имени файла игры нельзя набрать ${characters}.`,
      tooLong: (file, limit) => `${file}: строка имени файла игры принимает не больше ${limit} знаков перед .sav.`,
      notSavedGame: (file) => `${file} — не сохранённая игра: в нём нет двух строк, которые записывает игра.`,
      replace: (name) => `${name} уже есть среди сохранённых игр. Заменить его загруженным файлом?`,
      kept: (name) => `${name} оставлен как был.`,
      notStored: (name) => `${name} не удалось сохранить: браузер не даёт этой странице хранить файлы.`,
      stored: (name) => `${name} среди сохранённых игр: F3 загружает его.`,
    },
    replayNotice: 'Повтор',
    replayKeys: 'Идёт записанная игра: пробел — пауза и продолжение, другая клавиша — выход',
    replayPause: 'Пауза',
    replayPlay: 'Дальше',
    replaySave: 'Скачать повтор',
    replayShare: 'Ссылка',
    replayPicture: 'Снимок',
    replayUpload: 'Смотреть…',
    replayUploadLabel: 'Смотреть повтор из файла',
    replayOver: 'Повтор окончен. Нажмите клавишу или коснитесь экрана, чтобы сыграть.',
    replayLeft: 'Вы вышли из повтора. Нажмите клавишу или коснитесь экрана, чтобы сыграть.',
    replayPlayInstead: 'Нажмите клавишу или коснитесь экрана, чтобы сыграть.',
    replayNothingYet: 'Сохранять пока нечего: игра ещё не началась.',
    replayLinkCopied: (length) => `Ссылка на эту игру (${length} знаков) скопирована: вставьте её, чтобы поделиться.`,
    replayLinkNotCopied: 'Ссылку не удалось скопировать: браузер не даёт странице буфер обмена.',
    replayLinkNotMade: 'Ссылку на эту игру не удалось сделать в этом браузере.',
    replayFileUnreadable: (name) => `Файл ${name} не удалось прочитать.`,
    replayTooLarge: (name) => `${name} слишком велик для повтора kestrom.`,
    replayLinkTooLong: 'Ссылка на повтор слишком длинная: её сделал не kestrom, или к ней приписан другой текст.',
    replayLinkDamaged: 'Ссылка на повтор повреждена: часть её потеряна или изменена.',
    notAReplay: 'Это не повтор kestrom.',
    replayOtherVersion: (version) => `Этот повтор записан в другой версии формата (${version}): этот kestrom не может его показать.`,
    replayDamaged: () => 'Этот повтор обрезан или изменён, и показан не будет.',
    newVersion: 'Готова новая версия — перезагрузить',
    notKeptQuota: 'Игра не сохранена для игры без сети: хранилище браузера для этого сайта заполнено.',
    notKeptFile: 'Игра не сохранена для игры без сети: сервер не дал файл этой версии',
  },
};

// The installed page's manifest, once the first frame is up (it and its icons are no part of
// that frame): the site's own, with its name and description in the language and its addresses
// made whole, as a manifest of the page's own making has no address of the site to resolve them
// against. The site's own stands when that cannot be made.
export async function useManifest(language) {
  const text = texts[language];
  const address = new URL('manifest.webmanifest', document.baseURI).href;
  const link = Object.assign(document.createElement('link'), { rel: 'manifest', href: address });
  try {
    const response = await fetch(address);
    if (!response.ok) throw new Error(response.statusText);
    const manifest = await response.json();
    const whole = (relative) => new URL(relative, address).href;
    Object.assign(manifest, {
      name: text.title, description: text.description, lang: language,
      id: whole(manifest.id), start_url: whole(manifest.start_url), scope: whole(manifest.scope),
      icons: manifest.icons.map((icon) => ({ ...icon, src: whole(icon.src) })),
    });
    link.href = URL.createObjectURL(new Blob([JSON.stringify(manifest)], { type: 'application/manifest+json' }));
  } finally {
    document.head.append(link);
  }
}

// The locale the address asks for (?lang=en, en-US or en_US: en_US), or null.
export function askedLanguage(search) {
  const tag = /^([a-z]{2,3})(?:[-_]([a-z]{2}))?$/i.exec(new URLSearchParams(search).get('lang') ?? '');
  return tag && `${tag[1].toLowerCase()}${tag[2] ? `_${tag[2].toUpperCase()}` : ''}`;
}

// The page's language for the game's language setting (?lang=), else the browser's.
export function pageLanguage(asked) {
  return /^en/i.test(asked ?? navigator.language ?? '') ? 'en' : 'ru';
}

// The page's lines in the language, without touching the document.
export function pageTextsIn(language) {
  return texts[language];
}

// Puts the page's fixed lines in the language and gives the table for the lines it writes later.
export function usePageTexts(language) {
  const text = texts[language];
  document.documentElement.lang = language;
  document.title = text.title;
  const set = (id, apply) => { const element = document.getElementById(id); if (element) apply(element); };
  set('cabinet', (element) => element.setAttribute('aria-label', text.canvas));
  set('keys', (element) => { element.innerHTML = text.keysHint; });
  set('saves-label', (element) => { element.textContent = text.savedGames; });
  set('saves', (element) => element.setAttribute('aria-label', text.savedGamesList));
  set('download', (element) => { element.textContent = text.download; });
  set('upload', (element) => { element.textContent = text.upload; });
  set('licence', (element) => { element.innerHTML = text.licence; });
  set('touch-keys', (element) => element.setAttribute('aria-label', text.touchKeys));
  set('reader', (element) => element.setAttribute('aria-label', text.reader));
  set('typing', (element) => element.setAttribute('aria-label', text.typing));
  set('replay-notice', (element) => { element.textContent = text.replayNotice; });
  set('replay-save', (element) => { element.textContent = text.replaySave; });
  set('replay-share', (element) => { element.textContent = text.replayShare; });
  set('replay-picture', (element) => { element.textContent = text.replayPicture; });
  set('replay-upload', (element) => { element.textContent = text.replayUpload; element.title = text.replayUploadLabel; });
  return text;
}

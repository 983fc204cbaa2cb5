// SPDX-License-Identifier: GPL-2.0-or-later
// The page's own lines in the game's language: English where the game speaks English, else the
// game's Russian. The game chooses as the page asks it to (?lang=, else the browser's language).
const texts = {
  en: {
    title: 'kestrom — a one-armed bandit',
    canvas: "The slot machine's 80 by 25 text screen; a screen reader hears what it shows",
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
      + 'screen font: console-data\'s cp866-8x16 (<a href="font-notice.txt">notice</a>)',
    newVersion: 'A new version is ready — reload',
    notKeptQuota: "Not kept for playing offline: the browser's storage for this site is full.",
    notKeptFile: 'Not kept for playing offline: the server did not give this build\'s file',
  },
  ru: {
    title: 'kestrom — однорукий бандит',
    canvas: 'Текстовый экран игрового автомата, 80 на 25; программа чтения с экрана слышит, что на нём',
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
      + 'шрифт экрана: cp866-8x16 из console-data (<a href="font-notice.txt">примечание</a>)',
    newVersion: 'Готова новая версия — перезагрузить',
    notKeptQuota: 'Игра не сохранена для игры без сети: хранилище браузера для этого сайта заполнено.',
    notKeptFile: 'Игра не сохранена для игры без сети: сервер не дал файл этой версии',
  },
};

// The page's language for the game's language setting (?lang=), else the browser's.
export function pageLanguage(asked) {
  return /^en/i.test(asked ?? navigator.language ?? '') ? 'en' : 'ru';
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
  return text;
}

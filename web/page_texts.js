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
    replayTooLarge: (name) => `${name} is too large for a replay of kestrom.`,
    replayLinkTooLong: 'The replay link is too long: it was not made by kestrom, or was joined to other text.',
    replayLinkDamaged: 'The replay link is damaged: part of it is missing or changed.',
    notAReplay: 'This is not a replay of kestrom.',
    replayOtherVersion: (version) => `This replay is of another version of the format (${version}): this kestrom cannot play it.`,
    replayDamaged: (detail) => `This replay is cut short or was edited, and is not played (${detail}).`,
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
    replayTooLarge: (name) => `${name} слишком велик для повтора kestrom.`,
    replayLinkTooLong: 'Ссылка на повтор слишком длинная: её сделал не kestrom, или к ней приписан другой текст.',
    replayLinkDamaged: 'Ссылка на повтор повреждена: часть её потеряна или изменена.',
    notAReplay: 'Это не повтор kestrom.',
    replayOtherVersion: (version) => `Этот повтор записан в другой версии формата (${version}): этот kestrom не может его показать.`,
    replayDamaged: () => 'Этот повтор обрезан или изменён, и показан не будет.',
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
  set('replay-notice', (element) => { element.textContent = text.replayNotice; });
  set('replay-save', (element) => { element.textContent = text.replaySave; });
  set('replay-share', (element) => { element.textContent = text.replayShare; });
  set('replay-picture', (element) => { element.textContent = text.replayPicture; });
  set('replay-upload', (element) => { element.textContent = text.replayUpload; element.title = text.replayUploadLabel; });
  return text;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Every text of the game that a catalogue may translate, written in Russian, with the cells it
// fills. "Спpавка"_text names one of them and reads, as the std::string_view of its code page 866
// bytes, in the language looked up at start-up (lookUpGameTexts): the translation when the
// catalogue has one that fits, else the Russian. A literal missing from the table fails the
// build, as does a character code page 866 lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/cp866.h"

// How a translation may fill the cells of its Russian text.
enum class Fit : std::uint8_t {
    upTo,     // as many cells or fewer: nothing follows the text on its line
    exactly,  // as many cells: what follows it keeps its place, its blanks still erase
    spoken,   // never shown, only handed to a screen reader: any length
};

struct TextSource {
    const char* russian;  // UTF-8, the catalogue's msgid
    Fit fit;
    const char* place;  // where it shows, for the reports of the width check
};

inline constexpr TextSource gameTextSources[] = {
    {"Спpавка", Fit::upTo, "key bar, after F1"},
    {"Сохpанить", Fit::upTo, "key bar, after F2"},
    {"Загpузить", Fit::upTo, "key bar, after F3"},
    {"Звук", Fit::upTo, "key bar, after F4"},
    {"Выход", Fit::upTo, "key bar, after F10"},
    {" Быстpая спpавка", Fit::upTo, "quick help, heading"},
    {"x - Ставка", Fit::upTo, "quick help, the stake"},
    {"* - Любой знак", Fit::upTo, "quick help, any symbol"},
    {"    Ответы", Fit::upTo, "quick help, heading of the answers"},
    {"\"1\" - Да", Fit::upTo, "quick help, the answer yes"},
    {"\"0\" - Нет", Fit::upTo, "quick help, the answer no"},
    {"   Победа", Fit::upTo, "message box, the win label"},
    {"  Пpоигpыш", Fit::upTo, "message box, the loss label"},
    {"Ваше имя : ", Fit::exactly, "message box, the name line before the name"},
    {"Ваши деньги-", Fit::exactly, "purse box, before the purse"},
    {"Ставка -       ", Fit::exactly, "purse box, before the stake and its blanks"},
    {"К сожалению,вы покидаете игpу!", Fit::upTo, "message line, the game is over"},
    {" Вы действительно выходите ?", Fit::upTo, "message line, F10"},
    {"Введите имя файла : ", Fit::exactly, "message line, F2 and F3 before the file name"},
    {" - существует...     ", Fit::exactly, "message line, F2 after the file name"},
    {"...пеpеписать 1/да,0/нет.", Fit::exactly, "message line, F2 over the start of the line"},
    {" - не найден.", Fit::upTo, "message line, F3 after the file name"},
    {" - ошибка записи.", Fit::upTo, "message line, F2 after the file name"},
    {" - ошибка чтения.", Fit::upTo, "message line, F3 after the file name"},
    {" - недопустимое имя.", Fit::upTo, "message line, F2 and F3 after the file name"},
    {"С П Р А В К А", Fit::upTo, "help, the title"},
    {"Для пpодолжения нажмите ввод", Fit::upTo, "help, below the page"},
    {"Файл < kestrom.hlp > не найден !!!", Fit::upTo, "help, no help file"},
    {"Файл < kestrom.hlp > не читается !!!", Fit::upTo, "help, an unreadable help file"},
    {"Увеличьте окно терминала до 80 x 25", Fit::upTo, "terminal too small, in place of the game"},
    {"сейчас", Fit::upTo, "terminal too small, the word before the size it has"},
    {"доллар", Fit::spoken, "screen reader, the reel symbol $"},
    {"светлое лицо", Fit::spoken, "screen reader, the reel symbol ☺"},
    {"тёмное лицо", Fit::spoken, "screen reader, the reel symbol ☻"},
    {"червы", Fit::spoken, "screen reader, the reel symbol ♥"},
    {"бубны", Fit::spoken, "screen reader, the reel symbol ♦"},
    {"трефы", Fit::spoken, "screen reader, the reel symbol ♣"},
    {"пики", Fit::spoken, "screen reader, the reel symbol ♠"},
    {"0 - нет, любая другая клавиша - да", Fit::spoken, "screen reader, the answers after a question"},
    {"Игра продолжается", Fit::spoken, "screen reader, the exit question answered no"},
    {" - сохранено.", Fit::spoken, "screen reader, after the name of a file saved"},
    {" - загружено.", Fit::spoken, "screen reader, after the name of a file loaded"},
    {"Отменено.", Fit::spoken, "screen reader, a file name prompt left with Esc"},
    {"Звук включён", Fit::spoken, "screen reader, F4 turned the sound on"},
    {"Звук выключен", Fit::spoken, "screen reader, F4 turned the sound off"},
};
inline constexpr std::size_t gameTextCount = std::size(gameTextSources);

// The text of gameTextSources[index] as the game writes it now.
std::string_view shownGameText(std::size_t index);

class GameText {
public:
    constexpr explicit GameText(std::size_t index) : index_(index) {}
    operator std::string_view() const { return shownGameText(index_); }
    // The cells its Russian text fills.
    constexpr std::size_t russianCells() const {
        std::size_t cells = 0;
        encodeCp866(gameTextSources[index_].russian, [&](char) { ++cells; });
        return cells;
    }

private:
    std::size_t index_;
};

namespace game_texts_detail {

void textMissingFromTheTable();  // not constexpr: calling it at compile time fails the build

consteval std::size_t indexOf(std::string_view russian) {
    for (std::size_t index = 0; index < gameTextCount; ++index)
        if (russian == gameTextSources[index].russian) return index;
    textMissingFromTheTable();
    return 0;
}

}  // namespace game_texts_detail

template <cp866_detail::Utf8Literal Source>
consteval GameText operator""_text() {
    return GameText{game_texts_detail::indexOf(Source.view())};
}

// The help file's name in the chosen language, as its catalogue names it ("kestrom.en.hlp"); the
// Russian help's own name when the catalogue names none.
inline constexpr char russianHelpFileName[] = "kestrom.hlp";
std::string_view helpFileName();

// Looks every text up once in the catalogue of the chosen language (platform/language.h) and
// keeps the translations that fit; the others, and all of them without a catalogue, stay Russian.
void lookUpGameTexts();
// Every text back in Russian.
void useRussianTexts();

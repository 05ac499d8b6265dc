'use strict';
// Every word the page shows, in each language it speaks. The library says
// what it finds in English; the page words each diagnostic again from its
// kind and values, so that both tables say the same thing. The English
// table words it exactly as the tool does (messages_test.js checks this).

const kLanguages = ['ru', 'en'];

// The plural form of n: English one/many, Russian one/few/many.
function pluralForm(language, n) {
    if (language === 'en') return n === 1 ? 0 : 1;
    const ten = n % 10;
    const hundred = n % 100;
    if (ten === 1 && hundred !== 11) return 0;
    if (ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14)) return 1;
    return 2;
}

// Counts are grouped as the language groups them; the file's own numbers
// never are.
function groupedNumber(language, n) {
    return Number(n).toLocaleString(language === 'ru' ? 'ru-RU' : 'en-US');
}

function counted(language, n, forms) {
    return `${groupedNumber(language, n)} ${forms[pluralForm(language, n)]}`;
}

// The values of a diagnostic, from the [name, text] pairs of the binding:
// v.name is the first text of that name, v.$every(name) all of them.
function valuesOf(pairs) {
    const values = {$every: (name) => pairs.filter(([n]) => n === name).map(([, text]) => text)};
    for (const [name, text] of pairs) if (!(name in values)) values[name] = text;
    return values;
}

const kEnglishDiagnostics = (() => {
    const fallBack = (from) => from === 'field13' ? `'field13' falls back to 0`
        : `'${from}' to 'field13' fall back to 0`;
    const linesUnread = (v) => `${v.all === undefined || v.all === 'yes' ? '' : 'at least '}` +
        `${v.more} ${v.more === '1' ? 'more line is' : 'more lines are'} not read`;
    const reasons = {
        'one-bit': () => 'more than one bit',
        'beyond-32-bits-of-hundredths': () => 'beyond 32 bits of hundredths',
        'beyond-32-bits': () => 'beyond 32 bits',
        'beyond-64-bits': () => 'beyond 64 bits',
    };
    const reason = (r) => {
        const bits = /^over-(\d+)-bits$/.exec(r);
        if (bits) return `too large for ${bits[1]} bits`;
        const digits = /^digits-(\d+)$/.exec(r);
        if (digits) return `cut to ${digits[1]} digits`;
        return reasons[r]();
    };
    const hints = {'': '', commands: '; scale type 1 has no commands',
        semicolons: "; its fields look separated by ';'", tabs: '; its fields look separated by tabs'};
    return {
        'too-few-commas': (v) => `the line has ${v.commas} ${v.commas === '1' ? 'comma' : 'commas'}, ` +
            `a PLU line needs 13: skipped${hints[v.hint || '']}`,
        'field-stopped-scan': (v) => {
            if (v.form === 'rest-ignored') {
                return `unexpected ${v.byte} in '${v.field}': the rest of the field is ignored`;
            }
            const head = v.form === 'empty' ? `'${v.field}' is empty`
                : `unexpected ${v.byte || 'end of field'} in '${v.field}'`;
            return head + (v.reads !== undefined ? `: it reads ${v.reads}, and` : ':') +
                ` ${fallBack(v.from)}`;
        },
        'number-cut': (v) => `'${v.field}' = ${v.written} is ` +
            `${v.$every('reason').map(reason).join(' and ')}: stored as ${v.stored}`,
        'text-cut': (v) => `the text is cut to ${v.width} bytes: ${v.dropped} ` +
            `${v.dropped === '1' ? 'byte' : 'bytes'} dropped`,
        'd-command-argument': (v) => ({
            'not-exactly-a': () => `the argument '${v.argument}' is not exactly A: it addresses ` +
                'PLU number 0, not all PLUs',
            'not-a-number': () => `the argument '${v.argument}' is neither A nor a number: it ` +
                `addresses PLU number ${v.pluno}`,
            'beyond-32-bits': () => `PLU number ${v.argument} is beyond 32 bits: it addresses ` +
                `PLU number ${v.pluno}`,
        })[v.form](),
        'input-ended-early': (v) => `the input ends at this ` +
            `${v.line === 'empty' ? 'empty line' : 'stop line'}: ${linesUnread(v)}`,
        'read-back-stopped': (v) => {
            if (v.form === 'no-208-line') {
                return 'the 207 line has no 208 line after it: the article is not written';
            }
            let why = v.form === 'no-line-end' ? `the ${v.line} line has no line end`
                : `the line has ${v.length} characters, a ${v.line} line has ${v.expected}`;
            if (v.mark) why += ' (the file starts with a UTF-8 byte-order mark)';
            if (v.more !== undefined) why += `; ${linesUnread(v)}`;
            return `the read-back stops here: ${why}`;
        },
        'byte-order-mark': (v) => v.mark === 'utf-8'
            ? 'the file starts with a UTF-8 byte-order mark, which is read as part of the first field'
            : 'the file starts with a UTF-16 byte-order mark: UTF-16 text cannot be read',
        'binary-source': () => 'the file starts with the binary PLU magic: it is a binary PLU ' +
            'file, not source text',
        'repeated-plu': (v) => `PLU ${v.pluno} repeats an earlier article of this file: the ` +
            'later one wins on the scale',
        'encoding': (v) => (v.character ? `the character ${v.character} has no Windows-1251 form`
            : 'invalid UTF-8') + ": written as '?'",
        'file-failed': (v) => v.reason,
        'line-too-long': (v) => `the line is longer than ${v.limit} bytes, the most a line may ` +
            'have: the conversion fails',
    };
})();

const kRussianDiagnostics = (() => {
    // The values stay as the library gives them, never regrouped.
    const n = (text, forms) => `${text} ${forms[pluralForm('ru', Number(text))]}`;
    const fallBack = (from) => from === 'field13' ? `'field13' принимает значение 0`
        : `поля с '${from}' по 'field13' принимают значение 0`;
    const linesUnread = (v) => `${v.all === undefined || v.all === 'yes' ? '' : 'не меньше '}` +
        `${n(v.more, ['строка не прочитана', 'строки не прочитаны', 'строк не прочитано'])}`;
    const reasons = {
        'one-bit': () => 'больше одного бита',
        'beyond-32-bits-of-hundredths': () => 'больше 32 бит в сотых',
        'beyond-32-bits': () => 'больше 32 бит',
        'beyond-64-bits': () => 'больше 64 бит',
    };
    const reason = (r) => {
        const bits = /^over-(\d+)-bits$/.exec(r);
        if (bits) return `не помещается в ${bits[1]} бит`;
        const digits = /^digits-(\d+)$/.exec(r);
        if (digits) return `обрезано до ${n(digits[1], ['цифры', 'цифр', 'цифр'])}`;
        return reasons[r]();
    };
    const hints = {'': '', commands: '; у весов типа 1 нет команд',
        semicolons: "; похоже, поля разделены знаком ';'", tabs: '; похоже, поля разделены табуляцией'};
    return {
        'too-few-commas': (v) => `в строке ${n(v.commas, ['запятая', 'запятые', 'запятых'])}, ` +
            `а в строке PLU их должно быть 13: строка пропущена${hints[v.hint || '']}`,
        'field-stopped-scan': (v) => {
            if (v.form === 'rest-ignored') {
                return `неожиданный знак ${v.byte} в '${v.field}': остаток поля не читается`;
            }
            const head = v.form === 'empty' ? `поле '${v.field}' пусто`
                : v.byte ? `неожиданный знак ${v.byte} в '${v.field}'`
                    : `поле '${v.field}' кончилось раньше времени`;
            return head + (v.reads !== undefined ? `: прочитано ${v.reads}, а` : ':') +
                ` ${fallBack(v.from)}`;
        },
        'number-cut': (v) => `'${v.field}' = ${v.written}: ` +
            `${v.$every('reason').map(reason).join(' и ')}; записано ${v.stored}`,
        'text-cut': (v) => `текст обрезан до ${n(v.width, ['байта', 'байт', 'байт'])}: ` +
            `${n(v.dropped, ['байт отброшен', 'байта отброшено', 'байт отброшено'])}`,
        'd-command-argument': (v) => ({
            'not-exactly-a': () => `аргумент '${v.argument}' — не ровно A: он указывает на ` +
                'PLU номер 0, а не на все PLU',
            'not-a-number': () => `аргумент '${v.argument}' — ни A, ни число: он указывает на ` +
                `PLU номер ${v.pluno}`,
            'beyond-32-bits': () => `номер PLU ${v.argument} больше 32 бит: он указывает на ` +
                `PLU номер ${v.pluno}`,
        })[v.form](),
        'input-ended-early': (v) => `ввод кончается на этой ` +
            `${v.line === 'empty' ? 'пустой строке' : 'строке остановки'}: ${linesUnread(v)}`,
        'read-back-stopped': (v) => {
            if (v.form === 'no-208-line') {
                return 'за строкой 207 нет строки 208: товар не записан';
            }
            let why = v.form === 'no-line-end' ? `у строки ${v.line} нет конца строки`
                : `в строке ${n(v.length, ['знак', 'знака', 'знаков'])}, а в строке ${v.line} ` +
                  `их ${v.expected}`;
            if (v.mark) why += ' (файл начинается с метки порядка байтов UTF-8)';
            if (v.more !== undefined) why += `; ${linesUnread(v)}`;
            return `обратное чтение останавливается здесь: ${why}`;
        },
        'byte-order-mark': (v) => v.mark === 'utf-8'
            ? 'файл начинается с метки порядка байтов UTF-8, она читается как часть первого поля'
            : 'файл начинается с метки порядка байтов UTF-16: текст в UTF-16 прочитать нельзя',
        'binary-source': () => 'файл начинается с сигнатуры двоичного файла PLU: это двоичный ' +
            'файл PLU, а не исходный текст',
        'repeated-plu': (v) => `PLU ${v.pluno} повторяет более ранний товар этого файла: на ` +
            'весах остаётся последний',
        'encoding': (v) => (v.character ? `у символа ${v.character} нет формы в Windows-1251`
            : 'неверный UTF-8') + ": записан знак '?'",
        'file-failed': (v) => `файл не удалось ${({open: 'открыть', read: 'прочитать',
            create: 'создать', write: 'записать', replace: 'заменить'})[v.operation]}: ${v.reason}`,
        'line-too-long': (v) => `строка длиннее ${n(v.limit, ['байта', 'байт', 'байт'])} — ` +
            'больше, чем может быть в строке: преобразование не выполнено',
    };
})();

const kDiagnosticTexts = {en: kEnglishDiagnostics, ru: kRussianDiagnostics};

// A diagnostic of the library in `language`, from its kind and values.
function diagnosticText(language, diagnostic) {
    const wording = kDiagnosticTexts[language][diagnostic.kind];
    return wording ? wording(valuesOf(diagnostic.values || [])) : diagnostic.message;
}

if (typeof module !== 'undefined') {
    module.exports = {kLanguages, kDiagnosticTexts, diagnosticText, pluralForm, counted};
}

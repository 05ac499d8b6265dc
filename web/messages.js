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

// What the line that the read-back of type-0 scale text stops at is, from
// its values: "stop" names the case; a case the table lacks keeps the
// library's "reason".
const kReadBackReasons = (() => {
    const characters = (n) => `${n} ${n === '1' ? 'character' : 'characters'}`;
    const ruCharacters = (n) => `${n} ${['знака', 'знаков', 'знаков'][pluralForm('ru', Number(n))]}`;
    const ruRecord = (v) => v.record === 'command' ? 'команды' : 'товара';
    const english = {
        'not-the-208-line': (v) => `a line of ${characters(v.length)} where the 208 line of the ` +
            `${v.record} on line ${v.at} belongs`,
        '208-differs': (v) => 'a 208 line whose operation or PLU number differs from that of ' +
            `the ${v.record}'s 207 line on line ${v.at}`,
        '207-unended': () => 'a 207 line without a line end',
        '208-alone': () => 'a 208 line with no 207 line before it',
        'unknown-line': (v) => `a line of ${characters(v.length)} that type 0 does not write`,
        'no-208-line': () => 'a 207 line with no 208 line after it',
    };
    const russian = {
        'not-the-208-line': (v) => `строка из ${ruCharacters(v.length)} там, где должна быть ` +
            `строка 208 ${ruRecord(v)} со строки ${v.at}`,
        '208-differs': (v) => 'строка 208, у которой операция или номер PLU не те, что в ' +
            `строке 207 ${ruRecord(v)} на строке ${v.at}`,
        '207-unended': () => 'строка 207 без конца строки',
        '208-alone': () => 'строка 208 без строки 207 перед ней',
        'unknown-line': (v) => `строка из ${ruCharacters(v.length)}, которую тип 0 не пишет`,
        'no-208-line': () => 'строка 207 без строки 208 после неё',
    };
    const worded = (table) => (v) => (table[v.stop] || (() => v.reason))(v);
    return {en: worded(english), ru: worded(russian)};
})();

// The findings of the readers and checkers: a field with what was expected
// and found in it, or a text of the library's own.
const kFindingKinds = ['binary-structure', 'binary-content', 'binary-loss', 'scale-text-field',
    'scale-text-line', 'scale-text-pairing', 'scale-text-line-end'];

const kEnglishDiagnostics = (() => {
    const finding = (v) => v.field === undefined ? v.text
        : `${v.field}: expected ${v.expected}, found ${v.found}`;
    const characters = (n) => `${n} ${n === '1' ? 'character' : 'characters'}`;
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
                return `the 207 line has no 208 line after it: the ${v.record} is not written`;
            }
            let why = kReadBackReasons.en(v);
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
        'encoding': (v) => v.form === 'looks-like-windows-1251'
            ? 'the first line with a byte above 0x7F is not UTF-8 and looks like Windows-1251: ' +
                "what is not UTF-8, or has no Windows-1251 form, is written as '?', told here " +
                'once for the whole source (--encoding auto keeps the bytes)'
            : (v.character ? `the character ${v.character} has no Windows-1251 form`
                : 'invalid UTF-8') + ": written as '?'",
        'utf-8-recognised': (v) => (v.by === 'mark'
            ? 'the source starts with a UTF-8 byte-order mark'
            : 'the source is UTF-8, as this line shows') + ': its texts are converted to ' +
            'Windows-1251 (--encoding windows-1251 keeps the bytes as they stand)',
        'file-failed': (v) => v.reason,
        'stale-temporary': (v) => `removed ${v.name} beside it, a temporary file of a ` +
            'conversion that never finished',
        'line-too-long': (v) => `the ${v.form === 'record' ? 'record' : 'line'} is longer than ` +
            `${v.limit} bytes, the most a line may have: the conversion fails`,
        'required-column': (v) => `the header has no '${v.column}' column: nothing is converted` +
            (v.column === 'price' ? ', so that no price of 0 reaches a scale'
                : ', as no article has a PLU number'),
        'column-missing': (v) => {
            const columns = v.$every('column');
            const text = columns.includes('text');
            return `the header has no column for ${columns.map((c) => `'${c}'`).join(', ')}: ` +
                (columns.length === 1 ? `it reads ${text ? 'empty' : '0'}`
                    : `they read 0${text ? ' (the text: empty)' : ''}`);
        },
        'column-unknown': (v) => `the column '${v.name}' names ` +
            (v.form === 'repeated' ? `'${v.column}' a second time` : 'no field') +
            ': its cells are ignored',
        'unclosed-quote': () => 'the quote opened here is not closed before the input ends',
        'line-end-in-quotes': () => 'a line end inside a quoted cell is read as a space',
        'row-length': (v) => `the row has ${v.cells} ${v.cells === '1' ? 'cell' : 'cells'}, ` +
            `the header ${v.width}: ` +
            (v.form === 'short' ? 'the missing cells read 0' : 'the cells past them are ignored'),
        'cell-not-number': (v) => `column '${v.column}': '${v.cell}' is not a plain ` +
            `${v.number === 'decimal' ? 'decimal' : 'unsigned integer'}: ${v.stored} is stored`,
        'cell-formatted': (v) => `column '${v.column}': '${v.cell}' is read as ${v.read}`,
        'item-code-exponent': (v) => `column 'itemCode': '${v.cell}' is in scientific notation, ` +
            "which has lost the code's digits: format the column as text (or as a number without " +
            'decimals) and export it again',
        'command-ignored': (v) => v.form === 'no-commands'
            ? 'scale type 1 has no commands: the row is skipped'
            : `the command '${v.command}' is not a D command: the row is skipped`,
        'text-comma': (v) => 'the text holds a comma, where a source line ends it: ' +
            (v.form === 'cut' ? '' : 'it comes back ') +
            `cut to ${v.bytes} ${v.bytes === '1' ? 'byte' : 'bytes'}`,
        'text-dropped': (v) => `a 14th comma ends the text: '${v.dropped}' after it is dropped`,
        'control-byte': (v) => `the text holds the control byte ${v.byte}, which is written to ` +
            `the scale${v.more === '0' ? '' : ` (and ${v.more} more)`}`,
        'value-changed': (v) => `'${v.field}' = ${v.written} is stored as ${v.stored}, not ` +
            `${v.exact}: single precision does not hold it`,
        'space-in-number': (v) => v.form === 'inside'
            ? `'${v.field}' = '${v.written}' has a space inside its number: it reads ${v.reads}`
            : `'${v.field}' = '${v.written}' has white space around its number`,
        ...Object.fromEntries(kFindingKinds.map((kind) => [kind, finding])),
        'scale-text-line': (v) => v.form !== 'unknown-length' ? finding(v)
            : `expected a line of ${v.article207} or ${v.article208} characters (an article), ` +
              `${v.command207} or ${v.command208} (a command), at least ${v.passThrough} ` +
              `(a pass-through line) or REPEAT_TRS, found ${characters(v.length)}`,
        'scale-text-pairing': (v) => ({
            'file-ends': () => `the ${v.record}'s 207 line has no 208 line after it: the file ends`,
            'not-the-208-line': () => `expected the 208 line of the ${v.record} on line ${v.line}, ` +
                `found a line of ${characters(v.length)}`,
            '208-alone': () => `a 208 line with no 207 line of its ${v.record} before it`,
        }[v.form] || (() => finding(v)))(),
        'scale-text-line-end': (v) => ({
            'no-line-end': 'the file ends without a line end: the conversion ends every line in CR LF',
            'lf-alone': 'the line ends in LF alone: the conversion writes CR LF',
        }[v.form] || finding(v)),
    };
})();

const kRussianDiagnostics = (() => {
    // The values stay as the library gives them, never regrouped.
    const n = (text, forms) => `${text} ${forms[pluralForm('ru', Number(text))]}`;
    const finding = (v) => v.field === undefined ? v.text
        : `${v.field}: ожидалось ${v.expected}, найдено ${v.found}`;
    const record = (v) => v.record === 'command' ? 'команды' : 'товара';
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
                return `за строкой 207 нет строки 208: ${v.record === 'command' ? 'команда не ' +
                    'записана' : 'товар не записан'}`;
            }
            let why = kReadBackReasons.ru(v);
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
        'encoding': (v) => v.form === 'looks-like-windows-1251'
            ? 'первая строка с байтом больше 0x7F — не UTF-8 и похожа на Windows-1251: всё, ' +
                "что не UTF-8 или не имеет формы в Windows-1251, записывается знаком '?'; " +
                'сказано один раз на весь файл (--encoding auto сохраняет байты)'
            : (v.character ? `у символа ${v.character} нет формы в Windows-1251`
                : 'неверный UTF-8') + ": записан знак '?'",
        'utf-8-recognised': (v) => (v.by === 'mark'
            ? 'файл начинается с метки порядка байтов UTF-8'
            : 'исходный текст в UTF-8, как показывает эта строка') + ': его тексты ' +
            'преобразуются в Windows-1251 (--encoding windows-1251 оставляет байты как есть)',
        'file-failed': (v) => `файл не удалось ${({open: 'открыть', read: 'прочитать',
            create: 'создать', write: 'записать', replace: 'заменить'})[v.operation]}: ${v.reason}`,
        'stale-temporary': (v) => `удалён ${v.name} рядом с ним — временный файл ` +
            'преобразования, которое не завершилось',
        'line-too-long': (v) => `${v.form === 'record' ? 'запись' : 'строка'} длиннее ` +
            `${n(v.limit, ['байта', 'байт', 'байт'])} — ` +
            'больше, чем может быть в строке: преобразование не выполнено',
        'required-column': (v) => `в заголовке нет столбца '${v.column}': ничего не ` +
            'преобразовано' + (v.column === 'price' ? ', чтобы на весы не попала цена 0'
                : ', потому что у товаров нет номера PLU'),
        'column-missing': (v) => {
            const columns = v.$every('column');
            const text = columns.includes('text');
            return `в заголовке нет ${columns.length === 1 ? 'столбца' : 'столбцов'} ` +
                `${columns.map((c) => `'${c}'`).join(', ')}: ` +
                (columns.length === 1 ? (text ? 'текст пуст' : 'читается 0')
                    : `читаются как 0${text ? ' (текст пуст)' : ''}`);
        },
        'column-unknown': (v) => `столбец '${v.name}' ` +
            (v.form === 'repeated' ? `повторно называет '${v.column}'` : 'не называет ни одного поля') +
            ': его ячейки не читаются',
        'unclosed-quote': () => 'открытая здесь кавычка не закрыта до конца файла',
        'line-end-in-quotes': () => 'перевод строки внутри ячейки в кавычках читается как пробел',
        'row-length': (v) => `в строке таблицы ${n(v.cells, ['ячейка', 'ячейки', 'ячеек'])}, ` +
            `в заголовке ${v.width}: ` +
            (v.form === 'short' ? 'недостающие ячейки читаются как 0' : 'лишние ячейки не читаются'),
        'cell-not-number': (v) => `столбец '${v.column}': '${v.cell}' — не ` +
            `${v.number === 'decimal' ? 'простое десятичное число' : 'простое целое без знака'}: ` +
            `записано ${v.stored}`,
        'cell-formatted': (v) => `столбец '${v.column}': '${v.cell}' читается как ${v.read}`,
        'item-code-exponent': (v) => `столбец 'itemCode': '${v.cell}' записан в экспоненциальной ` +
            'форме, и цифры кода уже потеряны: задайте столбцу текстовый формат (или числовой без ' +
            'десятичных знаков) и выгрузите таблицу снова',
        'command-ignored': (v) => v.form === 'no-commands'
            ? 'у весов типа 1 нет команд: строка таблицы пропущена'
            : `команда '${v.command}' — не команда D: строка таблицы пропущена`,
        'text-comma': (v) => 'в тексте есть запятая, на которой строка исходного текста его ' +
            `обрывает: ${v.form === 'cut' ? 'текст обрезан' : 'текст вернётся обрезанным'} до ` +
            `${n(v.bytes, ['байта', 'байт', 'байт'])}`,
        'text-dropped': (v) => `14-я запятая завершает текст: '${v.dropped}' после неё ` +
            'отбрасывается',
        'control-byte': (v) => `в тексте управляющий байт ${v.byte}, он записывается на весы` +
            (v.more === '0' ? '' : ` (и ещё ${v.more})`),
        'value-changed': (v) => `'${v.field}' = ${v.written} хранится как ${v.stored}, а не ` +
            `${v.exact}: одинарная точность его не вмещает`,
        'space-in-number': (v) => v.form === 'inside'
            ? `в числе '${v.field}' = '${v.written}' есть пробел: оно читается как ${v.reads}`
            : `вокруг числа '${v.field}' = '${v.written}' есть пробельные символы`,
        // A text of the library's own stays as it is.
        ...Object.fromEntries(kFindingKinds.map((kind) => [kind, finding])),
        // What no source line gives back, in words of its own; the bytes found stay as found.
        'binary-loss': (v) => {
            const expected = {
                'text': 'без пробела в начале, без запятой и без LF',
                'sheet-text': 'без пробела в начале, без конца строки и без байта 0x98',
                'price': 'значение, которое даёт беззнаковое десятичное число одинарной точности',
                'field10': 'значение, которое даёт беззнаковое десятичное число одинарной точности',
                'negative-pluno': '0 или больше',
                'short-block': `${v.records} записей перед другим блоком PLU`,
            }[v.loss];
            const field = {'text': 'запись PLU: текст', 'sheet-text': 'запись PLU: текст',
                'price': 'запись PLU: цена', 'field10': 'запись PLU: field10',
                'negative-pluno': 'запись PLU: номер PLU', 'short-block': 'блок PLU'}[v.loss];
            return expected ? `${field}: ожидалось ${expected}, найдено ${v.found}` : finding(v);
        },
        'scale-text-line': (v) => v.form !== 'unknown-length' ? finding(v)
            : `ожидалась строка из ${v.article207} или ${v.article208} знаков (товар), ` +
              `${v.command207} или ${v.command208} (команда), не меньше ${v.passThrough} ` +
              `(строка для передачи) или 'REPEAT_TRS', найдена строка из ` +
              `${n(v.length, ['знака', 'знаков', 'знаков'])}`,
        'scale-text-pairing': (v) => ({
            'file-ends': () => `за строкой 207 ${record(v)} нет строки 208: файл кончается`,
            'not-the-208-line': () => `ожидалась строка 208 ${record(v)} со строки ${v.line}, ` +
                `найдена строка из ${n(v.length, ['знака', 'знаков', 'знаков'])}`,
            '208-alone': () => `строка 208 без строки 207 своего ${v.record === 'command'
                ? 'команды' : 'товара'} перед ней`,
        }[v.form] || (() => finding(v)))(),
        'scale-text-line-end': (v) => ({
            'no-line-end': 'файл заканчивается без конца строки: преобразование заканчивает ' +
                'каждую строку на CR LF',
            'lf-alone': 'строка заканчивается одним LF: преобразование пишет CR LF',
        }[v.form] || finding(v)),
    };
})();

const kDiagnosticTexts = {en: kEnglishDiagnostics, ru: kRussianDiagnostics};

// Whether a diagnostic is shown in the library's own words: one of no
// kind, or a finding that carries its text alone.
function isLibraryText(diagnostic) {
    return !diagnostic.kind || (kFindingKinds.includes(diagnostic.kind) &&
        (diagnostic.values || []).every(([name]) => name === 'text'));
}

// A diagnostic of the library in `language`, from its kind and values.
function diagnosticText(language, diagnostic) {
    const wording = kDiagnosticTexts[language][diagnostic.kind];
    return wording ? wording(valuesOf(diagnostic.values || [])) : diagnostic.message;
}

// The page's own texts. An entry is a text, or a function of the values
// it shows, of c(n, forms), a count in the language's plural form, and of
// g(n), a count grouped as the language groups it.
const kPageTexts = {
    en: {
        'language': 'Language',
        'title': 'pluconv: check and convert PLU files',
        'intro': 'Checks, shows and converts PLU files for weighing scales. It all runs in this ' +
            'browser: no file leaves this computer, and nothing needs to be installed.',
        'drop': 'Drop a file here',
        'or': 'or',
        'choose': 'Choose files…',
        'drop-hint': "A PLU source text, a spreadsheet's CSV, a binary PLU file or type-0 scale " +
            'text; two binary PLU ' +
            'files are compared.',
        'encoding-choice': "The source's texts:",
        'encoding-auto': 'found from the file',
        'encoding-windows-1251': "Windows-1251 (the scale's bytes, as they stand)",
        'encoding-utf-8': 'UTF-8 (converted to Windows-1251 for the scale; scale text reads back as UTF-8)',
        'starting': 'Starting…',
        'ready': 'Ready: drop or choose a file.',
        'open-files': 'Open files',
        'help-title': 'What to do',
        'help-1': 'Drop the PLU source text (the list of articles, one per line, fields separated by commas), a spreadsheet saved as CSV with a header row, or a binary PLU file here.',
        'help-2': 'The page checks it: each problem is listed with its line, and the articles are shown in the table.',
        'help-3': 'Download the binary file (.plu) when nothing is wrong: that is the file the scale loads. Scale text of type 0 or 1 is for scales that read text.',
        'help-4': 'Nothing leaves this computer; nothing is changed until you download.',
        'glossary-title': 'The fields',
        'diagnostics': 'Diagnostics',
        'check-for': 'Check for',
        'for-binary': 'the binary file',
        'for-type-0': 'scale text type 0',
        'for-type-1': 'scale text type 1',
        'articles': 'Articles',
        'pages': 'Pages of the table',
        'first-page': 'First page',
        'previous-page': 'Previous page',
        'next-page': 'Next page',
        'last-page': 'Last page',
        'rows-per-page': 'Rows per page',
        'go-to-row': 'Go to row',
        'articles-scroll': 'Articles, scrolls sideways',
        'differences-scroll': 'Differences, scrolls sideways',
        'all-columns': 'Show the scale settings (field3, field5–field13)',
        'print': 'Print the price list',
        'col-row': 'Row', 'col-pluno': 'PLU', 'col-itemCode': 'Item code', 'col-text': 'Text',
        'col-price': 'Price', 'col-offset': 'Offset', 'col-change': 'Change', 'col-where': 'Where',
        'tip-row': 'The row of the table, counted from 1',
        'tip-pluno': 'PLU number: the number the scale calls the article by',
        'tip-itemCode': 'Item code: the 13-digit code printed as the barcode',
        'tip-text': 'Text: the article name the scale shows and prints, at most 28 bytes',
        'tip-price': 'Price per unit, in the currency\'s main unit with hundredths',
        'tip-setting': (v) => `${v.field}: a scale setting that the format stores but does not define`,
        'tip-flags': (v) => `${v.field}: flag bits of the article`,
        'tip-offset': 'Offset: where the record starts in the binary file, in bytes',
        'gloss-pluno': 'PLU number — the number the scale calls the article by (1 and up).',
        'gloss-itemCode': 'Item code — 13 digits, printed as the barcode; always shown as written, never grouped.',
        'gloss-price': 'Price — per unit, with hundredths; stored as a whole number of hundredths.',
        'gloss-text': 'Text — the article name, at most 28 bytes in Windows-1251; a longer one is cut.',
        'gloss-flags': 'field11, field13 — flags: one bit each.',
        'gloss-other': 'field3, field5–field10, field12 — scale settings that the format stores but does not define; they are kept as written.',
        'kind-source': 'PLU source text',
        'kind-binary': 'binary PLU file',
        'kind-scale-text-0': 'scale text of type 0',
        'kind-scale-text-1': 'scale text of type 1',
        'kind-not-text-png': 'a PNG image, not a PLU file',
        'kind-not-text-zip': 'a ZIP archive or an .xlsx workbook, not a PLU file',
        'kind-not-text-pdf': 'a PDF document, not a PLU file',
        'kind-not-text-gzip': 'a gzip-compressed file, not a PLU file',
        'kind-not-text': 'not text, and so not a PLU file',
        'summary-not-text': 'Drop the PLU source text, a binary PLU file or type-0 scale text.',
        'kind-spreadsheet': "a spreadsheet's CSV",
        'download-spreadsheet': 'Download for a spreadsheet (CSV)',
        'sheet-dialect': 'Spreadsheet: ',
        'dialect-comma': 'comma-separated, decimal point',
        'dialect-semicolon': 'semicolon-separated, decimal comma (Russian locale)',
        'one-or-two': 'Drop one file, or two binary PLU files to compare.',
        'reading': (v) => `Reading ${v.names.join(' and ')}…`,
        'read': (v, c) => `Read ${v.name} (${c(v.size, ['byte', 'bytes'])}) in ${v.seconds} s.`,
        'summary-source': (v, c) => `${c(v.linesRead, ['line', 'lines'])} read: ` +
            `${c(v.articles, ['article', 'articles'])}, ${c(v.commands, ['command', 'commands'])}, ` +
            `${c(v.skipped, ['line', 'lines'])} skipped.`,
        'summary-type0': (v, c) => `${c(v.lines, ['line', 'lines'])} checked. Read back into ` +
            `source text: ${c(v.articles, ['article', 'articles'])}` +
            (v.commands > 0 ? `, ${c(v.commands, ['command', 'commands'])}` : '') +
            (v.line > 0 ? `, up to line ${v.line}, ${v.reason}.` : '.'),
        'summary-type1': 'Scale text of type 1 does not read back into source text.',
        'summary-invalid': (v, c) => `Not a valid binary PLU file: ${v.fault}. The ` +
            `${c(v.records, ['record', 'records'])} before the fault ${v.records === 1 ? 'is' : 'are'} shown.`,
        'summary-valid': (v, c) => `A valid binary PLU file of ${c(v.records, ['record', 'records'])}` +
            (v.losses === 0 ? '; its source text converts back into it byte for byte.'
                : `; ${c(v.losses, ['record has', 'records have'])} no source line that gives them back.`),
        'download-binary': 'Download the binary file',
        'download-scale-text-0': 'Download scale text type 0',
        'download-scale-text-1': 'Download scale text type 1',
        'download-source': 'Download the source text',
        'with-warnings': (v, c) => ` (${c(v.count, ['warning', 'warnings'])})`,
        'no-articles': 'No articles: there is nothing to download for the scale.',
        'go-ahead': (v, c) => `${c(v.count, ['warning', 'warnings'])}: download anyway?`,
        'go-ahead-detail': 'The file is made as the list above says: lines may be skipped and values changed.',
        'download-anyway': 'Download anyway',
        'cancel': 'Cancel',
        'converting': 'Converting…',
        'saved': (v, c) => `Saved ${v.name} (${c(v.size, ['byte', 'bytes'])}).`,
        'conversion-failed': (v) => `The conversion failed with result ${v.result}.`,
        'spreadsheet-not-written': 'The spreadsheet could not be written.',
        'nothing': 'Nothing to report.',
        'errors': ['error', 'errors'], 'warnings': ['warning', 'warnings'], 'notes': ['note', 'notes'],
        'severity-error': 'error', 'severity-warning': 'warning', 'severity-note': 'note',
        'no-source-line': 'no source line',
        'lost-records': (v, c) => `${c(v.count, ['record', 'records'])} that no source line gives back`,
        'more': (v, c) => `…and ${c(v.count, ['more', 'more'])}.`,
        'show-line': (v) => `Show line ${v.line}`,
        'finding-line': (v) => `Finding line ${v.line}…`,
        'no-line': (v) => `The file has no line ${v.line}.`,
        'line-column': (v) => `Line ${v.line}, column ${v.column}:`,
        'offset': (v) => `offset ${v.offset}`,
        'issue': (v) => `${v.field}: expected ${v.expected}, found ${v.found}`,
        'no-record-at': (v) => `No record was read at offset ${v.offset}.`,
        'checking': 'Checking…',
        'reading-rows': 'Reading the rows…',
        'no-records': 'No records.',
        'rows-of': (v, c, g) => `Rows ${g(v.first)}–${g(v.last)} of ${g(v.count)}`,
        'delete-all': 'D command: delete all PLUs',
        'delete-one': (v) => `D command: delete PLU ${v.pluno}`,
        'worker-stopped': (v) => `The worker stopped: ${v.reason}`,
        'not-loaded': (v) => `The library did not load: ${v.reason}`,
        'unreadable-pair': 'The files could not be read.',
        'not-two-binaries': 'Two files are compared only when both are binary PLU files.',
        'compared': (v) => `Compared ${v.a} with ${v.b} in ${v.seconds} s.`,
        'same-files': (v) => `${v.a} and ${v.b} hold the same commands and records in the same order.`,
        'differences': (v, c) => c(v.count, ['difference', 'differences']),
        'diff-fault': (v) => ` ${v.name} is not a valid binary PLU file: ${v.fault}; the comparison stops there.`,
        'diff-changed': 'changed', 'diff-added': 'added', 'diff-removed': 'removed',
        'diff-order': 'in another order', 'diff-command-changed': 'commands changed',
        'diff-command-added': 'commands added', 'diff-command-removed': 'commands removed',
        'change-changed': 'changed', 'change-added': 'added', 'change-removed': 'removed',
        'change-order': 'order',
        'before-first-command': 'before the first command',
        'after-command': (v) => `after command ${v.stretch}, ${v.command}`,
        'repeat': (v) => `${v.pluno} (repeat ${v.occurrence})`,
        'command-n': (v) => `command ${v.stretch}`,
        'command-added': (v) => `${v.command} added`,
        'command-removed': (v) => `${v.command} removed`,
        'order-text': (v) => `comes after PLU ${v.pluno} in the second file, before it in the first`,
        'other-flags': (v) => `, other flag bits ${v.a} → ${v.b}`,
        'help-edit': 'To change a price or a text, click it in the table (or Tab to it and press Enter), type, and press Enter; Escape leaves it as it was. The edited file downloads like any other. Edits are kept in this browser, with the file itself up to 8 MB, until you press "Forget".',
        'undo': 'Undo the last edit',
        'show-changes': 'Show the changes',
        'forget': 'Forget the edits on this computer',
        'edit-hint': 'Click to edit; Enter keeps the change, Escape leaves it',
        'edit-price': (v) => `Price of PLU ${v.pluno}, ${v.price}: edit`,
        'edit-text': (v) => `Text of PLU ${v.pluno}: edit`,
        'editing-price': (v) => `New price of PLU ${v.pluno}`,
        'editing-text': (v) => `New text of PLU ${v.pluno}`,
        'edit-not-a-price': 'Not a price: type digits, with hundredths after a point or a comma.',
        'edit-outside-cp1251': (v) => `'${v.character}' has no code in Windows-1251, which the scale reads.`,
        'edit-comma': 'A comma ends the text in source text and in scale text of type 0.',
        'edit-control-character': 'A text holds no tabs or other control characters.',
        'edit-stored-price': (v) => `Stored as ${v.price}.`,
        'edit-stored-text': (v) => `Stored as '${v.text}'.`,
        'editing': 'Making the edit…',
        'edit-refused': (v) => `The edit of PLU ${v.pluno} was not made.`,
        'edited': (v) => `PLU ${v.pluno} edited.`,
        'edit-count': (v, c) => `${c(v.count, ['edit', 'edits'])}.`,
        'undoing': 'Undoing…',
        'undone': (v, c) => `Undone; ${c(v.count, ['edit remains', 'edits remain'])}.`,
        'edited-name': (v) => `${v.name}, edited`,
        'comparing': 'Comparing…',
        'not-kept': (v) => `The edits could not be kept for a reload: ${v.reason}`,
        'restored': (v, c) => `${c(v.count, ['edit', 'edits'])} of ${v.name} made again from the last visit.`,
        'kept-ask': (v, c) => `Edits of ${v.name} are kept on this computer (${c(v.count, ['edit', 'edits'])}): open the same file to go on with them.`,
        'not-forgotten': (v) => `The kept edits could not be removed: ${v.reason}`,
        'forgotten': 'Nothing of the edits is kept on this computer any more.',
    },
    ru: {
        'language': 'Язык',
        'title': 'pluconv: проверка и преобразование файлов PLU',
        'intro': 'Проверяет, показывает и преобразует файлы PLU для весов. Всё работает в этом ' +
            'браузере: файлы не покидают компьютер, ничего устанавливать не нужно.',
        'drop': 'Перетащите файл сюда',
        'or': 'или',
        'choose': 'Выбрать файлы…',
        'drop-hint': 'Исходный текст PLU, таблица CSV, двоичный файл PLU или текст для весов ' +
            'типа 0; два ' +
            'двоичных файла PLU сравниваются.',
        'encoding-choice': 'Тексты исходного файла:',
        'encoding-auto': 'определить по файлу',
        'encoding-windows-1251': 'Windows-1251 (байты для весов как есть)',
        'encoding-utf-8': 'UTF-8 (для весов переводятся в Windows-1251; текст для весов читается обратно в UTF-8)',
        'starting': 'Запуск…',
        'ready': 'Готово: перетащите или выберите файл.',
        'open-files': 'Открыть файлы',
        'help-title': 'Что делать',
        'help-1': 'Перетащите сюда исходный текст PLU (список товаров, по одному в строке, поля через запятую), таблицу, сохранённую как CSV со строкой заголовка, или двоичный файл PLU.',
        'help-2': 'Страница проверит его: каждая ошибка показана со своей строкой, а товары — в таблице.',
        'help-3': 'Скачайте двоичный файл (.plu), когда ошибок нет: этот файл загружают в весы. Текст для весов типа 0 или 1 нужен весам, которые читают текст.',
        'help-4': 'Файлы не покидают компьютер; ничего не меняется, пока вы не скачаете файл.',
        'glossary-title': 'Поля',
        'diagnostics': 'Замечания',
        'check-for': 'Проверить для',
        'for-binary': 'двоичного файла',
        'for-type-0': 'текста для весов типа 0',
        'for-type-1': 'текста для весов типа 1',
        'articles': 'Товары',
        'pages': 'Страницы таблицы',
        'first-page': 'Первая страница',
        'previous-page': 'Предыдущая страница',
        'next-page': 'Следующая страница',
        'last-page': 'Последняя страница',
        'rows-per-page': 'Строк на странице',
        'go-to-row': 'Перейти к строке',
        'articles-scroll': 'Товары, прокрутка вбок',
        'differences-scroll': 'Различия, прокрутка вбок',
        'all-columns': 'Показать настройки весов (field3, field5–field13)',
        'print': 'Напечатать прейскурант',
        'col-row': 'Строка', 'col-pluno': 'PLU', 'col-itemCode': 'Код товара', 'col-text': 'Текст',
        'col-price': 'Цена', 'col-offset': 'Смещение', 'col-change': 'Изменение', 'col-where': 'Где',
        'tip-row': 'Строка таблицы, считая с 1',
        'tip-pluno': 'Номер PLU: номер, под которым товар известен весам',
        'tip-itemCode': 'Код товара: 13 цифр, печатаются штрихкодом',
        'tip-text': 'Текст: название товара, которое весы показывают и печатают, не длиннее 28 байт',
        'tip-price': 'Цена за единицу, в рублях с копейками',
        'tip-setting': (v) => `${v.field}: настройка весов, которую формат хранит, но не определяет`,
        'tip-flags': (v) => `${v.field}: флаги товара`,
        'tip-offset': 'Смещение: где запись начинается в двоичном файле, в байтах',
        'gloss-pluno': 'Номер PLU — номер, под которым товар известен весам (от 1).',
        'gloss-itemCode': 'Код товара — 13 цифр, печатаются штрихкодом; всегда показаны как записаны, без разрядов.',
        'gloss-price': 'Цена — за единицу, с копейками; хранится целым числом копеек.',
        'gloss-text': 'Текст — название товара, не длиннее 28 байт в Windows-1251; длинное обрезается.',
        'gloss-flags': 'field11, field13 — флаги: по одному биту.',
        'gloss-other': 'field3, field5–field10, field12 — настройки весов, которые формат хранит, но не определяет; они сохраняются как записаны.',
        'kind-source': 'исходный текст PLU',
        'kind-binary': 'двоичный файл PLU',
        'kind-scale-text-0': 'текст для весов типа 0',
        'kind-scale-text-1': 'текст для весов типа 1',
        'kind-spreadsheet': 'таблица CSV',
        'kind-not-text-png': 'изображение PNG, а не файл PLU',
        'kind-not-text-zip': 'архив ZIP или книга .xlsx, а не файл PLU',
        'kind-not-text-pdf': 'документ PDF, а не файл PLU',
        'kind-not-text-gzip': 'файл, сжатый gzip, а не файл PLU',
        'kind-not-text': 'не текст, а значит, не файл PLU',
        'summary-not-text': 'Перетащите исходный текст PLU, двоичный файл PLU или текст для весов типа 0.',
        'download-spreadsheet': 'Скачать для электронной таблицы (CSV)',
        'sheet-dialect': 'Таблица: ',
        'dialect-comma': 'через запятую, десятичная точка',
        'dialect-semicolon': 'через точку с запятой, десятичная запятая (русская локаль)',
        'one-or-two': 'Перетащите один файл или два двоичных файла PLU для сравнения.',
        'reading': (v) => `Чтение ${v.names.join(' и ')}…`,
        'read': (v, c) => `Прочитан ${v.name} (${c(v.size, ['байт', 'байта', 'байт'])}) за ${v.seconds} с.`,
        'summary-source': (v, c) => `Прочитано ${c(v.linesRead, ['строка', 'строки', 'строк'])}: ` +
            `${c(v.articles, ['товар', 'товара', 'товаров'])}, ${c(v.commands, ['команда', 'команды', 'команд'])}, ` +
            `пропущено ${c(v.skipped, ['строка', 'строки', 'строк'])}.`,
        'summary-type0': (v, c) => `Проверено ${c(v.lines, ['строка', 'строки', 'строк'])}. Прочитано ` +
            `обратно в исходный текст: ${c(v.articles, ['товар', 'товара', 'товаров'])}` +
            (v.commands > 0 ? `, ${c(v.commands, ['команда', 'команды', 'команд'])}` : '') +
            (v.line > 0 ? `, до строки ${v.line} (${v.reason}).` : '.'),
        'summary-type1': 'Текст для весов типа 1 не читается обратно в исходный текст.',
        'summary-invalid': (v, c) => `Это не правильный двоичный файл PLU: ${v.fault}. Показаны ` +
            `${c(v.records, ['запись', 'записи', 'записей'])} до ошибки.`,
        'summary-valid': (v, c) => `Правильный двоичный файл PLU, ${c(v.records, ['запись', 'записи', 'записей'])}` +
            (v.losses === 0 ? '; его исходный текст преобразуется обратно в него байт в байт.'
                : `; у ${c(v.losses, ['записи', 'записей', 'записей'])} нет строки исходного текста, которая их воспроизводит.`),
        'download-binary': 'Скачать двоичный файл',
        'download-scale-text-0': 'Скачать текст для весов типа 0',
        'download-scale-text-1': 'Скачать текст для весов типа 1',
        'download-source': 'Скачать исходный текст',
        'with-warnings': (v, c) => ` (${c(v.count, ['предупреждение', 'предупреждения', 'предупреждений'])})`,
        'no-articles': 'Товаров нет: для весов скачивать нечего.',
        'go-ahead': (v, c) => `${c(v.count, ['предупреждение', 'предупреждения', 'предупреждений'])}: всё равно скачать?`,
        'go-ahead-detail': 'Файл будет сделан так, как сказано в списке выше: строки могут быть пропущены, а значения изменены.',
        'download-anyway': 'Всё равно скачать',
        'cancel': 'Отмена',
        'converting': 'Преобразование…',
        'saved': (v, c) => `Сохранён ${v.name} (${c(v.size, ['байт', 'байта', 'байт'])}).`,
        'conversion-failed': (v) => `Преобразование не удалось, результат ${v.result}.`,
        'spreadsheet-not-written': 'Таблицу не удалось записать.',
        'nothing': 'Замечаний нет.',
        'errors': ['ошибка', 'ошибки', 'ошибок'], 'warnings': ['предупреждение', 'предупреждения', 'предупреждений'],
        'notes': ['примечание', 'примечания', 'примечаний'],
        'severity-error': 'ошибка', 'severity-warning': 'предупреждение', 'severity-note': 'примечание',
        'no-source-line': 'нет строки исходного текста',
        'lost-records': (v, c) => `${c(v.count, ['запись', 'записи', 'записей'])} без строки исходного текста`,
        'more': (v, c, g) => `…и ещё ${g(v.count)}.`,
        'show-line': (v) => `Показать строку ${v.line}`,
        'finding-line': (v) => `Поиск строки ${v.line}…`,
        'no-line': (v) => `В файле нет строки ${v.line}.`,
        'line-column': (v) => `Строка ${v.line}, столбец ${v.column}:`,
        'offset': (v) => `смещение ${v.offset}`,
        'issue': (v) => `${v.field}: ожидалось ${v.expected}, найдено ${v.found}`,
        'no-record-at': (v) => `По смещению ${v.offset} запись не прочитана.`,
        'checking': 'Проверка…',
        'reading-rows': 'Чтение строк…',
        'no-records': 'Записей нет.',
        'rows-of': (v, c, g) => `Строки ${g(v.first)}–${g(v.last)} из ${g(v.count)}`,
        'delete-all': 'команда D: удалить все PLU',
        'delete-one': (v) => `команда D: удалить PLU ${v.pluno}`,
        'worker-stopped': (v) => `Фоновый обработчик остановился: ${v.reason}`,
        'not-loaded': (v) => `Библиотека не загрузилась: ${v.reason}`,
        'unreadable-pair': 'Файлы не удалось прочитать.',
        'not-two-binaries': 'Сравниваются только два двоичных файла PLU.',
        'compared': (v) => `${v.a} и ${v.b} сравнены за ${v.seconds} с.`,
        'same-files': (v) => `В ${v.a} и ${v.b} одни и те же команды и записи в том же порядке.`,
        'differences': (v, c) => c(v.count, ['различие', 'различия', 'различий']),
        'diff-fault': (v) => ` ${v.name} — не правильный двоичный файл PLU: ${v.fault}; сравнение на этом кончается.`,
        'diff-changed': 'изменено', 'diff-added': 'добавлено', 'diff-removed': 'удалено',
        'diff-order': 'в другом порядке', 'diff-command-changed': 'команд изменено',
        'diff-command-added': 'команд добавлено', 'diff-command-removed': 'команд удалено',
        'change-changed': 'изменено', 'change-added': 'добавлено', 'change-removed': 'удалено',
        'change-order': 'порядок',
        'before-first-command': 'до первой команды',
        'after-command': (v) => `после команды ${v.stretch}, ${v.command}`,
        'repeat': (v) => `${v.pluno} (повтор ${v.occurrence})`,
        'command-n': (v) => `команда ${v.stretch}`,
        'command-added': (v) => `${v.command} добавлена`,
        'command-removed': (v) => `${v.command} удалена`,
        'order-text': (v) => `во втором файле идёт после PLU ${v.pluno}, в первом — перед ним`,
        'other-flags': (v) => `, другие биты флагов ${v.a} → ${v.b}`,
        'help-edit': 'Чтобы изменить цену или текст, щёлкните по ним в таблице (или перейдите клавишей Tab и нажмите Enter), введите новое значение и нажмите Enter; Esc оставляет всё как было. Изменённый файл скачивается как любой другой. Изменения хранятся в этом браузере, вместе с самим файлом размером до 8 МБ, пока вы не нажмёте «Забыть».',
        'undo': 'Отменить последнее изменение',
        'show-changes': 'Показать изменения',
        'forget': 'Забыть изменения на этом компьютере',
        'edit-hint': 'Щёлкните, чтобы изменить; Enter сохраняет изменение, Esc отменяет',
        'edit-price': (v) => `Цена PLU ${v.pluno}, ${v.price}: изменить`,
        'edit-text': (v) => `Текст PLU ${v.pluno}: изменить`,
        'editing-price': (v) => `Новая цена PLU ${v.pluno}`,
        'editing-text': (v) => `Новый текст PLU ${v.pluno}`,
        'edit-not-a-price': 'Это не цена: введите цифры, копейки — после точки или запятой.',
        'edit-outside-cp1251': (v) => `Для '${v.character}' нет кода в Windows-1251, которую читают весы.`,
        'edit-comma': 'Запятая заканчивает текст в исходном тексте и в тексте для весов типа 0.',
        'edit-control-character': 'Текст не может содержать табуляцию и другие управляющие символы.',
        'edit-stored-price': (v) => `Будет сохранено: ${v.price}.`,
        'edit-stored-text': (v) => `Будет сохранено: '${v.text}'.`,
        'editing': 'Изменение вносится…',
        'edit-refused': (v) => `Изменение PLU ${v.pluno} не внесено.`,
        'edited': (v) => `PLU ${v.pluno} изменён.`,
        'edit-count': (v, c) => `${c(v.count, ['изменение', 'изменения', 'изменений'])}.`,
        'undoing': 'Отмена…',
        'undone': (v, c) => `Отменено; осталось ${c(v.count, ['изменение', 'изменения', 'изменений'])}.`,
        'edited-name': (v) => `${v.name}, изменённый`,
        'comparing': 'Сравнение…',
        'not-kept': (v) => `Изменения не удалось сохранить до перезагрузки: ${v.reason}`,
        'restored': (v, c) => `${c(v.count, ['изменение', 'изменения', 'изменений'])} файла ${v.name} внесено снова с прошлого раза.`,
        'kept-ask': (v, c) => `На этом компьютере сохранены изменения файла ${v.name} (${c(v.count, ['изменение', 'изменения', 'изменений'])}): откройте тот же файл, чтобы продолжить.`,
        'not-forgotten': (v) => `Сохранённые изменения не удалось удалить: ${v.reason}`,
        'forgotten': 'Изменения больше не хранятся на этом компьютере.',
    },
};

// A text of the page in `language`; `values` for the texts that show some.
function pageText(language, key, values = {}) {
    const entry = kPageTexts[language][key];
    if (typeof entry !== 'function') return entry;
    return entry(values, (n, forms) => counted(language, n, forms),
        (n) => groupedNumber(language, n));
}

if (typeof module !== 'undefined') {
    module.exports = {kLanguages, kDiagnosticTexts, kPageTexts, kReadBackReasons, diagnosticText,
        isLibraryText, valuesOf, pageText, pluralForm, counted};
}

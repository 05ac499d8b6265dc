'use strict';
// What the page shows and asks for. The checks and conversions are the
// library's, in a worker (worker/worker.js), so that a large file never
// holds the page up; this file only shows their answers.

const $ = (id) => document.getElementById(id);

const kSuffixes = {
    'binary': '.plu',
    'scale-text-0': '.type0.txt',
    'scale-text-1': '.type1.txt',
    'source': '.source.txt',
    'spreadsheet': '.csv',
};

// A file the forward conversions read: PLU source text or a spreadsheet.
const readsForward = (kind) => kind === 'source' || kind === 'spreadsheet';

// The spreadsheet dialect a download is written in: ';' and a decimal comma
// where the language writes numbers so.
const dialectOf = (lang) => (lang === 'ru' ? 'semicolon' : 'comma');

// The language: the one chosen last on this computer, else the browser's.
const kLanguageKey = 'pluconv-language';
function firstLanguage() {
    const chosen = localStorage.getItem(kLanguageKey);
    if (kLanguages.includes(chosen)) return chosen;
    const wanted = (navigator.languages || [navigator.language]).map((l) => l.slice(0, 2));
    return wanted.find((l) => kLanguages.includes(l)) || 'en';
}
let language = firstLanguage();
const t = (key, values) => pageText(language, key, values);

// Fills every static text of the page in the language.
function applyLanguage() {
    document.documentElement.lang = language;
    $('language').value = language;
    for (const node of document.querySelectorAll('[data-text]')) node.textContent = t(node.dataset.text);
    for (const node of document.querySelectorAll('[data-text-aria-label]'))
        node.setAttribute('aria-label', t(node.dataset.textAriaLabel));
    $('table').tHead.rows[0].replaceChildren(...kTableColumns.map(headCell));
}

// The worker runs pluconvWorker's text, as a file:// page may not start a
// worker from a file.
const worker = new Worker(URL.createObjectURL(
    new Blob([`(${pluconvWorker})()`], {type: 'text/javascript'})));
const pending = new Map();
let nextRequest = 1;

function ask(request) {
    return new Promise((resolve, reject) => {
        const id = nextRequest++;
        pending.set(id, {resolve, reject});
        worker.postMessage({id, request});
    });
}

worker.onmessage = ({data}) => {
    const {resolve, reject} = pending.get(data.id);
    pending.delete(data.id);
    if ('error' in data) reject(Object.assign(new Error(data.error), {values: data.values}));
    else resolve(data.result);
};
worker.onerror = (event) => fail(t('worker-stopped', {reason: event.message}));

// What is open: {kind, name, rowCount, page, pageSize, highlight, files,
// answer, confirmed, edits, changes}; `redraw` shows it again, in another
// language.
let shown = null;
let redraw = null;

// "3 warnings": a count with the forms of `key`.
const count = (n, key) => counted(language, n, t(key));

function setStatus(text, state) {
    $('status').textContent = text;
    $('status').classList.toggle('failed', state === 'failed');
    document.body.dataset.state = state;
}

function fail(text) {
    setStatus(text, 'failed');
}

function element(tag, properties = {}, children = []) {
    const node = Object.assign(document.createElement(tag), properties);
    node.append(...children);
    return node;
}

// Shows `text` while `work` runs, then what it returns, or else what the
// status said before.
async function busy(text, work) {
    const before = $('status').textContent;
    setStatus(text, 'busy');
    try {
        const done = await work();
        setStatus(done || before, 'ready');
    } catch (error) {
        // Nothing of the file before stays shown under the message.
        clear();
        // The worker names its own refusals by the key of their text.
        fail(error.message in kPageTexts[language] ? t(error.message, error.values) : error.message);
    }
}

function clear() {
    if ($('go-ahead').open) $('go-ahead').close();
    editing = null;
    shown = null;
    redraw = null;
    $('document').hidden = true;
    $('diff').hidden = true;
}

// Files ----------------------------------------------------------------

async function openFiles(files) {
    if (files.length === 0) return;
    if (files.length > 2) {
        clear();
        return fail(t('one-or-two'));
    }
    const encoding = $('encoding').value;
    await busy(t('reading', {names: files.map((f) => f.name)}), async () => {
        if (files.length === 2) return showDiff(await ask({type: 'diff', files}));
        return showDocument(await ask({type: 'open', file: files[0], encoding}), files);
    });
}

// `data` as an element of its own that no translation touches: file names,
// the library's own words.
function data(text) {
    return element('span', {textContent: text, translate: false});
}

async function showDocument(answer, files) {
    if ($('go-ahead').open) $('go-ahead').close();
    $('diff').hidden = true;
    $('document').hidden = false;
    editing = null;
    shown = {kind: answer.kind, name: answer.name, files, page: 0,
        pageSize: Number($('page-size').value), highlight: null, answer, confirmed: false,
        rowCount: answer.table ? answer.table.rowCount : 0, edits: [], changes: null};
    $('target').value = 'to-binary';
    $('line-view').hidden = true;
    redraw = () => drawDocument(shown.answer);
    redraw();
    $('articles').hidden = !answer.table;
    const restored = answer.editable ? await restoreKept(answer) : 0;
    if (answer.table) await showPage();
    if (restored > 0) return t('restored', {count: restored, name: answer.name});
    return t('read', {name: answer.name, size: answer.size, seconds: answer.seconds.toFixed(2)});
}

function drawDocument(answer) {
    drawEdits();
    if (shown.changes) drawDiff(shown.changes);
    $('document-title').replaceChildren(data(answer.name), `: ${t(`kind-${answer.kind}`)}`);
    $('target-choice').hidden = !readsForward(answer.kind);
    $('diagnostics').hidden = isUnread(answer.kind);
    showActions(answer);
    $('summary').replaceChildren(...summaryOf(answer));
    if (answer.kind === 'binary') {
        showIssues(answer.table.warnings, answer.table.warningCount, answer.source.losses,
            answer.source.lossCount);
    } else {
        showDiagnostics(shown.check || answer.check || answer.report || null);
    }
}

// A fault of a binary file: the library's field and values within the
// language's frame.
function issueText(issue) {
    return t('issue', {field: issue.field, expected: issue.expected, found: issue.found});
}

// The summary's parts; the library's own words stand apart as data.
function summaryOf(answer) {
    const r = answer.report;
    if (readsForward(answer.kind)) return [t('summary-source', r.summary)];
    if (answer.kind === 'scale-text-0') {
        const end = answer.check.readBack;
        const reason = kReadBackReasons[language](valuesOf(end.values));
        return [t('summary-type0', {lines: answer.check.lines, articles: r.summary.articles,
            commands: r.summary.commands, line: end.line, reason})];
    }
    if (answer.kind === 'scale-text-1') return [t('summary-type1')];
    if (isUnread(answer.kind)) return [t('summary-not-text')];
    const table = answer.table;
    if (!table.valid) {
        const text = t('summary-invalid', {fault: '\u0000', records: table.rowCount});
        const [before, after] = text.split('\u0000');
        return [before, data(`${t('offset', table.fault)}: ${issueText(table.fault)}`), after];
    }
    return [t('summary-valid', {records: table.rowCount, losses: answer.source.lossCount})];
}

// The problems that a file for the scale is made with, by target.
function problemsFor(answer, what) {
    const report = what === 'binary' ? answer.report : (answer.targets || {})[what];
    return report ? report.counts.warning + report.counts.error : 0;
}

// What each kind of file downloads as: the file itself once it is edited,
// and what it converts to.
const kDownloadsOf = {
    'source': ['binary', 'scale-text-0', 'scale-text-1', 'spreadsheet', 'source'],
    'spreadsheet': ['binary', 'scale-text-0', 'scale-text-1', 'spreadsheet'],
    'binary': ['binary', 'source', 'scale-text-0', 'scale-text-1', 'spreadsheet'],
    'scale-text-0': ['source', 'spreadsheet'],
    'scale-text-1': [],
};
// Files that the page names but does not read: none of their kind is in kDownloadsOf.
const isUnread = (kind) => !(kind in kDownloadsOf);

// Downloads for the scale only of a file that gives articles; each says
// how many warnings it is made with. A binary file's other downloads are
// made from its source text, without the records that it cannot give back.
function showActions(answer) {
    const kind = answer.kind;
    const articles = readsForward(kind) ? answer.report.summary.articles : 1;
    const own = kind === 'source' || kind === 'binary' ? kind : null;
    const downloads = (kDownloadsOf[kind] || []).filter((what) => what !== own || shown.edits.length > 0);
    if (articles === 0) {
        $('actions').replaceChildren(element('p', {className: 'no-download',
            textContent: t('no-articles')}));
        return;
    }
    const buttons = downloads.map((what) => {
        const problems = what === 'spreadsheet' ? 0 : readsForward(kind) ? problemsFor(answer, what)
            : kind === 'binary' && what !== 'binary' ? answer.source.lossCount : 0;
        const label = t(`download-${what}`) + (problems > 0 ? t('with-warnings', {count: problems}) : '');
        const button = element('button', {type: 'button', textContent: label,
            onclick: () => goAhead(problems).then((yes) => yes && download(what))});
        button.dataset.download = what;
        if (problems > 0) button.classList.add('with-warnings');
        return button;
    });
    if (downloads.includes('spreadsheet')) buttons.push(dialectChoice());
    $('actions').replaceChildren(...buttons);
}

// One control for the spreadsheet's dialect, kept while the file is open.
function dialectChoice() {
    shown.dialect = shown.dialect || dialectOf(language);
    const select = element('select', {id: 'sheet-dialect', onchange: () => {
        shown.dialect = select.value;
    }});
    select.replaceChildren(...['comma', 'semicolon'].map((value) =>
        element('option', {value, textContent: t(`dialect-${value}`)})));
    select.value = shown.dialect;
    const label = element('label', {className: 'option'});
    label.append(element('span', {textContent: t('sheet-dialect')}), select);
    return label;
}

// Asks once for the open file whether a file with warnings is wanted.
function goAhead(problems) {
    if (problems === 0 || shown.confirmed) return Promise.resolve(true);
    const dialog = $('go-ahead');
    $('go-ahead-question').textContent = t('go-ahead', {count: problems});
    return new Promise((resolve) => {
        dialog.onclose = () => {
            const yes = dialog.returnValue === 'yes';
            if (yes && shown) shown.confirmed = true;
            resolve(yes);
        };
        dialog.returnValue = '';
        dialog.showModal();
    });
}

async function download(what) {
    await busy(t('converting'), async () => {
        const {bytes} = await ask({type: 'download', what, dialect: shown.dialect});
        const edited = shown.edits.length > 0 ? '.edited' : '';
        const name = shown.name.replace(/\.[^.]*$/, '') + edited + kSuffixes[what];
        const link = element('a', {href: URL.createObjectURL(new Blob([bytes])), download: name});
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        return t('saved', {name, size: bytes.length});
    });
}

// Diagnostics ----------------------------------------------------------

function showDiagnostics(report) {
    const list = $('diagnostics-list');
    if (!report) {
        list.replaceChildren();
        $('diagnostics-count').textContent = '';
        $('diagnostics-more').textContent = '';
        return;
    }
    const c = report.counts;
    $('diagnostics-count').textContent = c.total === 0 ? t('nothing')
        : [[c.error, 'errors'], [c.warning, 'warnings'], [c.note, 'notes']]
            .filter(([n]) => n > 0).map(([n, key]) => count(n, key)).join(', ') + '.';
    list.replaceChildren(...report.diagnostics.map((d) => {
        const where = d.line > 0 ? `${d.line}:${d.column}` : d.file || '';
        const message = isLibraryText(d) ? data(d.message) : element('span', {className: 'message',
            textContent: diagnosticText(language, d)});
        message.classList.add('message');
        const parts = [element('span', {className: 'where', textContent: where}), ' ',
            element('span', {className: `severity ${d.severity}`,
                textContent: t(`severity-${d.severity}`)}), ' ', message];
        const item = d.line > 0
            ? element('button', {type: 'button', title: t('show-line', {line: d.line}),
                onclick: () => { select(item); showLine(d.line, d.column); }}, parts)
            : element('div', {className: 'item'}, parts);
        Object.assign(item.dataset, {line: d.line, column: d.column, severity: d.severity});
        return element('li', {}, [item]);
    }));
    const rest = c.total - report.diagnostics.length;
    $('diagnostics-more').textContent = rest > 0 ? t('more', {count: rest}) : '';
}

// A binary file's warnings, and the records that no source line gives
// back, each leading to its record in the table.
function showIssues(warnings, warningCount, losses, lossCount) {
    const counts = [warningCount > 0 ? count(warningCount, 'warnings') : '',
        lossCount > 0 ? t('lost-records', {count: lossCount}) : ''].filter(Boolean);
    $('diagnostics-count').textContent = counts.length ? counts.join('; ') + '.' : t('nothing');
    const item = (issue, label) => {
        // A loss is worded by the page; any other finding keeps the library's words.
        const worded = (issue.values || []).some(([name]) => name === 'loss');
        const message = worded ? element('span', {textContent: diagnosticText(language, issue)})
            : data(issueText(issue));
        message.className = 'message';
        const button = element('button', {type: 'button',
            onclick: () => { select(button); showOffset(issue.offset); }}, [
            element('span', {className: 'where', textContent: t('offset', issue)}), ' ',
            element('span', {className: 'severity warning', textContent: label}), ' ', message]);
        button.dataset.offset = issue.offset;
        return element('li', {}, [button]);
    };
    $('diagnostics-list').replaceChildren(...warnings.map((w) => item(w, t('severity-warning'))),
        ...losses.map((loss) => item(loss, t('no-source-line'))));
    const rest = warningCount + lossCount - warnings.length - losses.length;
    $('diagnostics-more').textContent = rest > 0 ? t('more', {count: rest}) : '';
}

// Marks the diagnostic whose place is shown.
function select(item) {
    for (const other of $('diagnostics-list').querySelectorAll('[aria-current]'))
        other.removeAttribute('aria-current');
    item.setAttribute('aria-current', 'true');
}

async function showLine(line, column) {
    await busy(t('finding-line', {line}), async () => {
        const parts = await ask({type: 'line', line, column});
        if (!parts) throw new Error(t('no-line', {line}));
        $('line-caption').textContent = t('line-column', {line, column});
        $('line-text').replaceChildren(parts.before,
            element('mark', {textContent: parts.marked || ' '}), parts.after);
        $('line-view').hidden = false;
    });
}

async function showOffset(offset) {
    const row = await ask({type: 'rowAt', offset});
    if (row === null) return fail(t('no-record-at', {offset}));
    await turnPage(Math.floor(row / shown.pageSize), row);
}

async function check(conversion) {
    await busy(t('checking'), async () => {
        shown.check = await ask({type: 'check', conversion});
        showDiagnostics(shown.check);
        $('line-view').hidden = true;
    });
}

// Two binary files ----------------------------------------------------

const kDiffCounts = ['changed', 'added', 'removed', 'order', 'command-changed', 'command-added',
    'command-removed'];

function showDiff(answer) {
    if (!answer.opened) throw new Error(t('unreadable-pair'));
    $('document').hidden = true;
    $('diff').hidden = false;
    shown = null;
    redraw = () => drawDiff(answer);
    redraw();
    const [a, b] = answer.names;
    return t('compared', {a, b, seconds: answer.seconds.toFixed(2)});
}

function drawDiff(answer) {
    const [a, b] = answer.names;
    $('diff-title').replaceChildren(data(`${a} → ${b}`));
    $('diff-summary').textContent = diffSummary(answer, a, b);
    const head = ['col-change', 'col-where', 'col-pluno', 'col-itemCode', 'col-text', 'col-price']
        .map(t).concat(kColumns.slice(4));
    $('diff-table').tHead.replaceChildren(element('tr', {}, head.map((text) =>
        element('th', {scope: 'col', textContent: text}))));
    $('diff-table').tBodies[0].replaceChildren(...answer.differences.map(diffRow));
    $('diff-table').hidden = answer.differences.length === 0;
    const rest = answer.count - answer.differences.length;
    $('diff-more').textContent = rest > 0 ? t('more', {count: rest}) : '';
}

function diffSummary(answer, a, b) {
    const fault = answer.faultA ? [a, answer.faultA] : answer.faultB ? [b, answer.faultB] : null;
    const faultText = fault ? t('diff-fault', {name: fault[0],
        fault: `${t('offset', fault[1])}: ${issueText(fault[1])}`}) : '';
    if (answer.count === 0 && !fault) return t('same-files', {a, b});
    const grouped = (n) => Number(n).toLocaleString(language === 'ru' ? 'ru-RU' : 'en-US');
    const kinds = kDiffCounts.filter((kind) => answer.counts[kind] > 0)
        .map((kind) => `${grouped(answer.counts[kind])} ${t(`diff-${kind}`)}`);
    return t('differences', {count: answer.count}) +
        (kinds.length ? `: ${kinds.join(', ')}.` : '.') + faultText;
}

function diffRow(d) {
    const where = d.stretch === 0 ? t('before-first-command')
        : t('after-command', {stretch: d.stretch, command: commandText(d.commandB || d.commandA)});
    const name = d.occurrence > 1 ? t('repeat', d) : String(d.pluno);
    const cells = (change, record, changed = []) => [change, where,
        ...kColumns.map((column) => {
            const cell = element('td', {textContent: column === 'pluno' ? name : cellText(record, column)});
            if (column === 'text') cell.className = 'text';
            if (changed.includes(column)) {
                cell.classList.add('changed');
                cell.textContent = `${cellText(d.recordA, column)} → ${cellText(record, column)}`;
            }
            return cell;
        })];
    let tr;
    if (d.kind.startsWith('command')) {
        const change = d.kind === 'command-changed'
            ? `${commandText(d.commandA)} → ${commandText(d.commandB)}`
            : t(d.kind, {command: commandText(d.commandA || d.commandB)});
        tr = element('tr', {className: 'command'}, [element('td', {textContent: t('command-n', d)}),
            element('td', {textContent: change, colSpan: 15})]);
    } else if (d.kind === 'order') {
        tr = element('tr', {}, [element('td', {textContent: t('change-order')}),
            element('td', {textContent: where}), element('td', {textContent: name}),
            element('td', {colSpan: 13, textContent: t('order-text', d.recordA)})]);
    } else {
        const record = d.kind === 'removed' ? d.recordA : d.recordB;
        let change = t(`change-${d.kind}`);
        if (d.fields.includes('other flags')) {
            change += t('other-flags', {a: d.recordA.otherFlags, b: d.recordB.otherFlags});
        }
        const parts = cells(change, record, d.kind === 'changed' ? d.fields : []);
        tr = element('tr', {className: d.kind}, parts.map((part) =>
            part instanceof Node ? part : element('td', {textContent: part})));
    }
    tr.dataset.kind = d.kind;
    return tr;
}

// The table ------------------------------------------------------------

// Only a price takes the language's decimal separator, and is never grouped.
function price(hundredths) {
    const magnitude = Math.abs(hundredths);
    return `${hundredths < 0 ? '-' : ''}${Math.floor(magnitude / 100)}` +
        `${language === 'ru' ? ',' : '.'}${String(magnitude % 100).padStart(2, '0')}`;
}

// The article columns, in the order of the table's head.
const kColumns = ['pluno', 'itemCode', 'text', 'price', 'field3', 'field5', 'field6', 'field7',
    'field8', 'field9', 'field10', 'field11', 'field12', 'field13'];
const kTableColumns = ['row', ...kColumns, 'offset'];
const kFlagColumns = ['field11', 'field13'];
const isSetting = (column) => /^field\d+$/.test(column);

// A head cell: its name, and what it holds as its tooltip.
function headCell(column) {
    const setting = isSetting(column);
    const cell = element('th', {scope: 'col', textContent: setting ? column : t(`col-${column}`),
        title: setting ? t(kFlagColumns.includes(column) ? 'tip-flags' : 'tip-setting', {field: column})
            : t(`tip-${column}`)});
    if (setting) cell.classList.add('setting');
    return cell;
}

function cellText(record, column) {
    return column === 'price' ? price(record.price) : String(record[column]);
}

function commandText(command) {
    return command.operation === 8 ? 'D:A' : `D:${command.pluno}`;
}

function rowCells(row) {
    if (row.operation !== 0) {
        return [String(row.pluno), '', row.operation === 8 ? t('delete-all') : t('delete-one', row)];
    }
    return kColumns.map((column) => cellText(row, column));
}

async function showPage() {
    editing = null;
    const pages = Math.max(1, Math.ceil(shown.rowCount / shown.pageSize));
    shown.page = Math.min(Math.max(0, shown.page), pages - 1);
    const first = shown.page * shown.pageSize;
    const rows = shown.rowCount === 0 ? [] : await ask({type: 'rows', first, count: shown.pageSize});
    const editable = shown.answer.editable && !shown.answer.table.fault;
    $('table').tBodies[0].replaceChildren(...rows.map((row, i) => {
        const cells = rowCells(row);
        const tr = element('tr', {}, [element('td', {textContent: String(first + i + 1)}),
            ...cells.map((text, c) => editable && row.operation === 0 && kEditedColumns.includes(kColumns[c])
                ? editableCell(row, first + i, kColumns[c], text)
                : element('td', {textContent: text,
                    className: c === 2 ? 'text' : isSetting(kColumns[c]) && row.operation === 0 ? 'setting' : ''}))]);
        if (row.operation !== 0) {
            tr.className = 'command';
            // Across the text, the price and the settings shown.
            tr.lastChild.colSpan = $('all-columns').checked ? 12 : 2;
        }
        tr.append(element('td', {textContent: String(row.offset)}));
        if (first + i === shown.highlight) tr.classList.add('highlight');
        return tr;
    }));
    $('page-position').textContent = shown.rowCount === 0 ? t('no-records')
        : t('rows-of', {first: first + 1, last: first + rows.length, count: shown.rowCount});
    $('first-page').disabled = $('previous-page').disabled = shown.page === 0;
    $('next-page').disabled = $('last-page').disabled = shown.page >= pages - 1;
}

function turnPage(page, highlight = null) {
    shown.page = page;
    shown.highlight = highlight;
    return busy(t('reading-rows'), showPage);
}

// Edits in place --------------------------------------------------------

const kEditedColumns = ['text', 'price'];
let editing = null;  // {row, column, record, cell, input, note}: the cell being edited

function isEdited(row, column) {
    return shown.edits.some((e) => e.row === row && e.field === column);
}

// A price or text cell: its value, a button that opens it for editing.
function editableCell(record, row, column, text) {
    const cell = element('td', {className: column === 'text' ? 'text' : ''});
    const button = element('button', {type: 'button', className: 'edit', textContent: text,
        title: t('edit-hint'), onclick: () => startEdit(cell, record, row, column)});
    button.setAttribute('aria-label', t(`edit-${column}`, {pluno: record.pluno,
        price: price(record.price)}));
    Object.assign(cell.dataset, {row, column});
    if (isEdited(row, column)) cell.classList.add('edited');
    cell.append(button);
    return cell;
}

function startEdit(cell, record, row, column) {
    if (editing) cancelEdit();
    const input = element('input', {type: 'text', className: 'edit-input', spellcheck: false,
        value: column === 'price' ? price(record.price) : record.text});
    input.setAttribute('aria-label', t(`editing-${column}`, {pluno: record.pluno}));
    const note = element('span', {className: 'edit-note', id: 'edit-note'});
    note.setAttribute('aria-live', 'polite');
    input.setAttribute('aria-describedby', 'edit-note');
    editing = {row, column, input, note, cell, record};
    cell.replaceChildren(input, note);
    input.focus();
    input.select();
    let timer = null;
    input.oninput = () => {
        clearTimeout(timer);
        timer = setTimeout(() => previewEdit(input.value), 150);
    };
    input.onkeydown = (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            clearTimeout(timer);
            commitEdit();
        } else if (event.key === 'Escape') {
            event.preventDefault();
            clearTimeout(timer);
            cancelEdit();
        }
    };
}

// What the edit would store, shown under it: a refusal, the conversion's
// diagnostics, and the value as it is kept.
function showEditNote(check, typed) {
    const {note, input, column} = editing;
    const parts = [];
    if (check.refusal) {
        parts.push(t(check.refusal, {character: check.character}));
    } else {
        // The stored price is told below in the page's own number format.
        for (const d of check.diagnostics.filter((d) => d.kind !== 'value-changed'))
            parts.push(`${t(`severity-${d.severity}`)}: ${diagnosticText(language, d)}.`);
        if (column === 'price') parts.push(t('edit-stored-price', {price: price(check.price)}));
        else if (check.text !== typed.trim()) parts.push(t('edit-stored-text', {text: check.text}));
    }
    note.textContent = parts.join(' ');
    note.toggleAttribute('data-refused', !check.accepted);
    note.dataset.state = 'checked';
    note.dataset.value = typed;
    input.setAttribute('aria-invalid', String(!check.accepted));
}

async function previewEdit(value) {
    const at = editing;
    if (!at) return;
    at.note.dataset.state = 'checking';
    const check = await ask({type: 'checkEdit', field: at.column, value});
    if (editing === at && at.input.value === value) showEditNote(check, value);
}

function cancelEdit() {
    const at = editing;
    editing = null;
    const cell = editableCell(at.record, at.row, at.column,
        at.column === 'price' ? price(at.record.price) : at.record.text);
    at.cell.replaceWith(cell);
    cell.firstChild.focus();
}

async function commitEdit() {
    const at = editing;
    const value = at.input.value;
    await busy(t('editing'), async () => {
        const {edit, answer} = await ask({type: 'edit', row: at.row, field: at.column, value});
        if (!edit.applied) {
            if (editing === at) showEditNote(edit, value);
            return t('edit-refused', {pluno: at.record.pluno});
        }
        editing = null;
        shown.edits.push({row: at.row, field: at.column, value});
        await showEdited(answer);
        focusCell(at.row, at.column);
        return t('edited', {pluno: at.record.pluno});
    });
}

function focusCell(row, column) {
    const button = $('table').querySelector(`td[data-row="${row}"][data-column="${column}"] button`);
    if (button) button.focus();
}

// The file as it stands after an edit or an undo, kept for a reload.
async function showEdited(answer) {
    Object.assign(shown.answer, answer);
    shown.rowCount = answer.table ? answer.table.rowCount : 0;
    shown.confirmed = false;
    // The check for another target was of the file before the edit.
    shown.check = null;
    $('target').value = 'to-binary';
    if (shown.changes) shown.changes = await changesOf();
    redraw();
    await showPage();
    await keepEdits();
}

function drawEdits() {
    const count = shown ? shown.edits.length : 0;
    $('edits').hidden = count === 0;
    $('edit-count').textContent = count > 0 ? t('edit-count', {count}) : '';
}

async function undo() {
    await busy(t('undoing'), async () => {
        const answer = await ask({type: 'undo'});
        shown.edits = answer.made;
        await showEdited(answer);
        return t('undone', {count: shown.edits.length});
    });
}

async function changesOf() {
    const answer = await ask({type: 'changes'});
    answer.names = [shown.name, t('edited-name', {name: shown.name})];
    return answer;
}

async function showChanges() {
    await busy(t('comparing'), async () => {
        shown.changes = await changesOf();
        drawDiff(shown.changes);
        $('diff').hidden = false;
        $('diff').scrollIntoView({block: 'nearest'});
    });
}

// Keeps the edits for a reload, or nothing once they are all undone.
async function keepEdits() {
    try {
        if (shown.edits.length === 0) {
            await forgetKept();
        } else {
            shown.answer.hash = shown.answer.hash || await ask({type: 'hash'});
            await writeKept({name: shown.name, hash: shown.answer.hash, size: shown.answer.size,
                encoding: $('encoding').value, edits: shown.edits, file: shown.files[0]});
        }
    } catch (error) {
        setStatus(t('not-kept', {reason: error.message}), 'ready');
    }
    $('kept').hidden = true;
}

// The edits kept for this very file, made again; their count.
async function restoreKept(answer) {
    let kept = null;
    try {
        kept = await readKept();
    } catch {
        return 0;
    }
    if (!kept || kept.name !== answer.name || kept.size !== answer.size) return 0;
    answer.hash = await ask({type: 'hash'});
    if (kept.hash !== answer.hash) return 0;
    const restored = await ask({type: 'replay', edits: kept.edits});
    shown.edits = restored.made;
    Object.assign(shown.answer, restored);
    shown.rowCount = restored.table ? restored.table.rowCount : 0;
    $('kept').hidden = true;
    redraw();
    return shown.edits.length;
}

// After a reload: the file kept with its edits opens again; one too large
// to keep is asked for.
async function offerKept() {
    let kept = null;
    try {
        kept = await readKept();
    } catch {
        return;
    }
    if (!kept) return;
    if (kept.file) {
        $('encoding').value = keptEncoding(kept);
        return openFiles([new File([kept.file], kept.name)]);
    }
    $('kept-text').textContent = t('kept-ask', {name: kept.name, count: kept.edits.length});
    $('kept').hidden = false;
}

async function forget() {
    try {
        await forgetKept();
    } catch (error) {
        return fail(t('not-forgotten', {reason: error.message}));
    }
    $('kept').hidden = true;
    clear();
    setStatus(t('forgotten'), 'ready');
}

// Wiring ---------------------------------------------------------------

$('choose').onclick = () => $('file-input').click();
$('file-input').onchange = () => {
    openFiles([...$('file-input').files]);
    $('file-input').value = '';
};
$('encoding').onchange = () => {
    if (shown && shown.files && shown.kind !== 'binary') openFiles(shown.files);
};
$('target').onchange = () => check($('target').value);
$('first-page').onclick = () => turnPage(0);
$('previous-page').onclick = () => turnPage(shown.page - 1);
$('next-page').onclick = () => turnPage(shown.page + 1);
$('last-page').onclick = () => turnPage(Infinity);
$('page-size').onchange = () => {
    const firstRow = shown ? shown.page * shown.pageSize : 0;
    if (!shown) return;
    shown.pageSize = Number($('page-size').value);
    turnPage(Math.floor(firstRow / shown.pageSize));
};
$('go-to-row').onchange = () => {
    const row = Number($('go-to-row').value) - 1;
    if (!shown || !Number.isInteger(row) || row < 0) return;
    turnPage(Math.floor(row / shown.pageSize), row);
};

// A file dropped anywhere opens; the browser must not navigate to it.
const zone = $('drop-zone');
for (const name of ['dragenter', 'dragover']) {
    document.addEventListener(name, (event) => {
        event.preventDefault();
        zone.classList.add('over');
    });
}
document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) zone.classList.remove('over');
});
document.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    openFiles([...event.dataTransfer.files]);
});

$('language').onchange = () => {
    language = $('language').value;
    localStorage.setItem(kLanguageKey, language);
    applyLanguage();
    if (redraw) redraw();
    if (shown && shown.rowCount > 0) turnPage(shown.page, shown.highlight);
    if (document.body.dataset.state === 'ready' && !shown && !redraw) setStatus(t('ready'), 'ready');
};
$('all-columns').onchange = () => {
    $('table').classList.toggle('settings-hidden', !$('all-columns').checked);
    if (shown && shown.rowCount > 0) turnPage(shown.page, shown.highlight);
};
$('print').onclick = () => window.print();
$('undo').onclick = undo;
$('show-changes').onclick = showChanges;
for (const button of document.querySelectorAll('.forget')) button.onclick = forget;

applyLanguage();
ask({type: 'ready'}).then(() => {
    setStatus(t('ready'), 'ready');
    return offerKept();
}, (error) => fail(t('not-loaded', {reason: error.message})));

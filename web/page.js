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
};
const kKindTitles = {
    'source': 'PLU source text',
    'binary': 'binary PLU file',
    'scale-text-0': 'scale text of type 0',
    'scale-text-1': 'scale text of type 1',
};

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
    if ('error' in data) reject(new Error(data.error)); else resolve(data.result);
};
worker.onerror = (event) => fail(`The worker stopped: ${event.message}`);

// What is open: {kind, name, rowCount, page, pageSize, highlight, files}
let shown = null;

function count(n, one, many) {
    return `${n.toLocaleString('en-US')} ${n === 1 ? one : many}`;
}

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
        fail(error.message);
    }
}

// Files ----------------------------------------------------------------

async function openFiles(files) {
    if (files.length === 0) return;
    if (files.length > 2) return fail('Drop one file, or two binary PLU files to compare.');
    const utf8 = $('utf8').checked;
    await busy(`Reading ${files.map((f) => f.name).join(' and ')}…`, async () => {
        if (files.length === 2) return showDiff(await ask({type: 'diff', files}));
        return showDocument(await ask({type: 'open', file: files[0], utf8}), files);
    });
}

async function showDocument(answer, files) {
    $('diff').hidden = true;
    $('document').hidden = false;
    shown = {kind: answer.kind, name: answer.name, files, page: 0,
        pageSize: Number($('page-size').value), highlight: null,
        rowCount: answer.table ? answer.table.rowCount : 0};
    $('document-title').textContent = `${answer.name}: ${kKindTitles[answer.kind]}`;
    $('target-choice').hidden = answer.kind !== 'source';
    $('target').value = 'to-binary';
    $('line-view').hidden = true;
    showActions(answer.kind);
    $('summary').textContent = summaryOf(answer);
    if (answer.kind === 'binary') {
        showIssues(answer.table.warnings, answer.table.warningCount, answer.source.losses,
            answer.source.lossCount);
    } else {
        showDiagnostics(answer.check || answer.report || null);
    }
    $('articles').hidden = !answer.table;
    if (answer.table) await showPage();
    return `Read ${answer.name} (${count(answer.size, 'byte', 'bytes')}) in ` +
        `${answer.seconds.toFixed(2)} s.`;
}

function summaryOf(answer) {
    const r = answer.report;
    if (answer.kind === 'source') {
        return `${count(r.summary.linesRead, 'line', 'lines')} read: ` +
            `${count(r.summary.articles, 'article', 'articles')}, ` +
            `${count(r.summary.commands, 'command', 'commands')}, ` +
            `${count(r.summary.skipped, 'line', 'lines')} skipped.`;
    }
    if (answer.kind === 'scale-text-0') {
        const end = answer.check.readBack;
        return `${count(answer.check.lines, 'line', 'lines')} checked. Read back into source ` +
            `text: ${count(r.summary.articles, 'article', 'articles')}` +
            (r.summary.commands > 0 ? `, ${count(r.summary.commands, 'command', 'commands')}` : '') +
            (end.line > 0 ? `, up to line ${end.line}, ${end.reason}.` : '.');
    }
    if (answer.kind === 'scale-text-1') return 'Scale text of type 1 does not read back into source text.';
    const t = answer.table;
    const records = count(t.rowCount, 'record', 'records');
    if (!t.valid) {
        return `Not a valid binary PLU file: ${t.fault.message}. The ${records} before the ` +
            `fault ${t.rowCount === 1 ? 'is' : 'are'} shown.`;
    }
    const losses = answer.source.lossCount;
    return `A valid binary PLU file of ${records}` + (losses === 0 ? '; its source text converts back into it byte for byte.'
        : `; ${count(losses, 'record has', 'records have')} no source line that gives them back.`);
}

function showActions(kind) {
    const downloads = kind === 'source'
        ? [['binary', 'Download the binary file'], ['scale-text-0', 'Download scale text type 0'],
            ['scale-text-1', 'Download scale text type 1']]
        : kind === 'scale-text-1' ? [] : [['source', 'Download the source text']];
    $('actions').replaceChildren(...downloads.map(([what, label]) => {
        const button = element('button', {type: 'button', textContent: label,
            onclick: () => download(what)});
        button.dataset.download = what;
        return button;
    }));
}

async function download(what) {
    await busy('Converting…', async () => {
        const {bytes} = await ask({type: 'download', what});
        const name = shown.name.replace(/\.[^.]*$/, '') + kSuffixes[what];
        const link = element('a', {href: URL.createObjectURL(new Blob([bytes])), download: name});
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        return `Saved ${name} (${count(bytes.length, 'byte', 'bytes')}).`;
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
    $('diagnostics-count').textContent = c.total === 0 ? 'Nothing to report.'
        : [count(c.error, 'error', 'errors'), count(c.warning, 'warning', 'warnings'),
            count(c.note, 'note', 'notes')].filter((text) => !text.startsWith('0 ')).join(', ') + '.';
    list.replaceChildren(...report.diagnostics.map((d) => {
        const where = d.line > 0 ? `${d.line}:${d.column}` : d.file || '';
        const parts = [element('span', {className: 'where', textContent: where}), ' ',
            element('span', {className: `severity ${d.severity}`, textContent: d.severity}), ' ',
            element('span', {className: 'message', textContent: d.message})];
        const item = d.line > 0
            ? element('button', {type: 'button', title: `Show line ${d.line}`,
                onclick: () => { select(item); showLine(d.line, d.column); }}, parts)
            : element('div', {className: 'item'}, parts);
        Object.assign(item.dataset, {line: d.line, column: d.column, severity: d.severity});
        return element('li', {}, [item]);
    }));
    const rest = c.total - report.diagnostics.length;
    $('diagnostics-more').textContent = rest > 0 ? `…and ${count(rest, 'more', 'more')}.` : '';
}

// A binary file's warnings, and the records that no source line gives
// back, each leading to its record in the table.
function showIssues(warnings, warningCount, losses, lossCount) {
    const counts = [warningCount > 0 ? count(warningCount, 'warning', 'warnings') : '',
        lossCount > 0 ? `${count(lossCount, 'record', 'records')} that no source line gives back` : '']
        .filter(Boolean);
    $('diagnostics-count').textContent = counts.length ? counts.join('; ') + '.' : 'Nothing to report.';
    const item = (issue, label) => {
        const button = element('button', {type: 'button',
            onclick: () => { select(button); showOffset(issue.offset); }}, [
            element('span', {className: 'where', textContent: `offset ${issue.offset}`}), ' ',
            element('span', {className: 'severity warning', textContent: label}), ' ',
            element('span', {className: 'message', textContent: issue.message.replace(/^offset \d+: /, '')})]);
        button.dataset.offset = issue.offset;
        return element('li', {}, [button]);
    };
    $('diagnostics-list').replaceChildren(...warnings.map((w) => item(w, 'warning')),
        ...losses.map((loss) => item(loss, 'no source line')));
    const rest = warningCount + lossCount - warnings.length - losses.length;
    $('diagnostics-more').textContent = rest > 0 ? `…and ${count(rest, 'more', 'more')}.` : '';
}

// Marks the diagnostic whose place is shown.
function select(item) {
    for (const other of $('diagnostics-list').querySelectorAll('[aria-current]'))
        other.removeAttribute('aria-current');
    item.setAttribute('aria-current', 'true');
}

async function showLine(line, column) {
    await busy(`Finding line ${line}…`, async () => {
        const parts = await ask({type: 'line', line, column});
        if (!parts) throw new Error(`The file has no line ${line}.`);
        $('line-caption').textContent = `Line ${line}, column ${column}:`;
        $('line-text').replaceChildren(parts.before,
            element('mark', {textContent: parts.marked || ' '}), parts.after);
        $('line-view').hidden = false;
    });
}

async function showOffset(offset) {
    const row = await ask({type: 'rowAt', offset});
    if (row === null) return fail(`No record was read at offset ${offset}.`);
    await turnPage(Math.floor(row / shown.pageSize), row);
}

async function check(conversion) {
    await busy('Checking…', async () => {
        showDiagnostics(await ask({type: 'check', conversion}));
        $('line-view').hidden = true;
    });
}

// Two binary files ----------------------------------------------------

const kDiffCounts = [['changed', 'changed'], ['added', 'added'], ['removed', 'removed'],
    ['order', 'in another order'], ['command-changed', 'commands changed'],
    ['command-added', 'commands added'], ['command-removed', 'commands removed']];

function showDiff(answer) {
    $('document').hidden = true;
    $('diff').hidden = false;
    shown = null;
    const [a, b] = answer.names;
    $('diff-title').textContent = `${a} → ${b}`;
    $('diff-summary').textContent = diffSummary(answer, a, b);
    const head = ['Change', 'Where', 'PLU', 'Item code', 'Text', 'Price', ...kColumns.slice(4)];
    $('diff-table').tHead.replaceChildren(element('tr', {}, head.map((text) =>
        element('th', {scope: 'col', textContent: text}))));
    $('diff-table').tBodies[0].replaceChildren(...answer.differences.map(diffRow));
    $('diff-table').hidden = answer.differences.length === 0;
    const rest = answer.count - answer.differences.length;
    $('diff-more').textContent = rest > 0 ? `…and ${count(rest, 'more', 'more')}.` : '';
    return `Compared ${a} with ${b} in ${answer.seconds.toFixed(2)} s.`;
}

function diffSummary(answer, a, b) {
    if (!answer.opened) throw new Error('The files could not be read.');
    const fault = answer.faultA ? [a, answer.faultA] : answer.faultB ? [b, answer.faultB] : null;
    const faultText = fault ? ` ${fault[0]} is not a valid binary PLU file: ` +
        `${fault[1].message}; the comparison stops there.` : '';
    if (answer.count === 0 && !fault) return `${a} and ${b} hold the same commands and records in the same order.`;
    const kinds = kDiffCounts.filter(([kind]) => answer.counts[kind] > 0)
        .map(([kind, what]) => `${answer.counts[kind].toLocaleString('en-US')} ${what}`);
    return `${count(answer.count, 'difference', 'differences')}` +
        (kinds.length ? `: ${kinds.join(', ')}.` : '.') + faultText;
}

function diffRow(d) {
    const where = d.stretch === 0 ? 'before the first command'
        : `after command ${d.stretch}, ${commandText(d.commandB || d.commandA)}`;
    const name = d.occurrence > 1 ? `${d.pluno} (repeat ${d.occurrence})` : String(d.pluno);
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
            : `${commandText(d.commandA || d.commandB)} ${d.kind === 'command-added' ? 'added' : 'removed'}`;
        tr = element('tr', {className: 'command'}, [element('td', {textContent: `command ${d.stretch}`}),
            element('td', {textContent: change, colSpan: 15})]);
    } else if (d.kind === 'order') {
        tr = element('tr', {}, [element('td', {textContent: 'order'}), element('td', {textContent: where}),
            element('td', {textContent: name}),
            element('td', {colSpan: 13, textContent: `comes after PLU ${d.recordA.pluno} in the second ` +
                'file, before it in the first'})]);
    } else {
        const record = d.kind === 'removed' ? d.recordA : d.recordB;
        let change = d.kind;
        if (d.fields.includes('other flags')) {
            change += `, other flag bits ${d.recordA.otherFlags} → ${d.recordB.otherFlags}`;
        }
        const parts = cells(change, record, d.kind === 'changed' ? d.fields : []);
        tr = element('tr', {className: d.kind}, parts.map((part) =>
            part instanceof Node ? part : element('td', {textContent: part})));
    }
    tr.dataset.kind = d.kind;
    return tr;
}

// The table ------------------------------------------------------------

function price(hundredths) {
    const magnitude = Math.abs(hundredths);
    return `${hundredths < 0 ? '-' : ''}${Math.floor(magnitude / 100)}.` +
        String(magnitude % 100).padStart(2, '0');
}

// The article columns, in the order of the table's head.
const kColumns = ['pluno', 'itemCode', 'text', 'price', 'field3', 'field5', 'field6', 'field7',
    'field8', 'field9', 'field10', 'field11', 'field12', 'field13'];

function cellText(record, column) {
    return column === 'price' ? price(record.price) : String(record[column]);
}

function commandText(command) {
    return command.operation === 8 ? 'D:A' : `D:${command.pluno}`;
}

function rowCells(row) {
    if (row.operation !== 0) {
        const what = row.operation === 8 ? 'all PLUs' : `PLU ${row.pluno}`;
        return [String(row.pluno), '', `D command: delete ${what}`];
    }
    return kColumns.map((column) => cellText(row, column));
}

async function showPage() {
    const pages = Math.max(1, Math.ceil(shown.rowCount / shown.pageSize));
    shown.page = Math.min(Math.max(0, shown.page), pages - 1);
    const first = shown.page * shown.pageSize;
    const rows = shown.rowCount === 0 ? [] : await ask({type: 'rows', first, count: shown.pageSize});
    $('table').tBodies[0].replaceChildren(...rows.map((row, i) => {
        const cells = rowCells(row);
        const tr = element('tr', {}, [element('td', {textContent: String(first + i + 1)}),
            ...cells.map((text, c) => element('td', {textContent: text, className: c === 2 ? 'text' : ''}))]);
        if (row.operation !== 0) {
            tr.className = 'command';
            tr.lastChild.colSpan = 12;
        }
        tr.append(element('td', {textContent: String(row.offset)}));
        if (first + i === shown.highlight) tr.classList.add('highlight');
        return tr;
    }));
    $('page-position').textContent = shown.rowCount === 0 ? 'No records.'
        : `Rows ${(first + 1).toLocaleString('en-US')}–${(first + rows.length).toLocaleString('en-US')} ` +
          `of ${shown.rowCount.toLocaleString('en-US')}`;
    $('first-page').disabled = $('previous-page').disabled = shown.page === 0;
    $('next-page').disabled = $('last-page').disabled = shown.page >= pages - 1;
}

function turnPage(page, highlight = null) {
    shown.page = page;
    shown.highlight = highlight;
    return busy('Reading the rows…', showPage);
}

// Wiring ---------------------------------------------------------------

$('choose').onclick = () => $('file-input').click();
$('file-input').onchange = () => {
    openFiles([...$('file-input').files]);
    $('file-input').value = '';
};
$('utf8').onchange = () => {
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

ask({type: 'ready'}).then(() => setStatus('Ready: drop or choose a file.', 'ready'),
    (error) => fail(`The library did not load: ${error.message}`));

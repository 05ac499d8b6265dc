// The page's requests, answered in turn by the library built to
// WebAssembly. The dropped files are read where they are, a piece at a
// time (WORKERFS), rather than copied into the module's memory beside the
// copy that reading them whole would make; what the library writes lives in
// the module's memory file system only, an edited copy of the file too.

const kIssueLimit = 1000;
const kDropped = '/dropped';
const kDroppedNames = ['input', 'second'];
const kPaths = {
    input: `${kDropped}/input`,
    second: `${kDropped}/second`,
    edited: '/edited',
    table: '/table.plu',
    originalTable: '/original.plu',
    source: '/source.txt',
    output: '/output',
};
// Where an edit is checked, by a conversion of a line of its own.
const kEditScratch = '/edit-check';
const kDownloads = {
    'binary': 'to-binary',
    'scale-text-0': 'to-scale-text-0',
    'scale-text-1': 'to-scale-text-1',
};

// A refusal of the worker's own: the key of the page's text, and its values.
const refusal = (key, values = {}) => Object.assign(new Error(key), {values});

let modulePromise = null;
// {kind, choice, encoding, table, path, edits: [{row, field, value}], rowLines}:
// `path` is the file as it stands, the dropped one until it is edited;
// `choice` the page's encoding, "auto" among them, and `encoding` a definite
// one, what the conversion of the dropped file took it as.
let opened = null;
let mounted = false;

function library() {
    modulePromise = modulePromise || createPluconv();
    return modulePromise;
}

function removeFiles(m) {
    if (mounted) m.FS.unmount(kDropped);
    mounted = false;
    for (const path of Object.values(kPaths)) {
        if (!path.startsWith(`${kDropped}/`) && m.FS.analyzePath(path).exists) m.FS.unlink(path);
    }
}

function closeTable() {
    if (opened && opened.table) opened.table.delete();
    if (opened) opened.table = null;
}

function close(m) {
    closeTable();
    opened = null;
    removeFiles(m);
}

// The files as kPaths.input and kPaths.second, whatever their own names.
function mountFiles(m, files) {
    if (!m.FS.analyzePath(kDropped).exists) m.FS.mkdir(kDropped);
    const blobs = files.map((data, i) => ({name: kDroppedNames[i], data}));
    m.FS.mount(m.FS.filesystems.WORKERFS, {blobs}, kDropped);
    mounted = true;
}

// The file's hash, for knowing it again after a reload; asked for only
// when edits are kept, as it reads the whole file.
async function hash(m) {
    const bytes = m.FS.readFile(kPaths.input);
    if (self.crypto && crypto.subtle) {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        return ['sha256:' + [...digest].map((b) => b.toString(16).padStart(2, '0')).join('')];
    }
    let value = 0x811c9dc5;  // FNV-1a, where no digest is offered
    for (const byte of bytes) value = Math.imul(value ^ byte, 0x01000193) >>> 0;
    return ['fnv1a:' + value.toString(16)];
}

// What a conversion asked for `choice` took the source as, by its `report`:
// Windows-1251 when "auto" found nothing to tell.
function decided(choice, report) {
    if (choice !== 'auto') return choice;
    return report && report.utf8Recognised ? 'utf-8' : 'windows-1251';
}

// The encoding a forward conversion reads the file at `path` with: the
// dropped file as the page chose, so that "auto" finds it and tells so; the
// edited copy, whose edits are written in it, as that was decided.
function encodingOf(path) {
    return path === kPaths.input ? opened.choice : opened.encoding;
}

function tableOf(m, path) {
    closeTable();
    opened.table = new m.BinaryTable(path, kIssueLimit);
    return opened.table.check();
}

// What the page shows of the file as it stands, edits made.
function describe(m) {
    const {kind, encoding, path} = opened;
    const forward = encodingOf(path);
    const answer = {kind};
    const sheet = kind === 'spreadsheet';
    if (kind === 'source' || sheet) {
        answer.report = m.convert('to-binary', path, kPaths.table, forward, kIssueLimit, sheet);
        answer.table = tableOf(m, kPaths.table);
        // What each scale-text download is made with, for its button.
        answer.targets = {};
        for (const what of ['scale-text-0', 'scale-text-1'])
            answer.targets[what] = m.convert(kDownloads[what], path, '', forward, 0, sheet);
    } else if (kind === 'scale-text-0') {
        answer.check = m.checkScaleText(path, kIssueLimit);
        answer.report = m.convert('from-scale-text', path, kPaths.source, encoding, 0, false);
        m.convert('to-binary', kPaths.source, kPaths.table, encoding, 0, false);
        answer.table = tableOf(m, kPaths.table);
    } else if (kind === 'binary') {
        answer.table = tableOf(m, path);
        answer.source = m.sourceFromBinary(path, kPaths.source, kIssueLimit);
    }
    return answer;
}

async function open(m, {file, encoding}) {
    close(m);
    const started = performance.now();
    mountFiles(m, [file]);
    const kind = m.kindOfFile(kPaths.input);
    opened = {kind, choice: encoding, encoding: decided(encoding, null), table: null,
        path: kPaths.input, edits: [], rowLines: null};
    const answer = describe(m);
    opened.encoding = decided(encoding, answer.report);
    Object.assign(answer, {name: file.name, size: file.size,
        editable: kind === 'source' || kind === 'binary'});
    answer.seconds = (performance.now() - started) / 1000;
    return [answer];
}

// Makes one edit of the file as it stands: {applied, refusal, ...} as the
// binding checked it.
function applyEdit(m, {row, field, value}) {
    // The dropped file is read-only: edits go to a copy of it in memory.
    if (opened.path === kPaths.input) {
        m.FS.writeFile(kPaths.edited, m.FS.readFile(kPaths.input));
        opened.path = kPaths.edited;
        if (opened.kind === 'binary') tableOf(m, opened.path);
    }
    if (opened.kind === 'source') {
        opened.rowLines = opened.rowLines || m.rowLines(opened.path, opened.encoding);
        if (!(row < opened.rowLines.length)) return {applied: false};
        return m.editSource(opened.path, opened.rowLines[row], field, value, opened.encoding,
            kEditScratch);
    }
    const [record] = opened.table.rows(row, 1);
    if (!record || record.operation !== 0) return {applied: false};
    const result = m.editBinary(opened.path, record.offset, field, value, kEditScratch);
    // The table reads the file again for its rows.
    if (result.applied) tableOf(m, opened.path);
    return result;
}

function checkEdit(m, {field, value}) {
    return [m.checkEdit(field, value, opened.kind === 'binary', opened.encoding, kEditScratch)];
}

function edit(m, request) {
    const result = applyEdit(m, request);
    if (!result.applied) return [{edit: result}];
    opened.edits.push({row: request.row, field: request.field, value: request.value});
    return [{edit: result, answer: describe(m)}];
}

// The file as opened, with `edits` made again in turn; those that no longer
// apply are dropped.
function replay(m, {edits}) {
    opened.path = kPaths.input;
    opened.edits = [];
    opened.rowLines = null;
    if (opened.kind === 'binary') tableOf(m, opened.path);
    for (const one of edits) {
        if (applyEdit(m, one).applied) opened.edits.push(one);
    }
    return [Object.assign(describe(m), {made: opened.edits})];
}

function undo(m) {
    return replay(m, {edits: opened.edits.slice(0, -1)});
}

// The edited file against the file as opened, as two binary files differ.
function changes(m) {
    let before = kPaths.input;
    let after = opened.path;
    if (opened.kind === 'source') {
        m.convert('to-binary', kPaths.input, kPaths.originalTable, encodingOf(kPaths.input), 0,
            false);
        before = kPaths.originalTable;
        after = kPaths.table;
    }
    return [m.diff(before, after, kIssueLimit)];
}

async function diff(m, {files}) {
    close(m);
    const started = performance.now();
    mountFiles(m, files);
    const kinds = [m.kindOfFile(kPaths.input), m.kindOfFile(kPaths.second)];
    if (kinds.some((kind) => kind !== 'binary'))
        throw refusal('not-two-binaries');
    const answer = m.diff(kPaths.input, kPaths.second, kIssueLimit);
    removeFiles(m);
    answer.names = files.map((file) => file.name);
    answer.seconds = (performance.now() - started) / 1000;
    return [answer];
}

function check(m, {conversion}) {
    return [m.convert(conversion, opened.path, '', encodingOf(opened.path), kIssueLimit,
        opened.kind === 'spreadsheet')];
}

// The spreadsheet dialects: a comma and a decimal point, or ';', a decimal
// comma and a byte-order mark for a spreadsheet of a Russian locale.
const kDialects = {
    'comma': [',', false, false],
    'semicolon': [';', true, true],
};

// The file to save: the shown file itself as edited, or a conversion of it
// (of a binary file, from its source text).
function download(m, {what, dialect}) {
    const own = {source: 'source', binary: 'binary'}[opened.kind];
    const fromBinary = opened.kind === 'binary';
    let path = kPaths.source;
    if (what === own) {
        path = opened.path;
    } else if (what in kDownloads) {
        // The source text of a binary file is Windows-1251, as its records are.
        const encoding = fromBinary ? 'windows-1251' : encodingOf(opened.path);
        const report = m.convert(kDownloads[what], fromBinary ? kPaths.source : opened.path,
            kPaths.output, encoding, 0, opened.kind === 'spreadsheet');
        if (report.result !== 0) throw refusal('conversion-failed', {result: report.result});
        path = kPaths.output;
    } else if (what === 'spreadsheet') {
        const binary = fromBinary ? opened.path : kPaths.table;
        const rows = m.spreadsheetFromBinary(binary, kPaths.output, ...kDialects[dialect], 0);
        if (!rows.written) throw refusal('spreadsheet-not-written');
        path = kPaths.output;
    }
    const bytes = m.FS.readFile(path);
    if (path === kPaths.output) m.FS.unlink(path);
    return [{bytes}, [bytes.buffer]];
}

const kRequests = {
    ready: () => [true],
    open,
    diff,
    check,
    download,
    checkEdit,
    edit,
    replay,
    undo,
    changes,
    hash,
    rows: (m, {first, count}) => [opened.table.rows(first, count)],
    rowAt: (m, {offset}) => [opened.table.rowAt(offset)],
    line: (m, {line, column}) => [m.lineAt(opened.path, line, column, opened.encoding)],
};

async function answer({id, request}) {
    try {
        const m = await library();
        const [result, transfer] = await kRequests[request.type](m, request);
        postMessage({id, result}, transfer || []);
    } catch (error) {
        postMessage({id, error: String((error && error.message) || error),
            values: (error && error.values) || {}});
    }
}

// One request at a time, in order: each may use the files of the last open.
let queue = Promise.resolve();
onmessage = (event) => {
    queue = queue.then(() => answer(event.data));
};

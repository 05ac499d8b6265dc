// The page's requests, answered in turn by the library built to
// WebAssembly. Files live in the module's memory file system only.

const kIssueLimit = 1000;
const kPaths = {
    input: '/input',
    original: '/original',
    second: '/second',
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

let modulePromise = null;
// {kind, utf8, table, edits: [{row, field, value}], rowLines}
let opened = null;

function library() {
    modulePromise = modulePromise || createPluconv();
    return modulePromise;
}

function removeFiles(m) {
    for (const path of Object.values(kPaths)) {
        if (m.FS.analyzePath(path).exists) m.FS.unlink(path);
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

async function writeFile(m, path, file) {
    m.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()), {canOwn: true});
}

// The file's hash, for knowing it again after a reload.
async function hashOf(bytes) {
    if (self.crypto && crypto.subtle) {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        return 'sha256:' + [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
    }
    let hash = 0x811c9dc5;  // FNV-1a, where no digest is offered
    for (const byte of bytes) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
    return 'fnv1a:' + hash.toString(16);
}

function tableOf(m, path) {
    closeTable();
    opened.table = new m.BinaryTable(path, kIssueLimit);
    return opened.table.check();
}

// What the page shows of the file as it stands, edits made.
function describe(m) {
    const {kind, utf8} = opened;
    const answer = {kind};
    if (kind === 'source') {
        answer.report = m.convert('to-binary', kPaths.input, kPaths.table, utf8, kIssueLimit);
        answer.table = tableOf(m, kPaths.table);
        // What each scale-text download is made with, for its button.
        answer.targets = {};
        for (const what of ['scale-text-0', 'scale-text-1'])
            answer.targets[what] = m.convert(kDownloads[what], kPaths.input, '', utf8, 0);
    } else if (kind === 'scale-text-0') {
        answer.check = m.checkScaleText(kPaths.input, kIssueLimit);
        answer.report = m.convert('from-scale-text', kPaths.input, kPaths.source, utf8, 0);
        m.convert('to-binary', kPaths.source, kPaths.table, utf8, 0);
        answer.table = tableOf(m, kPaths.table);
    } else if (kind === 'binary') {
        answer.table = tableOf(m, kPaths.input);
        answer.source = m.sourceFromBinary(kPaths.input, kPaths.source, kIssueLimit);
    }
    return answer;
}

async function open(m, {file, utf8}) {
    close(m);
    const started = performance.now();
    await writeFile(m, kPaths.input, file);
    const bytes = m.FS.readFile(kPaths.input);
    m.FS.writeFile(kPaths.original, bytes);
    const kind = m.kindOfFile(kPaths.input);
    opened = {kind, utf8, table: null, edits: [], rowLines: null};
    const answer = describe(m);
    Object.assign(answer, {name: file.name, size: file.size, hash: await hashOf(bytes),
        editable: kind === 'source' || kind === 'binary'});
    answer.seconds = (performance.now() - started) / 1000;
    return [answer];
}

// Makes one edit of the file as it stands: {applied, refusal, ...} as the
// binding checked it.
function applyEdit(m, {row, field, value}) {
    if (opened.kind === 'source') {
        opened.rowLines = opened.rowLines || m.rowLines(kPaths.input, opened.utf8);
        if (!(row < opened.rowLines.length)) return {applied: false};
        return m.editSource(kPaths.input, opened.rowLines[row], field, value, opened.utf8,
            kEditScratch);
    }
    const [record] = opened.table.rows(row, 1);
    if (!record || record.operation !== 0) return {applied: false};
    const result = m.editBinary(kPaths.input, record.offset, field, value, kEditScratch);
    // The table reads the file again for its rows.
    if (result.applied) tableOf(m, kPaths.input);
    return result;
}

function checkEdit(m, {field, value}) {
    return [m.checkEdit(field, value, opened.kind === 'binary', opened.utf8, kEditScratch)];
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
    m.FS.writeFile(kPaths.input, m.FS.readFile(kPaths.original));
    opened.edits = [];
    opened.rowLines = null;
    if (opened.kind === 'binary') tableOf(m, kPaths.input);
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
    let before = kPaths.original;
    let after = kPaths.input;
    if (opened.kind === 'source') {
        m.convert('to-binary', kPaths.original, kPaths.originalTable, opened.utf8, 0);
        before = kPaths.originalTable;
        after = kPaths.table;
    }
    return [m.diff(before, after, kIssueLimit)];
}

async function diff(m, {files}) {
    close(m);
    const started = performance.now();
    await writeFile(m, kPaths.input, files[0]);
    await writeFile(m, kPaths.second, files[1]);
    const kinds = [m.kindOfFile(kPaths.input), m.kindOfFile(kPaths.second)];
    if (kinds.some((kind) => kind !== 'binary'))
        throw new Error('not-two-binaries');
    const answer = m.diff(kPaths.input, kPaths.second, kIssueLimit);
    removeFiles(m);
    answer.names = files.map((file) => file.name);
    answer.seconds = (performance.now() - started) / 1000;
    return [answer];
}

function check(m, {conversion}) {
    return [m.convert(conversion, kPaths.input, '', opened.utf8, kIssueLimit)];
}

// The file to save: the shown file itself as edited, or a conversion of it
// (of a binary file, from its source text).
function download(m, {what}) {
    const own = {source: 'source', binary: 'binary'}[opened.kind];
    const fromBinary = opened.kind === 'binary';
    let path = fromBinary ? kPaths.source : kPaths.input;
    if (what === own) {
        path = kPaths.input;
    } else if (what in kDownloads) {
        // The source text of a binary file is Windows-1251, as its records are.
        const utf8 = opened.utf8 && !fromBinary;
        const report = m.convert(kDownloads[what], path, kPaths.output, utf8, 0);
        if (report.result !== 0) throw new Error(`the conversion failed with result ${report.result}`);
        path = kPaths.output;
    } else {
        path = kPaths.source;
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
    rows: (m, {first, count}) => [opened.table.rows(first, count)],
    rowAt: (m, {offset}) => [opened.table.rowAt(offset)],
    line: (m, {line, column}) => [m.lineAt(kPaths.input, line, column, opened.utf8)],
};

async function answer({id, request}) {
    try {
        const m = await library();
        const [result, transfer] = await kRequests[request.type](m, request);
        postMessage({id, result}, transfer || []);
    } catch (error) {
        postMessage({id, error: String((error && error.message) || error)});
    }
}

// One request at a time, in order: each may use the files of the last open.
let queue = Promise.resolve();
onmessage = (event) => {
    queue = queue.then(() => answer(event.data));
};

// The page's requests, answered in turn by the library built to
// WebAssembly. The dropped files are read where they are, a piece at a
// time (WORKERFS), rather than copied into the module's memory beside the
// copy that reading them whole would make; what the library writes lives in
// the module's memory file system only.

const kIssueLimit = 1000;
const kDropped = '/dropped';
const kDroppedNames = ['input', 'second'];
const kPaths = {
    input: `${kDropped}/input`,
    second: `${kDropped}/second`,
    table: '/table.plu',
    source: '/source.txt',
    output: '/output',
};
const kDownloads = {
    'binary': 'to-binary',
    'scale-text-0': 'to-scale-text-0',
    'scale-text-1': 'to-scale-text-1',
};

let modulePromise = null;
let opened = null;  // {kind, utf8, table}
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

function close(m) {
    if (opened && opened.table) opened.table.delete();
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

function tableOf(m, path) {
    opened.table = new m.BinaryTable(path, kIssueLimit);
    return opened.table.check();
}

async function open(m, {file, utf8}) {
    close(m);
    const started = performance.now();
    mountFiles(m, [file]);
    const kind = m.kindOfFile(kPaths.input);
    opened = {kind, utf8, table: null};
    const answer = {kind, name: file.name, size: file.size};
    const sheet = kind === 'spreadsheet';
    if (kind === 'source' || sheet) {
        answer.report = m.convert('to-binary', kPaths.input, kPaths.table, utf8, kIssueLimit, sheet);
        answer.table = tableOf(m, kPaths.table);
        // What each scale-text download is made with, for its button.
        answer.targets = {};
        for (const what of ['scale-text-0', 'scale-text-1'])
            answer.targets[what] = m.convert(kDownloads[what], kPaths.input, '', utf8, 0, sheet);
    } else if (kind === 'scale-text-0') {
        answer.check = m.checkScaleText(kPaths.input, kIssueLimit);
        answer.report = m.convert('from-scale-text', kPaths.input, kPaths.source, utf8, 0, false);
        m.convert('to-binary', kPaths.source, kPaths.table, utf8, 0, false);
        answer.table = tableOf(m, kPaths.table);
    } else if (kind === 'binary') {
        answer.table = tableOf(m, kPaths.input);
        answer.source = m.sourceFromBinary(kPaths.input, kPaths.source, kIssueLimit);
    }
    answer.seconds = (performance.now() - started) / 1000;
    return [answer];
}

async function diff(m, {files}) {
    close(m);
    const started = performance.now();
    mountFiles(m, files);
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
    return [m.convert(conversion, kPaths.input, '', opened.utf8, kIssueLimit,
        opened.kind === 'spreadsheet')];
}

// The spreadsheet dialects: a comma and a decimal point, or ';', a decimal
// comma and a byte-order mark for a spreadsheet of a Russian locale.
const kDialects = {
    'comma': [',', false, false],
    'semicolon': [';', true, true],
};

function download(m, {what, dialect}) {
    let path = kPaths.source;
    if (what in kDownloads) {
        const report = m.convert(kDownloads[what], kPaths.input, kPaths.output, opened.utf8, 0,
            opened.kind === 'spreadsheet');
        if (report.result !== 0) throw new Error(`the conversion failed with result ${report.result}`);
        path = kPaths.output;
    } else if (what === 'spreadsheet') {
        const binary = opened.kind === 'binary' ? kPaths.input : kPaths.table;
        const rows = m.spreadsheetFromBinary(binary, kPaths.output, ...kDialects[dialect], 0);
        if (!rows.written) throw new Error('the spreadsheet could not be written');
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

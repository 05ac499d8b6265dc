'use strict';
// The edits of the open file, kept in this browser's IndexedDB so that a
// reload loses none: {name, hash, size, encoding, edits, file}, the file itself
// only up to kKeptFileSize, else null and the page asks for it again. One
// record at most; forgetKept() leaves nothing of it on the computer.

const kKeptFileSize = 8 * 1024 * 1024;
const kKeptDatabase = 'pluconv';
const kKeptStore = 'edits';
const kKeptKey = 'open-file';

function keptDatabase() {
    return new Promise((resolve, reject) => {
        const request = indexedDB.open(kKeptDatabase, 1);
        request.onupgradeneeded = () => request.result.createObjectStore(kKeptStore);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
}

// Runs `work(store)` in one transaction; resolves with its request's result.
async function keptTransaction(mode, work) {
    const db = await keptDatabase();
    try {
        return await new Promise((resolve, reject) => {
            const transaction = db.transaction(kKeptStore, mode);
            const request = work(transaction.objectStore(kKeptStore));
            transaction.oncomplete = () => resolve(request.result);
            transaction.onerror = () => reject(transaction.error);
            transaction.onabort = () => reject(transaction.error);
        });
    } finally {
        db.close();
    }
}

// The page's encoding for the kept edits; a record kept before the choice
// had three ways holds `utf8`, on or off.
function keptEncoding(kept) {
    return kept.encoding || (kept.utf8 ? 'utf-8' : 'windows-1251');
}

function readKept() {
    return keptTransaction('readonly', (store) => store.get(kKeptKey));
}

function writeKept(record) {
    const kept = {...record, file: record.size <= kKeptFileSize ? record.file : null};
    return keptTransaction('readwrite', (store) => store.put(kept, kKeptKey));
}

function forgetKept() {
    return keptTransaction('readwrite', (store) => store.delete(kKeptKey));
}

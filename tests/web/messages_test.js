'use strict';
// The page's diagnostic tables against the library: every kind of the
// library has a wording in each language, and the English one gives exactly
// the tool's text from the kind and values alone.
//
//     node messages_test.js MESSAGES_JS DIAGNOSTIC_SAMPLES
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');

const [messagesPath, samplesPath] = process.argv.slice(2);
const {kLanguages, kDiagnosticTexts, kPageTexts, diagnosticText} = require(messagesPath);
const [head, ...samples] = execFileSync(samplesPath, {maxBuffer: 1 << 26}).toString()
    .trim().split('\n').map((line) => JSON.parse(line));

let failures = 0;
function check(name, test) {
    try {
        test();
    } catch (error) {
        ++failures;
        console.error(`FAIL ${name}\n${error.message}\n`);
    }
}

for (const language of kLanguages) {
    check(`${language}: a wording for each kind`, () => {
        assert.deepEqual(head.kinds.filter((kind) => !(kind in kDiagnosticTexts[language])), []);
        assert.deepEqual(Object.keys(kDiagnosticTexts[language])
            .filter((kind) => !head.kinds.includes(kind)), []);
    });
}

check('the page has each text in each language', () => {
    for (const language of kLanguages) {
        for (const other of kLanguages) {
            assert.deepEqual(Object.keys(kPageTexts[language])
                .filter((key) => !(key in kPageTexts[other])), [], `${language} beside ${other}`);
        }
    }
});

check('each kind has a sample', () => {
    assert.deepEqual(head.kinds.filter((kind) => !samples.some((s) => s.kind === kind)), []);
});

for (const sample of samples) {
    const name = `${sample.sample}: ${sample.kind}: ${sample.message}`;
    check(`en: ${name}`, () => assert.equal(diagnosticText('en', sample), sample.message));
    check(`ru: ${name}`, () => {
        const text = diagnosticText('ru', sample);
        // Only a text of the library's own, with no values, stays in English.
        if (sample.values.some(([name]) => name !== 'text')) assert.notEqual(text, sample.message);
        assert.doesNotMatch(text, /undefined|\$\{/);
        // The numbers of the message are all in the Russian one too.
        for (const number of sample.message.match(/\d+/g) || []) assert.match(text, new RegExp(number));
    });
}

console.log(`${samples.length} diagnostics worded in ${kLanguages.join(', ')}` +
    (failures ? `; ${failures} failed` : ''));
process.exit(failures ? 1 : 0);

// The worker is all of this function: the page starts it from the
// function's text, as a page opened from file:// may not start a worker
// from a file. The library's loader comes next, then worker.js and end.js.
function pluconvWorker() {
'use strict';

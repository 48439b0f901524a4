// A static server for the browser build: the files of one folder (no listing, no parent
// folders), on 127.0.0.1. Usage: node serve.mjs DIR [PORT] (PORT 0 picks a free one).
// Also used by the tests (startServer), which add a second folder under /extra/.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8', '.png': 'image/png', '.rec': 'application/octet-stream',
};

function resolveIn(root, rel) {
  const full = path.resolve(root, '.' + path.posix.normalize('/' + rel));
  return full.startsWith(path.resolve(root) + path.sep) ? full : null;
}

export function startServer(root, port = 0, extra = null) {
  const server = http.createServer((req, res) => {
    let url;
    try { url = new URL(req.url, 'http://127.0.0.1'); } catch { res.writeHead(400).end(); return; }
    let rel = decodeURIComponent(url.pathname);
    let base = root;
    if (extra && rel.startsWith('/extra/')) { base = extra; rel = rel.slice('/extra'.length); }
    else if (rel === '/') rel = '/index.html';
    // Only the build's own top-level files: its work folders are not served.
    if (base === root && rel.lastIndexOf('/') !== 0) { res.writeHead(404).end(); return; }
    const file = resolveIn(base, rel);
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404).end(); return; }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] ?? 8034);
  startServer(root, port).then((server) => {
    console.log(`web: serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }, (e) => { console.error(`web: cannot serve on port ${port}: ${e.message}`); process.exit(1); });
}

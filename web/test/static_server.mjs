// The local server of the built site that the browser test and the browser measurements use: the files
// under root (a directory, or a routine giving it at each request, so a test can switch builds), plus
// pages of the script's own by path, on a free port of 127.0.0.1. cacheControl(extension) gives a file's
// cache header, or none.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Resolves to the listening server; its address is `http://127.0.0.1:${server.address().port}`.
export function serveStatic({ root, pages = {}, cacheControl = () => null }) {
  const server = http.createServer((request, response) => {
    const address = new URL(request.url, 'http://localhost');
    const name = address.pathname.replace(/^\/$/, '/index.html');
    if (Object.prototype.hasOwnProperty.call(pages, name)) {
      response.writeHead(200, { 'content-type': 'text/html' });
      response.end(pages[name](address.searchParams));
      return;
    }
    const directory = typeof root === 'function' ? root() : root;
    const file = path.join(directory, path.normalize(name));
    if (!file.startsWith(directory) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const extension = path.extname(file);
    const headers = { 'content-type': contentTypes[extension] || 'application/octet-stream' };
    const cache = cacheControl(extension);
    if (cache) headers['cache-control'] = cache;
    response.writeHead(200, headers);
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

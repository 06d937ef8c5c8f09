// Serves the browser game's folder (build/web/site) on 127.0.0.1 only, as a web server would: a file's
// precompressed .br or .gz beside it when the browser accepts that encoding (brotli first), else gzip made
// here. Files outside the folder are never served.
// Usage: node web/serve.mjs FOLDER [PORT]   (port 0 picks a free one; the address is printed)
// As a module: const server = await serve(folder, port); server.url; await server.close().
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

// The file's precompressed copy in an encoding the browser accepts, when there is one as new as the file.
async function precompressed(file, info, accepted) {
  for (const [encoding, suffix] of ENCODINGS) {
    if (!new RegExp(`\\b${encoding}\\b`).test(accepted)) continue;
    try {
      const copy = await stat(file + suffix);
      if (copy.isFile() && copy.mtimeMs >= info.mtimeMs) return { encoding, body: await readFile(file + suffix) };
    } catch {
      // none in this encoding
    }
  }
  return null;
}

export async function serve(folder, port = 0) {
  const root = resolve(folder);
  const gzipped = new Map();  // path -> { mtime, body }
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
      let file = resolve(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error("outside"), { code: 403 });
      let info = await stat(file);
      if (info.isDirectory()) {
        file = join(file, "index.html");
        info = await stat(file);
      }
      const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache",
                        "Vary": "Accept-Encoding" };
      const accepted = req.headers["accept-encoding"] || "";
      let body;
      const pre = await precompressed(file, info, accepted);
      if (pre) {
        body = pre.body;
        headers["Content-Encoding"] = pre.encoding;
      } else if (/\bgzip\b/.test(accepted)) {
        let cached = gzipped.get(file);
        if (!cached || cached.mtime !== info.mtimeMs) {
          cached = { mtime: info.mtimeMs, body: gzipSync(await readFile(file)) };
          gzipped.set(file, cached);
        }
        body = cached.body;
        headers["Content-Encoding"] = "gzip";
      } else {
        body = await readFile(file);
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    } catch (e) {
      const code = e.code === 403 ? 403 : 404;
      res.writeHead(code, { "Content-Type": "text/plain" });
      res.end(code === 403 ? "forbidden\n" : "not found\n");
    }
  });
  await new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", ok);
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url,
    close: () => new Promise((ok) => { server.closeAllConnections?.(); server.close(() => ok()); }),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1] || "").href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node web/serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 8080));
  console.log(`serving ${folder} at ${server.url}`);
}

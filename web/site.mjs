// Finishes the folder to publish (build/web/site): writes its service worker from web/sw.js with this build's
// version (a hash of every file it serves) and each file's SHA-256, then puts a precompressed .br and .gz
// beside every compressible file, for servers that send those to browsers that take them (web/serve.mjs
// does; nginx's gzip_static and brotli_static, Apache's MultiViews do). Files of earlier builds that are no
// longer the page's are removed. Run by the web build.
// Usage: node web/site.mjs SITE_DIR SW_TEMPLATE
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [site, template] = process.argv.slice(2);
if (!site || !template) {
  console.error("usage: node web/site.mjs SITE_DIR SW_TEMPLATE");
  process.exit(2);
}
// What the page is made of; everything else in the folder is left over from another build.
const PAGE = /^(index\.html|brittle\.(js|wasm|data)|manifest\.webmanifest|icon-[a-z0-9-]+\.png)$/;
const COMPRESSIBLE = /\.(html|js|wasm|data|webmanifest)$/;

for (const name of readdirSync(site)) {
  const base = name.replace(/\.(br|gz)$/, "");
  if (!PAGE.test(base) && base !== "sw.js") rmSync(join(site, name), { recursive: true, force: true });
}
const files = readdirSync(site).filter((n) => PAGE.test(n)).sort();
const sha = (bytes) => createHash("sha256").update(bytes).digest("hex");
const hashes = Object.fromEntries(files.map((n) => [n, sha(readFileSync(join(site, n)))]));
const version = sha(JSON.stringify(hashes)).slice(0, 16);
const worker = readFileSync(template, "utf8")
  .replace("\"@VERSION@\"", JSON.stringify(version))
  .replace("{ /* @FILES@ */ }", JSON.stringify(hashes, null, 2));
writeFileSync(join(site, "sw.js"), worker);

for (const name of [...files, "sw.js"]) {
  const path = join(site, name);
  if (!COMPRESSIBLE.test(name)) continue;
  const raw = readFileSync(path);
  writeFileSync(path + ".gz", gzipSync(raw, { level: 9 }));
  writeFileSync(path + ".br", brotliCompressSync(raw, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length },
  }));
}
console.log(`site: ${site}, version ${version}, ${files.length + 1} files`);

// Brittle's service worker: keeps the page's files of one build in a cache of that build's name, so the game
// starts and plays with no network, and never mixes the files of two builds. The web build writes it into the
// site folder with its version and every file's SHA-256 (web/site.mjs).
//
// - Installing fetches every file from the server, checks each against its SHA-256 and keeps it under
//   "brittle-VERSION"; a file that does not match (the server already has another build) fails the install,
//   and the browser tries again later.
// - A new build's worker waits until no page of the old one is open (the next start of the game); then it
//   takes over and removes the old caches. A page is served by one worker from start to end.
// - A request for one of the page's files is served from the cache when the cached file is this build's; a
//   file missing from the cache, or of another build, is fetched again and checked; a file the server has in
//   another build is refused rather than mixed in.
// - Anything else goes to the network as it would without a worker. A first visit with no network never
//   reaches a worker: the browser shows its own page.
"use strict";
const VERSION = "@VERSION@";
const FILES = { /* @FILES@ */ };
const CACHE = "brittle-" + VERSION;
const HASH_HEADER = "X-Brittle-Sha256";

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
const urlOf = (name) => new URL(name, self.registration.scope).href;

// The file `name` from the server, checked against this build's hash, ready to keep; throws when it is not
// this build's.
async function fetchChecked(name) {
  const response = await fetch(new Request(urlOf(name), { cache: "no-store" }));
  if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
  const body = await response.arrayBuffer();
  const hash = hex(await crypto.subtle.digest("SHA-256", body));
  if (hash !== FILES[name]) throw new Error(`${name} on the server is not of build ${VERSION}`);
  const headers = new Headers(response.headers);
  headers.delete("Content-Encoding");  // the body is decoded already
  headers.delete("Content-Length");
  headers.set(HASH_HEADER, hash);
  return new Response(body, { status: 200, headers });
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(FILES)) {
      const hit = await cache.match(urlOf(name));
      if (hit && hit.headers.get(HASH_HEADER) === FILES[name]) continue;
      await cache.put(urlOf(name), await fetchChecked(name));
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("brittle-") && name !== CACHE) await caches.delete(name);
    }
  })());
});

// The page's file a request asks for, or null: the scope itself is the page.
function fileOf(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  return Object.hasOwn(FILES, name) ? name : null;
}

async function serve(name) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(urlOf(name));
  if (hit && hit.headers.get(HASH_HEADER) === FILES[name]) return hit;
  // Missing or of another build: fetched again, and kept once it proves to be this build's.
  try {
    const fresh = await fetchChecked(name);
    await cache.put(urlOf(name), fresh.clone());
    return fresh;
  } catch (e) {
    console.warn(`Brittle: ${e.message}; the next start takes the server's build`);
    self.registration.update().catch(() => {});
    return Response.error();
  }
}

self.addEventListener("fetch", (event) => {
  const name = fileOf(event.request);
  if (name) event.respondWith(serve(name));
});

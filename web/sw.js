// The page's service worker: keeps the page, its manifest and its icons in the
// browser's cache at the first visit, so that the installed app starts without the
// server. Each request goes to the server first (a new release replaces the copy),
// and to the copy when the server does not answer. Runs in the browser's worker.
"use strict";
const Cache = "zentrix-@ZX_VERSION@";
const Files = ["index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

// The copies of other releases go.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("zentrix-") && n !== Cache)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin)
    return;
  // A still's address (index.html?seed=...) is the same page: one copy serves them all.
  const kept = Files.some((f) => new URL(f, self.registration.scope).pathname === url.pathname);
  event.respondWith(fetch(request).then((response) => {
    if (kept && response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(Cache).then((cache) => cache.put(url.pathname, copy)));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    // The folder's own address ("/") is the page too.
    .then((hit) => hit || (request.mode === "navigate" ? caches.match("index.html") : undefined))
    .then((hit) => hit || Response.error())));
});

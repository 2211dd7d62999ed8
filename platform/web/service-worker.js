// The site's files kept for playing offline. Online, every file comes from
// the server as it is now; offline, from the kept copy of the whole site,
// which is one version's files, never a mix. A new version of the site (a
// file's bytes changed, so this script's version changed) keeps its files
// anew on the next visit and drops the old ones.
"use strict";
const Version = "@GLIMWORM_SITE_VERSION@";
const Files = [@GLIMWORM_SITE_FILES@];
const Kept = "glimworm-" + Version;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(Kept);
    // Each file is kept as it comes (an answer left unread would hold one
    // of the browser's few connections to the server). A data file that
    // the site lacks is kept as missing, as the page plays without it
    // online too; any other failure keeps nothing of this version, and the
    // version before stays in use.
    try {
      await Promise.all(["./", ...Files].map(async (name) => {
        const response = await fetch(name, { cache: "no-cache" });
        if (!response.ok && response.status !== 404) throw new Error(name + ": " + response.status);
        await cache.put(name, response);
      }));
    } catch (error) {
      await caches.delete(Kept);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("glimworm-") && name !== Kept) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      // Checked with the server each time: the browser's own cache may hold
      // another version's file.
      return await fetch(new Request(request.mode === "navigate" ? request.url : request, { cache: "no-cache" }));
    } catch (error) {
      const cache = await caches.open(Kept);
      const kept = await cache.match(request, { ignoreSearch: true }) ||
                   (request.mode === "navigate" ? await cache.match("./") : undefined);
      if (kept) return kept;
      throw error;
    }
  })());
});

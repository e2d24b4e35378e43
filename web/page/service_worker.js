// Served over http(s), the page is an app that keeps working offline: its
// manifest names the address it was served under, and a service worker.

// Served over http(s), the page has a service worker (petpeek-sw.js beside
// it, which must match the release's file name) keep it for offline use,
// and tells it the address it was served under. From disk nothing is asked.
// The inline manifest cannot know that address, which an installed app
// starts at, so it is named in it here.
if (/^https?:$/.test(location.protocol)) {
  const link = document.querySelector('link[rel="manifest"]');
  const [kind, data] = link.href.split(',');
  const manifest = JSON.parse(decodeURIComponent(data));
  manifest.start_url = manifest.id = location.href.replace(/[?#].*/, '');
  manifest.scope = new URL('.', manifest.start_url).href;
  link.href = kind + ',' + encodeURIComponent(JSON.stringify(manifest));
}

if (/^https?:$/.test(location.protocol) && 'serviceWorker' in navigator) {
  navigator.serviceWorker.register('petpeek-sw.js').then(() => navigator.serviceWorker.ready)
    .then((registration) => registration.active.postMessage({ keep: location.href.replace(/#.*/, '') }), () => {});
}

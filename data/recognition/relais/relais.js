// Writes the text that the recognition page hands it to the clipboard. The page cannot do it itself while its
// window is not the active one; a content script of an extension allowed to write the clipboard can.
"use strict";
(() => {
    // Put into a page both by its load and by the relay's start (demarrage.js): one relay per page.
    if (window.tellaroRelaisPresent) return;
    window.tellaroRelaisPresent = true;
    let pending = null;
    document.addEventListener("copy", (event) => {
        if (pending === null) return;
        event.clipboardData.setData("text/plain", pending);
        event.preventDefault();
        pending = null;
    }, true);
    window.addEventListener("message", (event) => {
        if (event.source !== window || !event.data || typeof event.data !== "object") return;
        if (event.data.tellaroRelais === "?") {
            window.postMessage({ tellaroRelais: "pret" }, "*");
        } else if (typeof event.data.tellaroTexte === "string") {
            pending = event.data.tellaroTexte;
            document.execCommand("copy");
            pending = null;
        }
    });
    // A page that asked before the relay was there learns that it is there now, and writes its text again.
    window.postMessage({ tellaroRelais: "pret" }, "*");
})();

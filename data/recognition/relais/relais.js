// Writes the text that the recognition page hands it to the clipboard. The page cannot do it itself while its
// window is not the active one; a content script of an extension allowed to write the clipboard can.
"use strict";
(() => {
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
})();

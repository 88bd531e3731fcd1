// The recognition page of Tellaro's dictation. It listens to the microphone with the browser's speech recognition
// and writes "$", a status character and what it recognised in this cycle to the clipboard, where the program
// reads it. Status: 1 listening (the text follows), 0 the cycle ended, 2 the page must be started again, 5 no
// network, B no audio capture, 3 and 4 the microphone is blocked, 6 the browser asks for the microphone, 9 the
// browser has no speech recognition. A click, or Alt+Left, starts a cycle; Alt+Home, or Ctrl+L then Enter,
// ends it.
"use strict";

function startRecognitionPage(language) {
    const Recognition = window.SpeechRecognition || window.webkitSpeechRecognition;
    const state = document.getElementById("etat");
    const shown = document.getElementById("texte");
    let relay = false;
    let recognition = null;
    let listening = false;
    let cycleText = "";
    let afterCtrlL = false;

    let lastValue = null;
    window.addEventListener("message", (event) => {
        if (event.source !== window || !event.data || event.data.tellaroRelais !== "pret" || relay) return;
        relay = true;
        // A relay that came after the page's first texts (the browser was still starting) writes the last again.
        if (lastValue !== null) window.postMessage({ tellaroTexte: lastValue }, "*");
    });
    window.postMessage({ tellaroRelais: "?" }, "*");

    function write(status, text) {
        const value = "$" + status + (text || "");
        lastValue = value;
        window.postMessage({ tellaroTexte: value }, "*");
        // Without the relay the browser's own clipboard serves, while the page has the focus.
        if (!relay && navigator.clipboard) navigator.clipboard.writeText(value).catch(() => {});
    }

    function show(text) {
        state.textContent = text;
    }

    function begin() {
        if (listening) return;
        if (!Recognition) {
            show("Ce navigateur n'offre pas de reconnaissance vocale.");
            write("9");
            return;
        }
        cycleText = "";
        listening = true;
        // Each cycle has a recognition of its own. A stopped one still sends its last events after a new cycle
        // has begun: each handler first checks that its recognition is still the current one, so an old one
        // never writes over the new cycle's text nor restarts itself in its place.
        const current = new Recognition();
        recognition = current;
        current.lang = language;
        current.continuous = true;
        current.interimResults = true;
        current.onstart = () => {
            if (recognition !== current) return;
            show("Écoute en cours");
            write("1", cycleText);
        };
        current.onresult = (event) => {
            if (recognition !== current) return;
            let interim = "";
            for (let i = event.resultIndex; i < event.results.length; ++i) {
                if (event.results[i].isFinal)
                    cycleText += event.results[i][0].transcript;
                else
                    interim += event.results[i][0].transcript;
            }
            shown.textContent = cycleText + interim;
            write("1", cycleText + interim);
        };
        current.onerror = (event) => {
            if (recognition !== current) return;
            const status = { "network": "5", "audio-capture": "B", "not-allowed": "3", "service-not-allowed": "4",
                             "aborted": "2", "language-not-supported": "9" }[event.error];
            if (status) {
                show("Problème : " + event.error);
                write(status);
            }
        };
        current.onend = () => {
            if (recognition !== current) return;
            // The browser ends a recognition after a silence: the cycle goes on until it is ended by the program.
            if (listening) {
                try {
                    current.start();
                    return;
                } catch (e) {
                }
            }
            listening = false;
        };
        try {
            current.start();
        } catch (e) {
            listening = false;
            write("2");
        }
        if (navigator.permissions)
            navigator.permissions.query({ name: "microphone" }).then((p) => {
                if (p.state === "prompt") write("6");
            }).catch(() => {});
    }

    function end() {
        afterCtrlL = false;
        if (!listening) return;
        listening = false;
        if (recognition) recognition.stop();
        show("Reconnaissance vocale arrêtée");
        write("0");
    }

    document.addEventListener("keydown", (event) => {
        if (event.altKey && event.key === "ArrowLeft") {
            event.preventDefault();
            begin();
        } else if (event.altKey && event.key === "Home") {
            event.preventDefault();
            end();
        } else if (event.ctrlKey && (event.key === "l" || event.key === "L")) {
            event.preventDefault();
            afterCtrlL = true;
        } else if (event.key === "Tab") {
            event.preventDefault();
        } else if (event.key === "Enter" && afterCtrlL) {
            event.preventDefault();
            end();
        }
    }, true);
    document.addEventListener("mousedown", () => begin());
    window.addEventListener("load", () => begin());
}

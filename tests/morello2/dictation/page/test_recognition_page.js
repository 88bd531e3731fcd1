// The recognition page's script against a recognition of the test's: what it writes for the program, and how it
// keeps listening across the browser's own ends and the program's quick stop-starts.
// Run: node test_recognition_page.js <path of reconnaissance.js>
"use strict";

const assert = require("assert");
const fs = require("fs");
const vm = require("vm");

const scriptPath = process.argv[2];
const source = fs.readFileSync(scriptPath, "utf8");

// A speech recognition as the browser's behaves for the page: start() on a started one throws, stop() ends it a
// moment later (the browser first hands over what it heard: its end event comes some 200 ms after the call).
class FakeRecognition {
    constructor(log) {
        this.log = log;
        this.started = false;
        this.starts = 0;
        log.recognitions.push(this);
    }
    start() {
        if (this.started) throw new Error("InvalidStateError: recognition has already started");
        this.started = true;
        ++this.starts;
        setTimeout(() => this.onstart && this.onstart(), 0);
    }
    stop() {
        setTimeout(() => this.end(), 200);
    }
    // The browser ends a recognition (after a silence, or a stop).
    end() {
        this.started = false;
        if (this.onend) this.onend();
    }
    say(text) {
        this.onresult({ resultIndex: 0, results: [Object.assign([{ transcript: text }], { isFinal: true })] });
    }
}

// A page: the script loaded with a window, a document and a clipboard relay of the test's.
function loadPage() {
    const log = { written: [], recognitions: [], keyHandlers: [], loadHandlers: [], messageHandlers: [] };
    const element = () => ({ textContent: "" });
    const elements = { etat: element(), texte: element() };
    const window = {
        SpeechRecognition: function () {
            return new FakeRecognition(log);
        },
        addEventListener(type, handler) {
            if (type === "load") log.loadHandlers.push(handler);
            if (type === "message") log.messageHandlers.push(handler);
        },
        postMessage(message) {
            if (message && message.tellaroTexte !== undefined) log.written.push(message.tellaroTexte);
        },
    };
    const document = {
        getElementById: (id) => elements[id],
        addEventListener(type, handler) {
            if (type === "keydown") log.keyHandlers.push(handler);
        },
    };
    // A message the relay posts to the page, as the browser delivers it.
    log.fromRelay = (data) => {
        for (const handler of log.messageHandlers) handler({ source: window, data });
    };
    const context = vm.createContext({ window, document, navigator: {}, setTimeout, console });
    vm.runInContext(source, context, { filename: scriptPath });
    context.startRecognitionPage("fr-FR");
    for (const handler of log.loadHandlers) handler();
    log.key = (event) => {
        for (const handler of log.keyHandlers)
            handler(Object.assign({ altKey: false, ctrlKey: false, preventDefault() {} }, event));
    };
    return log;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function aStopStartWithin300msKeepsTheNewCycle() {
    const page = loadPage();
    await pause(10);
    assert.strictEqual(page.recognitions.length, 1, "the page listens from its load");
    const old = page.recognitions[0];
    // Alt+Home, then Alt+Left 100 ms later: the old recognition's end comes after the new cycle has begun.
    page.key({ altKey: true, key: "Home" });
    await pause(100);
    page.key({ altKey: true, key: "ArrowLeft" });
    assert.strictEqual(page.recognitions.length, 2, "a new cycle has a recognition of its own");
    const current = page.recognitions[1];
    await pause(250); // the old one's end has come
    assert.strictEqual(old.starts, 1, "the stopped recognition is not started again");
    // The new cycle still restarts after the browser's own end (a silence), and its text is written.
    current.end();
    assert.strictEqual(current.starts, 2, "the new cycle keeps listening after a silence");
    current.say("bonjour");
    assert.strictEqual(page.written[page.written.length - 1], "$1bonjour");
    // A late result of the stopped recognition writes nothing over the new cycle's text.
    const before = page.written.length;
    old.onresult({ resultIndex: 0, results: [Object.assign([{ transcript: "ancien" }], { isFinal: true })] });
    old.onerror({ error: "network" });
    assert.strictEqual(page.written.length, before);
}

async function aSilenceRestartsTheCycleAndAStopEndsIt() {
    const page = loadPage();
    await pause(10);
    const recognition = page.recognitions[0];
    assert.strictEqual(page.written[page.written.length - 1], "$1");
    recognition.end();
    assert.strictEqual(recognition.starts, 2, "a silence does not end the cycle");
    // Ctrl+L then Enter ends it: "$0", and the browser's end no longer restarts it.
    page.key({ ctrlKey: true, key: "l" });
    page.key({ key: "Enter" });
    assert.strictEqual(page.written[page.written.length - 1], "$0");
    await pause(250);
    assert.strictEqual(recognition.starts, 2);
    assert.strictEqual(page.recognitions.length, 1);
}

async function aRelayThatComesLateGetsTheLastTextAgain() {
    // The browser still starting: the relay answers neither the page's question nor its first texts.
    const page = loadPage();
    await pause(10);
    page.recognitions[0].say("bonjour");
    const before = page.written.length;
    assert.strictEqual(page.written[before - 1], "$1bonjour");
    // Once ready it says so unasked: the page writes its last text again, for it, once.
    page.fromRelay({ tellaroRelais: "pret" });
    assert.strictEqual(page.written.length, before + 1);
    assert.strictEqual(page.written[before], "$1bonjour");
    page.fromRelay({ tellaroRelais: "pret" });
    assert.strictEqual(page.written.length, before + 1, "a relay put twice into the page changes nothing");
}

(async () => {
    for (const test of [aStopStartWithin300msKeepsTheNewCycle, aSilenceRestartsTheCycleAndAStopEndsIt,
                        aRelayThatComesLateGetsTheLastTextAgain]) {
        await test();
        console.log("passed: " + test.name);
    }
})().catch((error) => {
    console.error(error);
    process.exit(1);
});

// The browser loads the relay while it starts, and on a busy machine it is ready only after the recognition page
// has loaded: the page then has no relay, and nothing it writes reaches the clipboard. When the relay becomes
// ready it puts itself into the pages already open; relais.js runs once per page however often it is put there.
"use strict";
const pages = "file:///*/reconnaissance/*";

async function joinOpenPages() {
    const tabs = await chrome.tabs.query({ url: pages });
    for (const tab of tabs) {
        try {
            await chrome.scripting.executeScript({ target: { tabId: tab.id }, files: ["relais.js"] });
        } catch (e) {
            // A page still loading, or closing: its own load gets the relay.
        }
    }
}

chrome.runtime.onInstalled.addListener(() => joinOpenPages());
chrome.runtime.onStartup.addListener(() => joinOpenPages());
joinOpenPages();

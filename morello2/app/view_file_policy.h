// How long the editor waits for a text file that exists but cannot be read yet.
#pragma once

struct LoadRetryPolicy {
    int attempts = 60; // attempts to open the file
    int waitMs = 1000; // wait between two attempts
};

// Sets the policy (tests shorten the waits).
void SetLoadRetryPolicy(LoadRetryPolicy policy);
LoadRetryPolicy GetLoadRetryPolicy();

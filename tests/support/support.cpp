// Shared fixtures for the suites live beside this file.

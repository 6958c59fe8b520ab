// Keeps app_lib non-empty before the runner has sources of its own.

// What the menu probe's ":report PATH" command writes: the app's state that the page cannot see.
#pragma once

// Starts following what a report tells from the app's history rather than its widgets: which windows have been
// drawn since they were last shown, and how many context menus the web view has offered.
void probe_report_watch(void);

// Writes the report to `path` once the main loop has nothing more urgent to do.
void probe_report_later(char const* path);

#pragma once
// Stand-in for the Windows shell (SHELL32): an "open" of a document is recorded in the host's journal as
// "shell open <path>" and never executed.
struct HINSTANCE__;
struct HWND__;
using HINSTANCE = HINSTANCE__*;
using HWND = HWND__*;

constexpr int SW_SHOWNORMAL = 1;

// Answers a value above 32 when the shell would have opened the file, 2 (file not found) when the file
// does not exist, 31 (no association) for a verb other than "open".
HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand);

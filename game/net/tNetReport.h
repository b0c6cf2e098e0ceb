// The network code's conditions as debug lines: the same text to the debug output and to the
// debug channel, both held back while gDebugQuiet is set. None reaches the player. Outside text
// (names, chat) goes through "%s", never as the format.
#pragma once

void gNetReport(const char* format, ...) __attribute__((format(printf, 1, 2)));

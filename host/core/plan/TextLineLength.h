#pragma once
// The host's length of one line of text in millimetres (see TextLineLength.cpp for the metric).
namespace HostCore {
double TextLineLength(const char* text, double size, bool bold);
}

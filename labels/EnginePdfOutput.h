#pragma once

// The printer name under which MPRINT.EXE writes labels.pdf in its working
// folder. CUPS refuses blanks in queue names, so no real queue can have it and
// a queue named "PDF" stays a queue.
inline constexpr const char* kEnginePdfOutput = "PDF (labels.pdf)";

#pragma once

#include <QStringList>
#include <optional>

// The batch mode of LabelPrint for scripts and schedulers: no window and no
// part in the single-instance check.
//   --list                      start-up and load, then every order row
//   --print small|medium|large [--yes]
//                               start-up, load and a print run of that size,
//                               waiting for the engine; --yes lets a run past
//                               MaxLabels go ahead
// Returns no value when the arguments ask for the window instead.
std::optional<int> RunBatchMode(const QStringList& arguments);

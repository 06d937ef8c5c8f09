#pragma once
// The program from its options to its exit status: the data folder, the log, the store, the content check,
// the engine and its systems, the first scene, and the frame loop.

#include "app/Options.h"

namespace brittle {

// Exit statuses: 0 a normal end; 2 bad options, a missing content folder or a broken content rule (with
// one message line per fault on stderr).
int RunProgram(const Options& options);

// The content check run before anything is built: every broken rule of the string and catalogue
// resources under the current content root, one line each; empty when the content is sound.
std::vector<std::string> CheckContent();

}  // namespace brittle

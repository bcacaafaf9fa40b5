#pragma once
// The commands of the karstgraph tool. Each takes the arguments that follow its name
// (argv[0] is the first of them) and the process's ending on a signal, and returns the tool's exit
// status: 0 done, 1 failed, 2 bad usage.
#include "apps/cli/EndSignals.h"

int runDescribe(int argc, char** argv, kg::cli::EndSignals& ending);
int runRegister(int argc, char** argv, kg::cli::EndSignals& ending);
int runUnregister(int argc, char** argv, kg::cli::EndSignals& ending);
// Runs one chart request and writes the chart to an image file.
int runRender(int argc, char** argv, kg::cli::EndSignals& ending);
// Draws every chart of the sample data into a folder, with an index page.
int runGallery(int argc, char** argv, kg::cli::EndSignals& ending);

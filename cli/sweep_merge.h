#pragma once

#include <ostream>

#include "cli/sweep_options.h"

namespace kestravin {

/// --merge: joins the folders of all the shards of one experiment (options.merge) into
/// options.outDir, byte for byte the folder of the whole experiment made at once; the seed and
/// the closing table go to out. Refuses, naming them on err, folders that are not shards,
/// shards of different plans, a shard given twice or missing, and a shard whose runs are not
/// all written. Reads the shards only. Returns the exit status.
int mergeShards(const SweepOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kestravin

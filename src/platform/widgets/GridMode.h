#pragma once

// When a grid stops loading every row of its query and reads rows as they are shown (the query's
// grid mode, Query::SetGridMode).
namespace GridMode {
// Results of more rows than this are shown in grid mode.
constexpr int Threshold = 10000;
// The threshold of the main asset list and of the depreciation run's rows: Threshold, or the whole
// number in the environment variable FIXEDASSET_GRIDMODE_THRESHOLD (0 puts every list that has a
// row into grid mode).
int ListThreshold();
}

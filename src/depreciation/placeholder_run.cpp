// The monthly depreciation run.

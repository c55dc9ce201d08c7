// The game library is compiled as one unit list; this file keeps it non-empty.

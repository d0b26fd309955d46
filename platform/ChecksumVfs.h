// The SQLite VFS the preferences store opens its files with: SQLite's own
// checksum VFS (ext/misc/cksumvfs.c, built with the store) for the database
// file, so every page carries a checksum that each read checks (a mismatch
// is SQLITE_IOERR_DATA), with one change of how it meets the write-ahead log.
//
// The checksum VFS writes a page's checksum into the page as it goes into
// the log, after SQLite has summed the log frame over the page without it:
// a log replayed after a kill then ends at the first such frame, and every
// commit in it is lost. So the log is opened plainly (its frames keep
// SQLite's own checksums, which recovery checks), and the checksums are
// written as pages move from the log into the database file at a
// checkpoint (the checksum VFS is not told that a checkpoint runs, which is
// when it would skip them).
#pragma once

namespace fh {

// The VFS's name, registered at the first call beside the process's default
// VFS (which stays the default); null when it cannot be registered.
const char* checksummedVfs();

}  // namespace fh

// Saves in a fuzz run go to a scratch folder that nobody needs after a crash
// of the machine: waiting for the disk would only slow every input down.
// This definition takes the place of the C library's for the whole target.
extern "C" int fsync(int) { return 0; }
